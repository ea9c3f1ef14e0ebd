/*
 * Loads three name tables on demand, answers lookups from them and counts closes of the rename
 * dialog. The getters share Fetch, which runs one load per table and queues callers until it ends;
 * the random name and the country icon are built on those getters. A failed load also completes,
 * with no rows, so callers have to handle an empty table. The close counter uses no table, only
 * settings and its own counts.
 */
#include "src/team/NameController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "src/app/DebugUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ResManager.h"
#include "src/team/AccessCodes.h"

namespace brelm {
namespace {

// Few closes with the pass phrase unlock; a flood of closes is somebody guessing.
constexpr int kDefaultAttempts = 5;
constexpr int kDefaultUnlocks = 2;
constexpr int kDefaultFlood = 100;
constexpr int kGenericIcons = 3;
constexpr float kIconDrawTop = 29;

// " Ann " gives b = 1 and e = 4, so three characters are kept; a text of spaces only ends with b
// == e and becomes empty. The casts matter because isspace is undefined for negative values, which
// bytes of UTF-8 text can be.
std::string Trim(std::string s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// Rows {"Name": text}; rows without a text name are skipped with one warning per table.
std::vector<std::string> ReadNames(const engine::Json& doc, const char* address) {
  std::vector<std::string> out;
  if (!doc.is_array()) {
    engine::Log::Error(std::string("name table is not a JSON array of rows: ") + address);
    return out;
  }
  bool warned = false;
  for (const auto& row : doc) {
    // For a row that is not an object, the is_object test below stops first, so this placeholder
    // iterator is never dereferenced.
    auto it = row.is_object() ? row.find("Name") : row.end();
    if (!row.is_object() || it == row.end() || !it->is_string()) {
      if (!warned) engine::Log::Warning(std::string("name table row without a Name: ") + address);
      warned = true;
      continue;
    }
    out.push_back(it->get<std::string>());
  }
  return out;
}

int SettingInt(const char* key, int fallback) {
  return static_cast<int>(engine::Settings::Get().GetInt(key, fallback));
}

}  // namespace

void NameController::Fetch(Table& table, std::function<void(const Rows&)> call) {
  auto done = [&table, call = std::move(call)] {
    if (call) call(table.rows);
  };
  // An empty optional equals neither true nor false, so a table never asked for passes both checks
  // and starts the load.
  if (table.loaded == true) {
    done();
    return;
  }
  // Queued before the load starts, so the first caller is answered like the later ones, even if
  // the load finishes within the Load call.
  table.waiting.push_back(std::move(done));
  if (table.loaded == false) return;  // a load is on its way; it answers everyone
  table.loaded = false;
  auto finish = [&table] {
    // Set before the queue runs, so a callback that asks for the same table is answered at once
    // instead of joining a queue nobody will run. The queue is moved out so the loop does not walk
    // a list that callbacks could change.
    table.loaded = true;
    auto calls = std::move(table.waiting);
    table.waiting.clear();
    for (auto& c : calls) c();
  };
  ResManager::Instance().Load<engine::JsonAsset>(
      table.address,
      [&table, finish](std::shared_ptr<const engine::JsonAsset> asset) {
        table.rows = ReadNames(asset->value, table.address);
        finish();
      },
      ResLoadType::ADDRESS_ABLES, [finish](const std::string&, const std::string&) { finish(); });
}

void NameController::GetData(std::function<void(const Rows&)> call) { Fetch(sensitive_, std::move(call)); }
void NameController::GetNameData(std::function<void(const Rows&)> call) { Fetch(names_, std::move(call)); }
void NameController::GetCityDataCnfs(std::function<void(const Rows&)> call) {
  Fetch(cities_, std::move(call));
}

void NameController::GetRandomName(int count, std::function<void(std::vector<std::string>)> call) {
  GetNameData([count, call = std::move(call)](const Rows& rows) {
    std::vector<std::string> out;
    const int n = std::max(0, count);
    if (rows.empty()) {
      engine::Log::Error("GetRandomName获取名称错误");
      out.assign(static_cast<size_t>(n), kDefaultName);
    } else {
      // Draws are independent, so names can repeat. The upper bound must be exclusive, since an
      // index equal to the row count would be past the end.
      for (int i = 0; i < n; ++i)
        out.push_back(Trim(rows[static_cast<size_t>(GlobalUtil::Range(0, static_cast<int>(rows.size())))]));
    }
    if (call) call(std::move(out));
  });
}

void NameController::InitUserNameFun(std::function<void(std::string)> call) {
  DebugUtil::Log("InitUserNameFun 开始获取用户名");
  GetRandomName(1, [call = std::move(call)](std::vector<std::string> names) {
    // A blank table row is trimmed to an empty name, which falls back to the default here.
    std::string name = names.empty() || names.front().empty() ? kDefaultName : names.front();
    DebugUtil::Log("InitUserNameFun 获取用户名:" + name);
    if (call) call(name);
  });
}

void NameController::JudgeCityIcon(std::string_view country, std::function<void(std::string)> call) {
  DebugUtil::LogWarning("开始初始化国家Icon");
  GetCityDataCnfs([code = std::string(country), call = std::move(call)](const Rows& rows) {
    if (!code.empty() && std::find(rows.begin(), rows.end(), code) != rows.end()) {
      DebugUtil::LogWarning("开始初始化国家Icon Find:" + code);
      if (call) call(code);
      return;
    }
    // A missing table lands here too: loading waits for this answer.
    const float r = GlobalUtil::Range(0.0f, kIconDrawTop);
    // Each ten units select one icon: 4.2 gives 1, 17 gives 2 and 28 gives 3. The clamp keeps the
    // number within the existing icons if the draw range is changed.
    const int k = std::clamp(static_cast<int>(std::floor(r / 10)) + 1, 1, kGenericIcons);
    DebugUtil::LogWarning("开始初始化国家Icon Find index:" + std::to_string(k));
    if (call) call("el_" + std::to_string(k));
  });
}

void NameController::OnNameDialogClosed(const std::string& typed) {
  UnlawfulnessNum += 1;
  const std::string pass = AccessCode(kPassSetting);
  // Wrong texts use up attempts too. With the defaults, the third match must come within the first
  // five closes: one wrong text and then three matches unlock at close four, when TestIndex
  // reaches 3 and exceeds 2.
  if (!pass.empty() && UnlawfulnessNum <= SettingInt(kAttemptsSetting, kDefaultAttempts) && typed == pass) {
    TestIndex += 1;
    DebugUtil::Log("已从修改名称===========打开测试");
    if (TestIndex > SettingInt(kUnlocksSetting, kDefaultUnlocks)) IsOpenTest = true;
  } else if (UnlawfulnessNum > SettingInt(kFloodSetting, kDefaultFlood)) {
    DebugUtil::Log("暴力测试");
  }
}

void NameController::ResetForTests() {
  for (Table* t : {&sensitive_, &names_, &cities_}) {
    t->rows.clear();
    // Back to never asked, so the next getter loads again; callers still queued are dropped
    // without an answer.
    t->loaded.reset();
    t->waiting.clear();
  }
  UnlawfulnessNum = 0;
  TestIndex = 0;
  IsOpenTest = false;
}

}  // namespace brelm
