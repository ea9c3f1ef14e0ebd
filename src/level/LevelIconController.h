#pragma once
// Collection icons inside levels: every tenth level grants one of 175 icons, and the icons the
// player owns re-skin up to two faces of each level (three once all are owned), the newest icon
// first. A retry of the same player level shows the same re-skin; a new level draws again.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "src/app/BaseController.h"
#include "src/level/TargetCnf.h"

namespace brelm {

class LevelIconController : public BaseController<LevelIconController> {
 public:
  static constexpr int32_t MaxIconNum = 175;
  static constexpr int32_t kFirstIconId = 3001;
  static constexpr int32_t IntervalLevelNum = 10;
  static constexpr int32_t NewLevelNum = 10;
  // The face every level keeps as it is.
  static constexpr int32_t kKeptFace = 1001;
  static constexpr int32_t kLastIconLevel = 600;

  // Replaced face id -> icon id of the running level, in the order the faces were replaced.
  std::vector<std::pair<int32_t, int32_t>> ChangeIcon;
  std::vector<std::string> LoadSpritePath;

  // After a won level, once the player's level number was raised.
  void JudgeIcon();
  void AddCollectIcon();

  // Re-skins faces of the running level's own target copy; king levels do not call it.
  void SetReplaceIcon(std::vector<TargetCnf>& targets);
  void NewChangeIcon(std::vector<TargetCnf>& targets);
  void UseChangeIcon(std::vector<TargetCnf>& targets);
  void ClearChangeIcon();

  // Loads the face sprites of `targets`; `call` once all are there, `failed` with the first
  // address that cannot be had (then `call` never runs).
  void LoadLevelIcon(const std::vector<TargetCnf>& targets, std::function<void()> call,
                     std::function<void(const std::string&)> failed = {});

 private:
  friend class Singleton<LevelIconController>;
  LevelIconController() = default;
  // The icon that replaces face `id` in the running level, 0 when none.
  int32_t MappedIcon(int32_t id) const;
};

}  // namespace brelm
