/*
 * Boots the game in a child process, walks from the home screen into settings and on to the panel
 * a shot names, and returns the picture of it. The two tables only supply name, locale and panel;
 * RenderProfileShot does the work. Each step waits for the one before it, and a wait that runs out
 * ends the walk with false, so the shot fails instead of showing a half-open screen.
 */
#include "tools/profile_golden/profile_shots.h"

#include <functional>

#include "engine/loop/loop.h"
#include "src/Script/UIScript/home/UIHomepage.h"
#include "src/Script/UIScript/team/UISet.h"
#include "src/app/GlobalUtil.h"
#include "src/app/LoadController.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "src/ui/UILanguage.h"
#include "tests/src/outcome_fail/fail_taps.h"
#include "tools/shots/child_shot.h"

namespace brelm {
namespace {

bool HomeSettled() {
  if (LoadController::Instance().IS_LOADING) return false;
  if (UIMananger::Instance().GetPeekUIPanel() != "UIMainControl") return false;
  auto pages = engine::FindObjectsOfType<UIHomepage>();
  // The empty check has to come first, since front() on an empty list is undefined.
  return !pages.empty() && pages.front()->TapsOpen();
}

bool Until(const std::function<bool()>& done) { return testing::AdvanceUntil(done, 20); }

}  // namespace

const std::vector<ProfileShot>& ProfileShots() {
  static const std::vector<ProfileShot> shots = {
      {"set_zh", "zh_CN.UTF-8", "UISet"},         {"set_en", "en_US.UTF-8", "UISet"},
      {"set_ar", "ar_EG.UTF-8", "UISet"},         {"name_zh", "zh_CN.UTF-8", "UIName"},
      {"name_en", "en_US.UTF-8", "UIName"},       {"name_ar", "ar_EG.UTF-8", "UIName"},
      {"language_zh", "zh_CN.UTF-8", "UILanguage"}, {"language_en", "en_US.UTF-8", "UILanguage"},
      {"language_ar", "ar_EG.UTF-8", "UILanguage"},
  };
  return shots;
}

const std::vector<ProfileShot>& MoreProfileShots() {
  static const std::vector<ProfileShot> shots = {
      {"set_de", "de_DE.UTF-8", "UISet"},   {"set_ru", "ru_RU.UTF-8", "UISet"},
      {"set_fa", "fa_IR.UTF-8", "UISet"},   {"name_de", "de_DE.UTF-8", "UIName"},
      {"name_ru", "ru_RU.UTF-8", "UIName"}, {"scoring_de", "de_DE.UTF-8", "UIScoring"},
      {"privacy_ru", "ru_RU.UTF-8", "UIPrivacy"},
  };
  return shots;
}

engine::Bitmap RenderProfileShot(const ProfileShot& shot, const std::string& work_dir) {
  return RenderInChild({shot.name, work_dir, shot.locale, "the panel did not come up"}, [&] {
    // Seeded before the boot, so that draws from this generator during the start repeat from run
    // to run.
    GlobalUtil::Seed(7u);
    BootGame();
    if (!Until(HomeSettled)) return false;
    engine::Loop::Get().Advance(1.5);
    // The tap is itself the condition: it is tried again until TapOn reports success or the limit
    // runs out. Only then does the wait for the panel begin.
    if (!Until([] { return testing::TapOn("UIMainControl", "SettingsBtn"); })) return false;
    if (!Until([] { return testing::PanelReady("UISet"); })) return false;
    // A desktop run signs in with a random id; the picture shows a fixed one.
    if (auto* set = UIMananger::Instance().GetUIPanle<UISet>(); set && set->UserID)
      set->UserID->SetText("ID:1234567");
    // A "UISet" shot matches none of these branches and keeps the settings panel as it is; the
    // other panels open on top of it.
    if (shot.panel == "UIScoring" || shot.panel == "UIPrivacy") {
      // Both open from elsewhere (the level finish, the loading): shown straight over settings.
      UIMananger::Instance().ShowByName(shot.panel);
      if (!Until([&] { return testing::PanelReady(shot.panel.c_str()); })) return false;
    } else if (shot.panel == "UIName") {
      if (!Until([] { return testing::TapOn("UISet", "NameBtn"); })) return false;
      if (!Until([] { return testing::PanelReady("UIName"); })) return false;
    } else if (shot.panel == "UILanguage") {
      if (!Until([] { return testing::TapOn("UISet", "LangBtn"); })) return false;
      // Ready is not enough here: the list must also hold exactly 19 rows. When a language is
      // added or removed this number has to follow, or the wait runs out and the shot fails.
      if (!Until([] {
            auto* p = UIMananger::Instance().GetUIPanle<UILanguage>();
            return testing::PanelReady("UILanguage") && p && p->Rows().size() == 19;
          }))
        return false;
    }
    engine::Loop::Get().Advance(1.0);
    return true;
  });
}

}  // namespace brelm
