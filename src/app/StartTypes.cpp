#include "src/app/StartTypes.h"

#include "src/app/DeviceClock.h"

#include "engine/platform/platform.h"
#include "src/shop/mediation/MediationStandIn.h"

#include "src/level/RegisterLevelTypes.h"
#include "src/Script/UIScript/events/RegisterEventTypes.h"
#include "src/Script/UIScript/home/RegisterHomeTypes.h"
#include "src/Script/UIScript/level/RegisterFailTypes.h"
#include "src/Script/UIScript/level/RegisterFinishTypes.h"
#include "src/Script/UIScript/level/RegisterKingTypes.h"
#include "src/Script/UIScript/level/RegisterLevelSetTypes.h"
#include "src/Script/UIScript/level/RegisterWinTypes.h"
#include "src/Script/UIScript/shop/RegisterAdTypes.h"
#include "src/Script/UIScript/shop/RegisterShopPageTypes.h"
#include "src/Script/UIScript/shop/RegisterShopTypes.h"
#include "src/Script/UIScript/team/RegisterTeamTypes.h"
#include "src/Script/UIScript/team/RegisterProfileTypes.h"
#include "src/ui/ListTypes.h"
#include "src/ui/MotionTypes.h"

#include <memory>

#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/ui_assets.h"
#include "src/app/CrashReportInit.h"
#include "src/app/GameStart.h"
#include "src/app/GlobalUtil.h"
#include "src/app/LoadController.h"
#include "src/app/Loading.h"
#include "src/app/PanelTypes.h"
#include "src/app/TimeUtil.h"
#include "src/app/UILoad.h"
#include "src/Script/UIScript/home/HomeActivityShow.h"
#include "src/Script/UIScript/home/UIHomepage.h"
#include "src/Script/UIScript/home/UIMainControl.h"
#include "src/ui/LangController.h"
#include "src/ui/LangTypes.h"
#include "src/level/flow/RegisterGuideTypes.h"

namespace brelm {
namespace {
template <class T>
void Add(const char* name) {
  engine::ComponentRegistry::Get().Register(name, [] { return std::make_unique<T>(); });
}
}  // namespace

void RegisterStartTypes() {
  Add<GameStart>(GameStart::kName);
  Add<Loading>(Loading::kName);
  Add<UILoad>(UILoad::kName);
  Add<CrashReportInit>(CrashReportInit::kName);
  Add<GlobalUtil>("GlobalUtil");
  Add<UIMainControl>(UIMainControl::kName);
  Add<UIHomepage>(UIHomepage::kName);
  Add<HomeActivityShow>(HomeActivityShow::kName);
  // The energy timer waits while loading runs, and its texts go through the text lookup.
  TimeUtil::IsLoading = [] { return LoadController::Instance().IS_LOADING; };
  TimeUtil::Convert = [](std::string_view text) { return LangController::Convert(std::string(text)); };
}

void BootGame() {
  // The start scene reads its splash at once: it decodes while the types register.
  engine::PrefetchSprite(kLoadingSplash);
  RegisterPanelTypes();
  RegisterLangTypes();
  RegisterStartTypes();
  RegisterLevelTypes();
  RegisterListTypes();
  RegisterMotionTypes();
  RegisterWinTypes();
  RegisterFinishTypes();
  RegisterFailTypes();
  RegisterLevelSetTypes();
  RegisterHomeTypes();
  RegisterShopTypes();
  RegisterShopPageTypes();
  RegisterAdTypes();
  RegisterEventTypes();
  RegisterTeamTypes();
  RegisterProfileTypes();
  // A device run meets the in-house mediation SDK through its stand-in.
  if (engine::App::Mode() == engine::PlatformMode::Device) mediation::MediationStandIn::Install();
  RegisterKingTypes();
  RegisterGuideTypes();
  // Timers, day changes and event periods then come on the same frames however busy the machine
  // is: tests and headless captures give one answer.
  DeviceClock::FollowGameClock();
  // The splash is a small picture the start scene reads at once; the loading screen's full
  // picture decodes meanwhile on a worker thread.
  engine::PrefetchSprite(kLoadingBackdrop);
  // Start-up's steps of one frame each (a finished load, the next scene) follow one another at
  // once rather than at 60 a second, until the loading screen closes on the home screen.
  engine::Loop::Get().SetLoadingPhase([] { return !LoadController::Instance().ScreenClosed(); });
  engine::World::Get().LoadSceneAsync(kStartScene);
}

}  // namespace brelm
