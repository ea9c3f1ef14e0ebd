/*
 * Serves level tables from memory or loads them from JSON assets, handing results to callbacks. A
 * request looks in its cache first; on a miss Load reads and checks the file, and the request's
 * lambda both stores the record and passes it to the caller. Main and random levels share the same
 * maps, random ones keyed by LevelCode. For level information, a readable eased copy goes ahead of
 * cache and file and is not stored in the maps.
 */
#include "src/level/Config.h"

#include <cctype>

#include "engine/assets/asset.h"
#include "engine/platform/log.h"
#include "src/app/DebugUtil.h"
#include "src/app/JsonUtil.h"
#include "src/app/PathUtil.h"
#include "src/app/ResManager.h"
#include "src/data/service/RecordService.h"

namespace brelm {

namespace {
// A layout that reads as JSON but has no tiles to deal (no layers, or a layer without cells)
// cannot be played: it is refused like an unreadable file. Other tables pass as they read.
template <class T>
std::string Unplayable(const T&) {
  return "";
}
// Overload resolution prefers this plain function to the template for a LevelCnf, so only layouts
// get the check. An empty string means playable.
std::string Unplayable(const LevelCnf& cnf) {
  if (cnf.layers.empty()) return "the layout has no tile layers";
  for (size_t i = 0; i < cnf.layers.size(); ++i)
    if (cnf.layers[i].CellCount() == 0) return "layer " + std::to_string(i + 1) + " has no cells";
  return "";
}
}  // namespace

// A file that loads but does not parse, or that Unplayable refuses, takes the same failed path as
// one that cannot be loaded, so the caller has one kind of failure to handle.
template <class T>
void Config::Load(const std::string& address, std::function<void(std::shared_ptr<T>)> done,
                  Failed failed) {
  ResManager::Instance().Load<engine::TextAsset>(
      address,
      [address, done, failed](std::shared_ptr<const engine::TextAsset> text) {
        std::string error;
        std::optional<T> value = JsonUtil::FormatJson<T>(text->text, &error);
        if (value) error = Unplayable(*value);
        if (!value || !error.empty()) {
          engine::Log::Error("LoadJson==========" + address + " " + error);
          if (failed) failed(address);
          return;
        }
        if (done) done(std::make_shared<T>(std::move(*value)));
      },
      ResLoadType::ADDRESS_ABLES,
      [failed](const std::string& path, const std::string& reason) {
        engine::Log::Error("LoadJson==========" + path + " " + reason);
        if (failed) failed(path);
      });
}

bool Config::Blank(const std::string& text) {
  for (unsigned char ch : text)
    if (!std::isspace(ch)) return false;
  return true;
}

void Config::LevelType(Call<LevelTypeCnf> call, Failed failed) {
  if (_LevelTypeCnf) {
    if (call) call(_LevelTypeCnf);
    return;
  }
  Load<LevelTypeCnf>(
      kTypesAddress,
      [this, call](std::shared_ptr<LevelTypeCnf> cnf) {
        // Stored before the caller runs, so a request made inside the callback is already answered
        // from memory.
        _LevelTypeCnf = cnf;
        if (call) call(cnf);
      },
      std::move(failed));
}

void Config::Level(int32_t lv, Call<LevelCnf> call, Failed failed) {
  if (lv < 0) {
    Level(std::move(call), std::move(failed));
    return;
  }
  auto it = Levels.find(lv);
  if (it != Levels.end()) {
    if (call) call(it->second);
    return;
  }
  Load<LevelCnf>(
      PathUtil::Instance().GetGeneralLvLayout(lv),
      [this, lv, call](std::shared_ptr<LevelCnf> cnf) {
        // The caller gets this record first. If overlapping requests for one level both load, the
        // record that finishes first stays in the map; the later one is logged and not stored, and
        // its caller keeps a separate record.
        if (call) call(cnf);
        if (Levels.count(lv)) {
          engine::Log::Error("连续加载关卡配置表多次==============Level");
          return;
        }
        Levels[lv] = cnf;
      },
      std::move(failed));
}

void Config::Level(Call<LevelCnf> call, Failed failed) {
  RecordService& record = RecordService::Instance();
  Level(record.LevelGrade(), record.LevelGradeLv(), std::move(call), std::move(failed));
}

void Config::Level(int32_t grade, int32_t lv, Call<LevelCnf> call, Failed failed) {
  DebugUtil::LogWarning("开始获取随机关卡====================");
  // Grade 2, level 15 gives 2 * 10000 + 15 = 20015. Such keys stay apart from the main levels in
  // the same map as long as the grade is at least 1 and level numbers stay below 10000.
  const int32_t code = LevelCode(grade, lv);
  DebugUtil::LogWarning("等级:" + std::to_string(grade) + ",关卡:" + std::to_string(lv) +
                        ",Code:" + std::to_string(code));
  auto it = Levels.find(code);
  if (it != Levels.end()) {
    if (call) call(it->second);
    return;
  }
  Load<LevelCnf>(
      PathUtil::Instance().GetRandomLvLayout(grade, lv),
      [this, code, call](std::shared_ptr<LevelCnf> cnf) {
        if (call) call(cnf);
        if (Levels.count(code)) {
          engine::Log::Error("随机关卡连续加载关卡配置表多次==============Level");
          return;
        }
        Levels[code] = cnf;
      },
      std::move(failed));
}

void Config::LevelInfo(int32_t lv, Call<LevelInfoCnf> call, Failed failed) {
  if (lv < 0) {
    LevelInfo(std::move(call), std::move(failed));
    return;
  }
  MainLevelInfo(lv, std::move(call), std::move(failed));
}

void Config::LevelInfo(Call<LevelInfoCnf> call, Failed failed) {
  RecordService& record = RecordService::Instance();
  LevelInfo(record.LevelGrade(), record.LevelGradeLv(), record.LevelFailConfig(), std::move(call),
            std::move(failed));
}

void Config::MainLevelInfo(int32_t lv, Call<LevelInfoCnf> call, Failed failed) {
  MainLevelInfo(lv, RecordService::Instance().LevelFailConfig(), std::move(call),
                std::move(failed));
}

// Parses the eased text into a new record for the caller and stores nothing, so _levelInfos keeps
// the file's values. True means the request is answered, even when call is empty; false means call
// has not run, so the caller can still go on to the file.
bool Config::ReadEased(const std::string& eased, const Call<LevelInfoCnf>& call) {
  DebugUtil::LogWarning(eased);
  std::string error;
  std::optional<LevelInfoCnf> info = JsonUtil::GetObject<LevelInfoCnf>(eased, &error);
  if (!info) {
    // A damaged copy must not lock the player out of the level: play it from its own file.
    DebugUtil::LogError("eased level information does not read (" + error +
                        "); the level file is used");
    return false;
  }
  if (call) call(std::make_shared<LevelInfoCnf>(std::move(*info)));
  return true;
}

void Config::MainLevelInfo(int32_t lv, const std::string& eased, Call<LevelInfoCnf> call,
                           Failed failed) {
  DebugUtil::LogWarning("开始获取主===关卡配置详情====================");
  // Checked before the cache, since a cached record would hide the easing. Text of only whitespace
  // counts as no copy and skips the parse, and with it the error log.
  if (!Blank(eased) && ReadEased(eased, call)) return;
  DebugUtil::LogWarning("开始获取主===关卡配置详情code====================" + std::to_string(lv));
  auto it = _levelInfos.find(lv);
  if (it != _levelInfos.end()) {
    if (call) call(it->second);
    return;
  }
  Load<LevelInfoCnf>(
      PathUtil::Instance().GetGeneralLvConfig(lv),
      [this, lv, call](std::shared_ptr<LevelInfoCnf> info) {
        if (call) call(info);
        if (_levelInfos.count(lv)) {
          engine::Log::Error("主===关卡连续加载关卡配置表多次==============LevelInfo");
          return;
        }
        _levelInfos[lv] = info;
      },
      std::move(failed));
}

void Config::LevelInfo(int32_t grade, int32_t lv, const std::string& eased,
                       Call<LevelInfoCnf> call, Failed failed) {
  DebugUtil::LogWarning("开始获取随机关卡配置详情====================");
  DebugUtil::LogWarning("等级:" + std::to_string(grade) + ",关卡:" + std::to_string(lv));
  if (!Blank(eased) && ReadEased(eased, call)) return;
  const int32_t code = LevelCode(grade, lv);
  DebugUtil::LogWarning("开始获取随机关卡配置详情code====================" + std::to_string(code));
  auto it = _levelInfos.find(code);
  if (it != _levelInfos.end()) {
    if (call) call(it->second);
    return;
  }
  Load<LevelInfoCnf>(
      PathUtil::Instance().GetRandomLvConfig(grade, lv),
      [this, code, call](std::shared_ptr<LevelInfoCnf> info) {
        if (call) call(info);
        if (_levelInfos.count(code)) {
          engine::Log::Error("随机关卡连续加载关卡配置表多次==============LevelInfo");
          return;
        }
        _levelInfos[code] = info;
      },
      std::move(failed));
}

// Looks only in memory and starts no load, so it finds just what a file load has stored. The key
// is a plain level number or a LevelCode.
std::string Config::GetLevelInfoStr(int32_t key) const {
  auto it = _levelInfos.find(key);
  if (it == _levelInfos.end()) {
    DebugUtil::LogError("从缓存中获取一条数据 错误:" + std::to_string(key));
    return "";
  }
  return JsonUtil::ToJson(*it->second);
}

// Drops only this object's references; callers that share a record keep it alive. A load still
// running at this point fills its map again when it completes.
void Config::Reset() {
  _LevelTypeCnf.reset();
  Levels.clear();
  _levelInfos.clear();
}

}  // namespace brelm
