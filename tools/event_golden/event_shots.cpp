/*
 * Boots the game in a child process with fixed randomness and time, gives the player some event
 * progress and opens the wanted screen. The progress goes in through the live services, so it
 * waits until the home page has settled, and the home buttons are refreshed afterwards to show it.
 * A wait that runs out returns false and fails the shot.
 */
#include "tools/event_golden/event_shots.h"

#include "engine/loop/loop.h"
#include "src/app/GlobalUtil.h"
#include "src/app/LoadController.h"
#include "src/app/DeviceClock.h"
#include "src/app/StartTypes.h"
#include "src/shop/HomeGiftController.h"
#include "src/app/UIMananger.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/PassService.h"
#include "src/data/service/TreasureService.h"
#include "src/events/HomeActController.h"
#include "src/Script/UIScript/home/UIHomepage.h"
#include "tests/src/events/event_player.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tools/shots/child_shot.h"

namespace brelm {

using namespace engine;

namespace {

// True once loading is over, the main panel is on top and the first home page accepts taps. The
// empty check has to precede front(), since the page may not exist yet.
bool HomeSettled() {
  if (LoadController::Instance().IS_LOADING) return false;
  if (UIMananger::Instance().GetPeekUIPanel() != "UIMainControl") return false;
  auto pages = FindObjectsOfType<UIHomepage>();
  return !pages.empty() && pages.front()->TapsOpen();
}

// A player some weeks in: the three events open, their introductions seen.
void SeedPlayer() {
  testing::SeedEventPlayer(20);
  CollectService::Instance().AddCollectNum(17);
  auto& pass = PassService::Instance();
  pass.SetTaskNum(3);
  pass.SetTaskOnceNum(2);
  pass.AddIndexFree(0);
  TreasureService::Instance().SetGetIndex(1);
}

}  // namespace

const std::vector<EventShot>& EventShots() {
  static const std::vector<EventShot> shots = {
      {"strip_zh", "zh_CN.UTF-8", ""},         {"strip_en", "en_US.UTF-8", ""},
      {"strip_ar", "ar_EG.UTF-8", ""},         {"collect_zh", "zh_CN.UTF-8", "UICollect"},
      {"collect_en", "en_US.UTF-8", "UICollect"}, {"collect_ar", "ar_EG.UTF-8", "UICollect"},
      {"pass_zh", "zh_CN.UTF-8", "UIPassport"},  {"pass_en", "en_US.UTF-8", "UIPassport"},
      {"pass_ar", "ar_EG.UTF-8", "UIPassport"},  {"treasure_zh", "zh_CN.UTF-8", "UIActTreasure"},
      {"treasure_en", "en_US.UTF-8", "UIActTreasure"}, {"treasure_ar", "ar_EG.UTF-8", "UIActTreasure"},
  };
  return shots;
}

Bitmap RenderEventShot(const EventShot& shot, const std::string& work_dir) {
  return RenderInChild({shot.name, work_dir, shot.locale, "the event screen did not come up"}, [&] {
    // Seed and clock are both pinned before the boot, so that whatever the start draws or times
    // also repeats. The clock's seconds are multiplied by 1000 to give milliseconds.
    GlobalUtil::Seed(7u);
    // The offer buttons count down on the device's calendar: a fixed Saturday noon.
    DeviceClock::Override([] { return int64_t{1709380800} * 1000; });
    BootGame();
    // This screen is not about the home offers: none pops up over it.
    HomeGiftController::Instance().HoldArrivalOffers(true);
    if (!testing::AdvanceUntil(HomeSettled, 20)) return false;
    SeedPlayer();
    // The home page was built before the player was seeded, so its buttons are brought up to date
    // here.
    HomeActController::Instance().RefreshHomeBtn();
    Loop::Get().Advance(2.0);
    // The strip shots name no panel and keep the home page as their frame.
    if (!shot.panel.empty()) {
      bool shown = false;
      // Showing finishes through a callback, so the loop is advanced until the flag is set.
      UIMananger::Instance().ShowByName(shot.panel, [&](UIPanel*) { shown = true; });
      if (!testing::AdvanceUntil([&] { return shown; }, 5)) return false;
      // Past the rows' slide-in and the bars' growth.
      Loop::Get().Advance(2.0);
    }
    return true;
  });
}

}  // namespace brelm
