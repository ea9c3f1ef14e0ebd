#include "src/team/NameController.h"

#include <cctype>

#include "engine/platform/log.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ResManager.h"

namespace brelm {
namespace {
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
}  // namespace

void NameController::LoadTable(const char* address, std::optional<bool>& loaded,
                               std::vector<std::string>& into, std::function<void()> done) {
  std::vector<std::function<void()>>& waiting =
      (&loaded == &names_loaded_) ? names_waiting_ : cities_waiting_;
  if (loaded == true) {
    done();
    return;
  }
  waiting.push_back(std::move(done));
  if (loaded == false) return;  // a load is on its way; it answers everyone
  loaded = false;
  auto finish = [this, &loaded, &waiting] {
    loaded = true;
    auto calls = std::move(waiting);
    waiting.clear();
    for (auto& c : calls) c();
  };
  ResManager::Instance().Load<engine::JsonAsset>(
      address,
      [&into, address, finish](std::shared_ptr<const engine::JsonAsset> asset) {
        into = ReadNames(asset->value, address);
        finish();
      },
      ResLoadType::ADDRESS_ABLES, [finish](const std::string&, const std::string&) { finish(); });
}

std::string NameController::RandomName() const {
  if (names_.empty()) return {};
  return Trim(names_[static_cast<size_t>(GlobalUtil::Range(0, static_cast<int>(names_.size())))]);
}

void NameController::InitUserNameFun(std::function<void(std::string)> call) {
  LoadTable(kNameTable, names_loaded_, names_, [this, call = std::move(call)] {
    std::string name = RandomName();
    if (name.empty()) {
      engine::Log::Error("GetRandomName获取名称错误");
      name = kDefaultName;
    }
    if (call) call(name);
  });
}

void NameController::JudgeCityIcon(std::string_view country, std::function<void(std::string)> call) {
  LoadTable(kCityTable, cities_loaded_, cities_,
            [this, code = std::string(country), call = std::move(call)] {
              std::string icon;
              for (const auto& c : cities_)
                if (c == code) icon = code;
              if (icon.empty()) icon = "el_" + std::to_string(GlobalUtil::Range(1, 4));
              if (call) call(icon);
            });
}

}  // namespace brelm
