#include "tools/race_golden/race_shots.h"

#include "engine/loop/loop.h"
#include "engine/platform/settings.h"
#include "src/Script/UIScript/events/UIActFly.h"
#include "src/Script/UIScript/events/UIBrelmPlant.h"
#include "src/Script/UIScript/events/UIHomeActControl.h"
#include "src/Script/UIScript/events/UITrophy.h"
#include "src/Script/UIScript/home/UIHomepage.h"
#include "src/data/backend/ZoltData.h"
#include "src/app/DeviceClock.h"
#include "src/app/GlobalUtil.h"
#include "src/app/LoadController.h"
#include "src/app/StartTypes.h"
#include "src/app/TimeUtil.h"
#include "src/data/service/GameUserService.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActivityService.h"
#include "src/events/HomeActController.h"
#include "tests/fakes/fake_backend.h"
#include "tests/fakes/fake_events.h"
#include "tests/src/common/served_frames.h"
#include "tests/src/events/event_player.h"
#include "tools/race_golden/end_card.h"
#include "tools/shots/child_shot.h"

namespace brelm {

using namespace engine;

namespace {

// 2026-06-01 10:00:00 UTC: the game's and the server's clock for every shot.
constexpr int64_t kShotNow = 1780308000;

bool HomeSettled() {
  if (LoadController::Instance().IS_LOADING) return false;
  if (UIMananger::Instance().GetPeekUIPanel() != "UIMainControl") return false;
  auto pages = FindObjectsOfType<UIHomepage>();
  return !pages.empty() && pages.front()->TapsOpen();
}

// The home's arrival chain has run to its end and the service owes the game no answer. Until
// then a late answer (later in frames the busier the machine) would judge the arrival offers for
// the player seeded afterwards and open one behind the event screen.
bool HomeQuiet() {
  for (UIHomeActControl* strip : FindObjectsOfType<UIHomeActControl>())
    if (strip->Deciding()) return false;
  ZoltData& data = ZoltData::Instance();
  return data.PendingCount() == 0 && data.QueuedCount() == 0;
}

// Served frames until the server's answer is in: each frame comes after the answers to the
// frames before, so the shot's clock reads the same however busy the machine is.
bool FramesUntil(const std::function<bool()>& done) { return testing::ServedUntil(done, 60); }

bool DataIn(const std::string& panel) {
  auto& ui = UIMananger::Instance();
  if (panel == UITrophy::kName) {
    auto* p = ui.GetUIPanle<UITrophy>();
    return p && !p->brelmCups.empty();
  }
  if (panel == UIActFly::kName) {
    auto* p = ui.GetUIPanle<UIActFly>();
    return p && !p->Flyings.empty();
  }
  auto* p = ui.GetUIPanle<UIBrelmPlant>();
  return p && p->plant.has_value();
}

// The schedule type whose end card the shot shows, 0 for an event screen.
int EndCardType(const std::string& panel) {
  if (panel == "UITrophyStart") return 1;
  if (panel == "UIActFlyStart") return 2;
  if (panel == "UIBrelmPlantStart") return 5;
  return 0;
}


}  // namespace

const std::vector<RaceShot>& RaceShots() {
  static const std::vector<RaceShot> shots = {
      {"trophy_zh", "zh_CN.UTF-8", "UITrophy"},   {"trophy_en", "en_US.UTF-8", "UITrophy"},
      {"trophy_ar", "ar_EG.UTF-8", "UITrophy"},   {"fly_zh", "zh_CN.UTF-8", "UIActFly"},
      {"fly_en", "en_US.UTF-8", "UIActFly"},      {"fly_ar", "ar_EG.UTF-8", "UIActFly"},
      {"plant_zh", "zh_CN.UTF-8", "UIBrelmPlant"}, {"plant_en", "en_US.UTF-8", "UIBrelmPlant"},
      {"plant_ar", "ar_EG.UTF-8", "UIBrelmPlant"},
      // The end cards each event opens over the home screen once it is over.
      {"trophy_end_zh", "zh_CN.UTF-8", "UITrophyStart"}, {"trophy_end_en", "en_US.UTF-8", "UITrophyStart"},
      {"trophy_end_ar", "ar_EG.UTF-8", "UITrophyStart"}, {"fly_end_zh", "zh_CN.UTF-8", "UIActFlyStart"},
      {"fly_end_en", "en_US.UTF-8", "UIActFlyStart"},    {"fly_end_ar", "ar_EG.UTF-8", "UIActFlyStart"},
      {"plant_end_zh", "zh_CN.UTF-8", "UIBrelmPlantStart"}, {"plant_end_en", "en_US.UTF-8", "UIBrelmPlantStart"},
      {"plant_end_ar", "ar_EG.UTF-8", "UIBrelmPlantStart"},
  };
  return shots;
}

Bitmap RenderRaceShot(const RaceShot& shot, const std::string& work_dir) {
  if (!Settings::Get().Has("app.id")) Settings::Get().LoadDefaults();
  fakes::FakeBackend backend;
  auto& events = backend.Events();
  events.SetClock([] { return kShotNow; });
  // The rivals set off two hours ago; the events end in two days and five hours.
  events.SetRivalsStart(kShotNow - 2 * 3600);
  for (int type : {1, 2, 5}) events.SetEndIn(type, 2 * 86400 + 5 * 3600);
  events.Remove(3);
  events.Remove(4);
  // An end card's event ended an hour ago, alone on the schedule (no other card comes up), with
  // the player's rewards still to claim: nine steps into a race.
  const int endType = EndCardType(shot.panel);
  if (endType != 0) {
    for (int type : {1, 2, 5})
      if (type != endType) events.Remove(type);
    events.SetEnd(endType, kShotNow - 3600);
  }
  // A name that looks like markup shows as typed.
  events.SetRivalNames({"Mara", "<b>Tobi</b>", "Lena", "Yusuf", "Aiko", "Pedro", "Ines", "Oskar",
                        "Nadia", "Chen", "Rosa", "Emil", "Farah", "Ivo", "Jade", "Kofi", "Lotte",
                        "Milan", "Noor", "Pia"});
  // Third by cups: the player's own row shows among the medals.
  events.SetStartingCounts(24, 560, endType == 2 ? 9 : 0);
  if (!backend.Start()) return {};
  const std::string endpoint = backend.Endpoint();
  return RenderInChild({shot.name, work_dir, shot.locale, "the event screen did not come up"}, [&] {
    DeviceClock::Override([] { return kShotNow * 1000; });
    Settings::Get().Set("backend.endpoints.LOCAL", endpoint);
    GlobalUtil::Seed(7u);
    BootGame();
    if (!testing::ServedUntil(HomeSettled, 20)) return false;
    if (!FramesUntil([] { return ZoltData::Instance().IsConnectOk.load(); })) return false;
    if (!FramesUntil(HomeQuiet)) return false;
    testing::SeedEventPlayer(30);
    // No unlimited energy and a full bar: the HUD shows no countdown, whatever the wait for the
    // service cost in frames.
    TimeUtil::SetFreeEnergyTime(DateTime::FromUnixToLocal(kShotNow - 60).ToString());
    GameUserService::Instance().SetEnergy(TimeUtil::MaxPhyNum, "golden");
    auto& act = ActivityService::Instance();
    act.SetIsGuideCupAct(true);
    act.SetIsUnlockCupAct(true);
    act.SetIsGuideFlyAct(true);
    act.SetIsUnlockFlyAct(true);
    act.SetIsGuideBrelmPlant(true);
    act.SetIsUnlockBrelmPlant(true);
    testing::ServedSeconds(1.0);
    if (endType != 0) {
      // The strip shows the ended event's button again; its countdown, already at the end, asks
      // for the end card as it would when it ran out.
      HomeActController::Instance().RefreshHomeBtn();
      if (!FramesUntil([&] { return EndCardUp(shot.panel); })) return false;
      testing::ServedSeconds(2.0);
      return true;
    }
    bool shown = false;
    UIMananger::Instance().ShowByName(shot.panel, [&](UIPanel*) { shown = true; });
    if (!testing::ServedUntil([&] { return shown; }, 5)) return false;
    if (!FramesUntil([&] { return DataIn(shot.panel); })) return false;
    // Past the rows' slide-in, the planes' climb and the bar's growth.
    testing::ServedSeconds(4.0);
    return true;
  });
}

}  // namespace brelm
