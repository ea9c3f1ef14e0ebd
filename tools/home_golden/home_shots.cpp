/*
 * Renders the home screen and its pages as images, each from a game booted through RenderInChild.
 * Two fixed lists say which language, page, drag and size to take, and RenderHomeShot plays one
 * entry. It seeds, boots and waits for the home screen to settle, and only then turns the page and
 * drags, since both act on the screen that is up by then.
 */
#include "tools/home_golden/home_shots.h"

#include "engine/loop/loop.h"
#include "engine/ui/events.h"
#include "src/app/GlobalUtil.h"
#include "src/app/LoadController.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "src/Script/UIScript/home/UIHomepage.h"
#include "src/ui/SCUtil.h"
#include "src/ui/SrcollRectUpdata.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tools/shots/child_shot.h"

namespace brelm {

using namespace engine;

namespace {
// Past the slides (0.4 s), the fade (0.3 s) and the settle routine (0.5 s).
constexpr double kSettleSeconds = 1.5;

// Checked from cheap to costly: loading over, the main panel on top, then a home page that takes
// taps. The empty check must come before front().
bool HomeSettled() {
  if (LoadController::Instance().IS_LOADING) return false;
  if (UIMananger::Instance().GetPeekUIPanel() != "UIMainControl") return false;
  auto pages = FindObjectsOfType<UIHomepage>();
  return !pages.empty() && pages.front()->TapsOpen();
}
}  // namespace

const std::vector<HomeShot>& HomeShots() {
  static const std::vector<HomeShot> shots = {
      {"home_zh", "zh_CN.UTF-8", 2, 0},
      {"home_ar", "ar_EG.UTF-8", 2, 0},
      // A finger halfway to the team page.
      {"pager_midswipe_zh", "zh_CN.UTF-8", 2, -270},
      {"home_en_1080", "en_US.UTF-8", 2, 0, 1080, 1920},
  };
  return shots;
}

const std::vector<HomeShot>& PageShots() {
  static const std::vector<HomeShot> shots = {
      {"page0_en", "en_US.UTF-8", 0, 0}, {"page1_en", "en_US.UTF-8", 1, 0},
      {"page2_de", "de_DE.UTF-8", 2, 0}, {"page3_ru", "ru_RU.UTF-8", 3, 0},
      {"page4_ar", "ar_EG.UTF-8", 4, 0},
  };
  return shots;
}

Bitmap RenderHomeShot(const HomeShot& shot, const std::string& work_dir) {
  ChildShot child{shot.name, work_dir, shot.locale, "the home screen did not settle"};
  child.width = shot.width;
  child.height = shot.height;
  return RenderInChild(child, [&] {
    // Seeded before the boot, so draws made while booting repeat as well.
    GlobalUtil::Seed(7u);
    BootGame();
    if (!testing::AdvanceUntil(HomeSettled, 20)) return false;
    Loop::Get().Advance(kSettleSeconds);
    // Page 2 needs no turn; for the others the extra second lets the page change play out.
    if (shot.page != 2 && SCUtil::srcollRectUpdata) {
      SCUtil::srcollRectUpdata->SetPageIndex(shot.page);
      Loop::Get().Advance(1.0);
    }
    if (shot.dragX != 0) {
      // Pressed in the open sky between the counters and the house, then held.
      EventSystem& es = EventSystem::Get();
      Vec2 at{540, 1300};
      es.PointerDown(at);
      for (int i = 0; i < 10; ++i) {
        // Ten equal steps, one frame each: -270 moves the finger 27 to the left per frame, from
        // 540 to 270.
        at.x += shot.dragX / 10;
        es.PointerMove(at);
        Loop::Get().Advance(1.0 / 60);
      }
      // No PointerUp is sent, so the frame is taken with the finger still down.
      Loop::Get().Advance(0.2);
    }
    return true;
  });
}

}  // namespace brelm
