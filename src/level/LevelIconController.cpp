/*
 * Grants collection icons as the player advances and swaps some of a level's faces for owned ones.
 * SetReplaceIcon picks the path: no icons clears the mapping, a level number equal to the stored
 * one replays the stored mapping, and anything else draws a new one. Both replacing paths
 * overwrite the ids in the caller's list and record face and icon in ChangeIcon; a new draw is
 * also saved through CollectService for a retry. LoadLevelIcon takes the ids as they stand, so it
 * has to run after the replacement to load the icons' sprites.
 */
#include "src/level/LevelIconController.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/assets/assets.h"
#include "src/PluginTool/Scripts/TestController.h"
#include "src/app/DebugUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/PathUtil.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/GameUserService.h"

namespace brelm {

// Reaching level 11, 21 or 31 grants an icon, since the remainder by 10 is 1; reaching 12 to 20
// reports one more level to the service instead. From level 600 on neither happens.
void LevelIconController::JudgeIcon() {
  const int32_t lv = GameUserService::Instance().Lv();
  if (lv >= kLastIconLevel) return;
  if (lv % IntervalLevelNum == 1) {
    AddCollectIcon();
  } else {
    CollectService::Instance().AddIconLv(1);
  }
}

// Draws evenly among the ids from 3001 to 3175 that the player does not own yet, so an icon is not
// granted twice.
void LevelIconController::AddCollectIcon() {
  CollectService& collect = CollectService::Instance();
  const std::vector<int32_t>& owned = collect.CollectIcon();
  if (static_cast<int32_t>(owned.size()) >= MaxIconNum) return;
  std::vector<int32_t> candidates;
  for (int32_t id = kFirstIconId; id < kFirstIconId + MaxIconNum; ++id)
    if (std::find(owned.begin(), owned.end(), id) == owned.end()) candidates.push_back(id);
  if (candidates.empty()) {
    DebugUtil::LogError("添加随机Icon错误 查看数据是否有重复");
    return;
  }
  const int32_t id = candidates[GlobalUtil::Range(0, static_cast<int>(candidates.size()))];
  collect.AddCollectIcon(id);
  // Marking the icon as newest and setting the level count to 0 makes NewChangeIcon put it first
  // in the coming levels.
  collect.SetNewAddIcon(id);
  collect.SetAddIconLevel(0);
  DebugUtil::Log("当前关卡添加Icon:" + std::to_string(id));
  collect.SynCacheData();
}

void LevelIconController::SetReplaceIcon(std::vector<TargetCnf>& targets) {
  CollectService& collect = CollectService::Instance();
  if (collect.CollectIcon().empty()) {
    ClearChangeIcon();
    return;
  }
  // A stored level of 0 counts as no earlier draw.
  const int32_t changed_for = collect.ChangeIconLv();
  if (changed_for != 0 && changed_for == GameUserService::Instance().Lv()) {
    UseChangeIcon(targets);  // the same level again: the same faces
    return;
  }
  NewChangeIcon(targets);
}

// 0 means no replacement, so an icon id of 0 cannot be told from a missing entry.
int32_t LevelIconController::MappedIcon(int32_t id) const {
  for (const auto& [face, icon] : ChangeIcon)
    if (face == id) return icon;
  return 0;
}

namespace {

// A whole decimal number, nothing before or after it.
bool ReadInt(std::string_view text, int32_t& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole text must be used up: "12a" stops before its end and fails, as does a number too
  // large for int32_t.
  return ec == std::errc() && ptr == end;
}

// Appends to the debug text, so callers clear it before the first replacement of a level.
void DescribeReplacement(int32_t from, int32_t to) {
  DebugUtil::Log("替换前ID:" + std::to_string(from) + ",替换后ID:" + std::to_string(to));
  if (TestController::IsLevelDebugIcon)
    TestController::TestDebugText2 += "," + std::to_string(from) + "-->" + std::to_string(to);
}

}  // namespace

void LevelIconController::NewChangeIcon(std::vector<TargetCnf>& targets) {
  CollectService& collect = CollectService::Instance();
  ChangeIcon.clear();
  if (TestController::IsLevelDebugIcon) TestController::TestDebugText2.clear();
  DebugUtil::Log("当前关卡重新添加随机Icon");

  // A copy, because drawn icons are erased from it; that keeps one icon from being chosen twice.
  // With 3001, 3007 and 3020 owned and 3020 still fresh, chosen starts with 3020 and one more is
  // drawn from the other two.
  std::vector<int32_t> pool = collect.CollectIcon();
  std::vector<int32_t> chosen;
  if (collect.AddIconLevel() < NewLevelNum) {
    // A fresh icon shows in every level until enough wins have passed.
    const int32_t newest = collect.NewAddIcon();
    auto it = std::find(pool.begin(), pool.end(), newest);
    if (it != pool.end()) {
      pool.erase(it);
      chosen.push_back(newest);
    }
  }
  // Counts the owned list, not the pool, which may have just lost the newest icon.
  const size_t limit = static_cast<int32_t>(collect.CollectIcon().size()) >= MaxIconNum ? 3 : 2;
  while (chosen.size() < limit && !pool.empty()) {
    const size_t pick = static_cast<size_t>(GlobalUtil::Range(0, static_cast<int>(pool.size())));
    chosen.push_back(pool[pick]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
  }

  // Holds positions in targets rather than ids. Each is erased once used, so a replaced target is
  // not replaced again; icons left over when positions run out are dropped.
  std::vector<size_t> eligible;
  for (size_t i = 0; i < targets.size(); ++i)
    if (targets[i].id != kKeptFace) eligible.push_back(i);
  for (int32_t icon : chosen) {
    if (eligible.empty()) break;
    const size_t pick =
        static_cast<size_t>(GlobalUtil::Range(0, static_cast<int>(eligible.size())));
    const size_t p = eligible[pick];
    eligible.erase(eligible.begin() + static_cast<std::ptrdiff_t>(pick));
    const int32_t face = targets[p].id;
    // If two targets carry the same face, the later icon takes over its entry, so a face appears
    // once in ChangeIcon.
    auto slot = std::find_if(ChangeIcon.begin(), ChangeIcon.end(),
                             [face](const auto& e) { return e.first == face; });
    if (slot != ChangeIcon.end())
      slot->second = icon;
    else
      ChangeIcon.emplace_back(face, icon);
    targets[p].id = icon;
    DescribeReplacement(face, icon);
  }

  // The mapping and the level number belong together: SetReplaceIcon compares the number to decide
  // whether this mapping may be replayed.
  collect.SetReLevelIcon(ChangeIcon);
  collect.SetChangeIconLv(GameUserService::Instance().Lv());
  collect.SynCacheData();
}

// Reads entries of the form face_icon: "1004_3020" is cut at index 4 into face 1004 and icon 3020.
// Entries without exactly one underscore are passed over silently, and those with an unreadable
// number are logged and skipped.
void LevelIconController::UseChangeIcon(std::vector<TargetCnf>& targets) {
  ChangeIcon.clear();
  const std::vector<std::string>& stored = CollectService::Instance().ReLevelIconKey();
  if (stored.empty()) {
    if (TestController::IsLevelDebugIcon) TestController::TestDebugText2 = "无";
    return;
  }
  if (TestController::IsLevelDebugIcon) TestController::TestDebugText2.clear();
  DebugUtil::Log("当前关卡直接使用随机Icon");
  for (const std::string& entry : stored) {
    const size_t cut = entry.find('_');
    if (cut == std::string::npos || entry.find('_', cut + 1) != std::string::npos) continue;
    int32_t face = 0, icon = 0;
    if (!ReadInt(std::string_view(entry).substr(0, cut), face) ||
        !ReadInt(std::string_view(entry).substr(cut + 1), icon)) {
      DebugUtil::LogError("stored level icon \"" + entry + "\" does not read; skipped");
      continue;
    }
    // The first entry for a face wins; later ones are ignored.
    if (MappedIcon(face) == 0) ChangeIcon.emplace_back(face, icon);
  }
  // Targets without a mapping keep their face, so a shorter or partly unreadable stored list still
  // gives a usable level.
  for (TargetCnf& t : targets) {
    const int32_t icon = MappedIcon(t.id);
    if (icon == 0) continue;
    DescribeReplacement(t.id, icon);
    t.id = icon;
  }
}

void LevelIconController::ClearChangeIcon() {
  ChangeIcon.clear();
  if (TestController::IsLevelDebugIcon) TestController::TestDebugText2 = "无";
}

void LevelIconController::LoadLevelIcon(const std::vector<TargetCnf>& targets,
                                        std::function<void()> call,
                                        std::function<void(const std::string&)> failed) {
  LoadSpritePath.clear();
  for (const TargetCnf& t : targets)
    LoadSpritePath.push_back(PathUtil::Instance().GetGameIcon(t.id));
  // The callbacks are captured by copy, so they remain valid if the batch finishes after this
  // function has returned. The first failed result ends the handler, so one batch reports a single
  // failure at most.
  engine::AssetStore::Get().LoadBatch(
      "sprite", LoadSpritePath, [call, failed](const std::vector<engine::LoadResult>& results) {
        for (const engine::LoadResult& r : results)
          if (!r.ok()) {
            if (failed) failed(r.address);
            return;
          }
        if (call) call();
      });
}

}  // namespace brelm
