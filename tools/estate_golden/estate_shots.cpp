/*
 * Puts the running game into a chosen estate state before its frame is taken. Inside the child's
 * callback the current area and its item table come first, then the bought items, then the house
 * redrawn from them, and last the panel on top. Each wait has a limit, and returning false from
 * the callback reports the shot as failed.
 */
#include "tools/estate_golden/estate_shots.h"

#include <algorithm>

#include "engine/loop/loop.h"
#include "src/Script/UIScript/home/UILockArea.h"
#include "src/app/GlobalUtil.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AreaService.h"
#include "src/data/service/GameUserService.h"
#include "src/home/HomeController.h"
#include "src/home/estate/AreaController.h"
#include "src/home/estate/AreaCnfController.h"
#include "src/home/estate/AreaHouse.h"
#include "tests/src/home/home_boot.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tools/shots/child_shot.h"

namespace brelm {

using namespace engine;

// Entries that stop at the panel take area 1 and no preview from the struct's defaults.
// "lockarea_chest_en" spells out area 1 only to reach the flag behind it.
const std::vector<EstateShot>& EstateShots() {
  static const std::vector<EstateShot> shots = {
      {"lockarea_zh", "zh_CN.UTF-8", 2, "UILockArea"},
      {"lockarea_en", "en_US.UTF-8", 2, "UILockArea"},
      {"lockarea_ar", "ar_EG.UTF-8", 2, "UILockArea"},
      {"lockarea_chest_en", "en_US.UTF-8", 2, "UILockArea", 1, true},
      {"house_half_zh", "zh_CN.UTF-8", 3, ""},
      {"house_full_zh", "zh_CN.UTF-8", 6, ""},
      {"chest_zh", "zh_CN.UTF-8", 6, "UILockAreaBox"},
      {"chest_en", "en_US.UTF-8", 6, "UILockAreaBox"},
      {"newarea_zh", "zh_CN.UTF-8", 6, "UINewArea"},
      {"newarea_ar", "ar_EG.UTF-8", 6, "UINewArea"},
      {"arealist_zh", "zh_CN.UTF-8", 3, "UIArea", 3},
      {"arealist_en", "en_US.UTF-8", 3, "UIArea", 3},
      {"arealist_ar", "ar_EG.UTF-8", 3, "UIArea", 3},
  };
  return shots;
}

Bitmap RenderEstateShot(const EstateShot& shot, const std::string& work_dir) {
  return RenderInChild({shot.name, work_dir, shot.locale, "the estate scene did not come up"}, [&] {
    // Seeded before the boot, so random choices made while starting repeat from run to run as
    // well.
    GlobalUtil::Seed(7u);
    BootGame();
    if (!testing::AdvanceUntil(testing::HomeSettled, 20)) return false;
    AreaService& area = AreaService::Instance();
    if (shot.area != 1) {
      area.SetAreaIndex(shot.area);
      // Drops the table of the area the game booted with; the item count below is read from the
      // one requested here, so its load has to finish first.
      AreaCnfController::Instance().AreaCnfs.reset();
      bool loaded = false;
      AreaCnfController::Instance().GetAreaCnf(shot.area, [&] { loaded = true; });
      if (!testing::AdvanceUntil([&] { return loaded; }, 5)) return false;
    }
    const int items = int(AreaCnfController::Instance().AreaCnfs->size());
    area.ClearAreaNow();
    for (int i = 1; i <= shot.bought; ++i) area.AddAreaOld(i);
    // At most two further items are put under way, capped by the table: with 2 bought of 6 these
    // are 3 and 4, with 6 of 6 none.
    for (int i = shot.bought + 1; i <= std::min(items, shot.bought + 2); ++i) area.AddAreaNow(i);
    if (shot.panel == "UINewArea") area.AddAreaBoxIndex(1);
    GameUserService::Instance().AddStar(5, "");
    // The area's house again with what is now bought.
    bool shown = false;
    AreaController::Instance().ShowArea(shot.area, [&] { shown = true; });
    if (!testing::AdvanceUntil([&] { return shown; }, 10)) return false;
    if (HomeController::Instance().RefreshAreaBtn) HomeController::Instance().RefreshAreaBtn(true);
    if (!shot.panel.empty()) UIMananger::Instance().ShowByName(shot.panel);
    // Past the pops, the row animations and the chest's first loop.
    Loop::Get().Advance(2.0);
    if (shot.preview) {
      // The preview is opened through the live panel, so the panel must already be up; a null one
      // fails the shot.
      auto* panel = UIMananger::Instance().GetUIPanle<UILockArea>();
      if (!panel) return false;
      panel->OnClickBoxShow();
      Loop::Get().Advance(1.0);
    }
    return true;
  });
}

}  // namespace brelm
