#include "tools/fail_golden/fail_shots.h"

#include "engine/loop/loop.h"
#include "src/Script/UIScript/level/LevelReward.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ScriptUtil.h"
#include "src/app/StartTypes.h"
#include "src/shop/HomeGiftController.h"
#include "src/data/service/GameUserService.h"
#include "tests/src/outcome_fail/fail_taps.h"
#include "tools/shots/child_shot.h"

namespace brelm {

using namespace engine;

namespace {
// Past the panel's 0.3 s fade and the tiles' last movements.
constexpr double kSettleSeconds = 1.5;

bool ReachPanel(const FailShot& shot) {
  if (!testing::PlayToDealtBoard(shot.level, shot.seed) || !testing::PlayToFullTray()) return false;
  if (shot.panel == "UIGameFail") return true;
  if (shot.panel == "UIGameFail2") {
    // The warning needs event rewards earned in the level.
    if (!ScriptUtil::LevelReward) GameObject::Create("ShotRewards")->AddComponent<LevelReward>();
    ScriptUtil::LevelReward->RewardID = {LevelReward::kPlantId, LevelReward::kRoadId};
    ScriptUtil::LevelReward->RewardNum = {3, 2};
  }
  // No interstitial over the panel under review.
  GameUserService::Instance().UpdNoAd(true);
  if (!testing::AdvanceUntil([] { return testing::TapOn("UIGameFail", "CloseBtn"); }, 10)) return false;
  return testing::AdvanceUntil([&] { return testing::PanelReady(shot.panel.c_str()); }, 10);
}
}  // namespace

const std::vector<FailShot>& FailShots() {
  static const std::vector<FailShot> shots = {{"game_fail_level10", "UIGameFail", 10, 1010u}};
  return shots;
}

Bitmap RenderFailShot(const FailShot& shot, const std::string& work_dir) {
  // A fresh player takes the system's language: the image is the English one.
  return RenderInChild({shot.name, work_dir, "en_US.UTF-8", shot.panel + " did not come up"}, [&] {
    GlobalUtil::Seed(shot.seed);
    BootGame();
    // This screen is not about the home offers: none pops up over it.
    HomeGiftController::Instance().HoldArrivalOffers(true);
    bool shown = ReachPanel(shot);
    if (shown) Loop::Get().Advance(kSettleSeconds);
    // The image checks the panel: the level screen behind it belongs to its own golden images.
    if (UIPanel* level = UIMananger::Instance().Created("UILevel"))
      level->gameObject()->SetActive(false);
    if (shown) Loop::Get().Advance(1.0 / 60);
    return shown;
  });
}

}  // namespace brelm
