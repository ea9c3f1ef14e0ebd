/*
 * Drives the game to one of two king level states in a child process and returns the frame.
 * RenderKingShot seeds the random generator and boots, then Reach waits for the main panel, sets
 * the king day and starts the level. From there a shot either runs on to mid-fuse or has its fuse
 * cut short until the fail panel is ready.
 */
#include "tools/king_golden/king_shots.h"

#include "engine/loop/loop.h"
#include "src/app/GlobalUtil.h"
#include "src/Script/UIScript/level/UILevelKing.h"
#include "src/app/StartTypes.h"
#include "src/level/flow/LevelKingController.h"
#include "tests/src/king/king_taps.h"
#include "tools/shots/child_shot.h"

namespace brelm {

namespace {
constexpr uint32_t kSeed = 2121;
constexpr double kMidFuseSeconds = 20;
// Past the fail panel's opening and the explosion's last fade.
constexpr double kSettleSeconds = 1.5;

bool Reach(const KingShot& shot) {
  if (!testing::AdvanceUntil([] { return testing::PanelReady(UIMananger::kMainControl); }, 60))
    return false;
  testing::SetKingDay(6, 1, 3);
  // The boot and the wait above may have drawn random numbers, so the seed is set again to start
  // the level from a known state.
  GlobalUtil::Seed(kSeed);
  if (!testing::StartKingLevel()) return false;
  if (!shot.failed) {
    engine::Loop::Get().Advance(kMidFuseSeconds);
    return true;
  }
  // The fuse's last seconds, burnt down as far: the same explosion, without rendering a minute
  // and a half of frames.
  LevelKingController& king = LevelKingController::Instance();
  constexpr int64_t kLeft = 3;
  king.RemainingTime = kLeft;
  // The fuse animation keeps its own time, so it is moved to match RemainingTime: with an InitTime
  // of 90, 3 seconds left puts it at 1 - 3/90, about 96.7 percent of its duration.
  if (auto* screen = UIMananger::Instance().GetUIPanle<UILevelKing>())
    if (auto* fuse = screen->BoomAnim ? screen->BoomAnim->GetCurrent(0) : nullptr)
      fuse->time = fuse->duration *
                   (1.0 - static_cast<double>(kLeft) / static_cast<double>(king.InitTime));
  if (!testing::AdvanceUntil([] { return testing::PanelReady("UILevelKingFail"); }, 15))
    return false;
  engine::Loop::Get().Advance(kSettleSeconds);
  return true;
}
}  // namespace

const std::vector<KingShot>& KingShots() {
  static const std::vector<KingShot> shots = {
      {"king_mid_zh", "zh_CN.UTF-8", false}, {"king_mid_en", "en_US.UTF-8", false},
      {"king_mid_ar", "ar_EG.UTF-8", false}, {"king_fail_zh", "zh_CN.UTF-8", true},
      {"king_fail_en", "en_US.UTF-8", true}, {"king_fail_ar", "ar_EG.UTF-8", true},
  };
  return shots;
}

engine::Bitmap RenderKingShot(const KingShot& shot, const std::string& work_dir) {
  return RenderInChild({shot.name, work_dir, shot.locale, "the king screen did not come up"},
                       [&] {
                         GlobalUtil::Seed(kSeed);
                         BootGame();
                         return Reach(shot);
                       });
}

}  // namespace brelm
