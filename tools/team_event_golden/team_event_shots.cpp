#include "tools/team_event_golden/team_event_shots.h"

#include <functional>

#include "engine/loop/loop.h"
#include "engine/platform/settings.h"
#include "src/Script/UIScript/events/UIActTeam.h"
#include "src/Script/UIScript/events/UIRoadRace.h"
#include "src/Script/UIScript/home/UIHomepage.h"
#include "src/app/DateTime.h"
#include "src/app/DeviceClock.h"
#include "src/app/GlobalUtil.h"
#include "src/app/LoadController.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "src/data/backend/ZoltData.h"
#include "src/data/service/ActiveStateService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/BadgeService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RoadRaceService.h"
#include "src/data/service/TeamService.h"
#include "src/events/HomeActController.h"
#include "src/ui/BoxFinishShowAnim.h"
#include "tests/fakes/fake_backend.h"
#include "tests/fakes/fake_events.h"
#include "tests/src/common/served_frames.h"
#include "tests/src/events/event_player.h"
#include "tools/race_golden/end_card.h"
#include "tools/shots/child_shot.h"

namespace brelm {

using namespace engine;

namespace {

// 2024-03-01 12:00:00 UTC; both events end 2 days, 5 hours and 30 minutes later.
constexpr int64_t kNowMs = 1709294400000;
constexpr int64_t kLeft = 2 * 86400 + 5 * 3600 + 30 * 60;
constexpr int64_t kTeam = 55;

// Served frames: the data service answers in real time, and each frame comes after its answers
// to the frames before, so the countdowns read the same however busy the machine is.
bool WaitWithFrames(const std::function<bool()>& done, int seconds) {
  return testing::ServedUntil(done, seconds);
}

bool HomeSettled() {
  if (LoadController::Instance().IS_LOADING) return false;
  if (UIMananger::Instance().GetPeekUIPanel() != "UIMainControl") return false;
  auto pages = FindObjectsOfType<UIHomepage>();
  return !pages.empty() && pages.front()->TapsOpen();
}

struct Member {
  int64_t id;
  const char* name;
  const char* city;
  int32_t badges, fuel;
  bool pass;
};

const Member kMembers[] = {
    {7002, "Lina", "de", 42, 260, true},        {0, "小明", "cn", 35, 190, false},
    {7003, "<b>Zed</b>", "us", 28, 150, false}, {7004, "نور", "eg", 17, 90, false},
    {7005, "Маша", "ru", 9, 40, false},         {7006, "Kenji", "jp", 0, 0, false},
};

// The schedule type whose end card the shot shows, 0 for an event screen.
int EndCardType(const std::string& panel) {
  if (panel == "UIActTeamDetails") return 3;
  if (panel == "UIRoadRaceStart") return 4;
  return 0;
}

// The player's team and five mates on a fake data service of the child's own, the two events
// running (or, for an end card, that event alone, ended an hour ago), the counts as a busy
// evening leaves them.
void SeedServer(fakes::FakeBackend& backend, int64_t me, int endType) {
  using Json = fakes::FakeBackend::Json;
  auto entry = [](int type, int64_t left) {
    return Json{{"type", type},
                {"close", false},
                {"endTime", DateTime::FromUnixToLocal(kNowMs / 1000 + left).ToString()},
                {"timeZone", "+08:00"}};
  };
  backend.SetSchedule(endType != 0 ? Json::array({entry(endType, -3600)})
                                   : Json::array({entry(3, kLeft), entry(4, kLeft)}));
  backend.Events().SetClock([] { return kNowMs / 1000; });
  auto& events = backend.TeamEventsFake();
  const char* teams[][2] = {{"Sunny Bees", "1"},  {"Brelm <i>Stars</i>", "3"},
                            {"فريق النجوم", "5"}, {"Tigers", "6"},
                            {"Lotus", "8"},       {"Owls", "2"}};
  int32_t total = 640;
  for (size_t i = 0; i < std::size(teams); ++i, total -= 90)
    backend.AddTeam(Json{{"tid", i == 1 ? kTeam : 100 + static_cast<int64_t>(i)},
                         {"leadId", me},
                         {"name", teams[i][0]},
                         {"icon", teams[i][1]},
                         {"badge", total},
                         {"member", 6}});
  for (const Member& m : kMembers) {
    const int64_t id = m.id == 0 ? me : m.id;
    if (id != me)
      backend.SetUser(
          id, Json{{"Name", m.name}, {"CityIcon", m.city}, {"TeamId", kTeam}, {"pass", m.pass}});
    events.SetCounts(id, m.badges, m.fuel);
  }
}

}  // namespace

const std::vector<EventShot>& TeamEventShots() {
  static const std::vector<EventShot> shots = {
      {"team_badge_zh", "zh_CN.UTF-8", "UIActTeam"}, {"team_badge_en", "en_US.UTF-8", "UIActTeam"},
      {"team_badge_ar", "ar_EG.UTF-8", "UIActTeam"}, {"road_race_zh", "zh_CN.UTF-8", "UIRoadRace"},
      {"road_race_en", "en_US.UTF-8", "UIRoadRace"}, {"road_race_ar", "ar_EG.UTF-8", "UIRoadRace"},
      // The end cards each event opens over the home screen once it is over.
      {"team_badge_end_zh", "zh_CN.UTF-8", "UIActTeamDetails"},
      {"team_badge_end_en", "en_US.UTF-8", "UIActTeamDetails"},
      {"team_badge_end_ar", "ar_EG.UTF-8", "UIActTeamDetails"},
      {"road_race_end_zh", "zh_CN.UTF-8", "UIRoadRaceStart"},
      {"road_race_end_en", "en_US.UTF-8", "UIRoadRaceStart"},
      {"road_race_end_ar", "ar_EG.UTF-8", "UIRoadRaceStart"},
  };
  return shots;
}

Bitmap RenderTeamEventShot(const EventShot& shot, const std::string& work_dir) {
  return RenderInChild(
      {shot.name, work_dir, shot.locale, "the team event screen did not come up"}, [&] {
        GlobalUtil::Seed(7u);
        // A still clock: the countdowns read the same in every run.
        DeviceClock::Override([] { return kNowMs; });
        static fakes::FakeBackend backend;
        if (!backend.Start()) return false;
        backend.SetSchedule(fakes::FakeBackend::Json::array());
        engine::Settings::Get().Set("backend.endpoints.LOCAL", backend.Endpoint());
        BootGame();
        if (!WaitWithFrames(HomeSettled, 60)) return false;
        const int64_t me = GameUserService::Instance().Uid();
        const int endType = EndCardType(shot.panel);
        SeedServer(backend, me, endType);
        backend.SetUser(me,
                        fakes::FakeBackend::Json{
                            {"Name", "小明"}, {"CityIcon", "cn"}, {"TeamId", kTeam}, {"Lv", 40}});
        testing::SeedEventPlayer(40);
        GameUserService::Instance().SetTeamId(kTeam);
        auto& act = ActivityService::Instance();
        act.SetIsUnlockBadgeAct(true);
        act.SetIsGuideBadgeAct(true);
        act.SetIsUnlockRoad(true);
        act.SetIsGuideRoad(true);
        ActiveStateService::Instance().Unload();
        if (endType != 0) {
          // The strip shows the ended event's button again; its countdown, already at the end,
          // asks for the end card as it would when it ran out.
          HomeActController::Instance().RefreshHomeBtn();
          if (!WaitWithFrames([&] { return EndCardUp(shot.panel); }, 60)) return false;
          testing::ServedSeconds(2.0);
          return true;
        }
        bool shown = false;
        UIMananger::Instance().ShowByName(shot.panel, [&](UIPanel*) { shown = true; });
        if (!WaitWithFrames([&] { return shown; }, 30)) return false;
        // The replies come in real time: wait until every row (and the boxes) is laid out, then run
        // the clock past the rows' slide-in and the bar's growth.
        const size_t rows = std::size(kMembers);
        auto laidOut = [&] {
          if (auto* team = UIMananger::Instance().GetUIPanle<UIActTeam>();
              team && shot.panel == UIActTeam::kName)
            return team->Rows().size() == rows;
          auto* race = UIMananger::Instance().GetUIPanle<UIRoadRace>();
          BoxFinishShowAnim* box = race ? race->Box(0) : nullptr;
          return race && race->Rows().size() == rows && box && box->IconAnim &&
                 box->IconAnim->gameObject()->activeSelf();
        };
        if (!WaitWithFrames(laidOut, 60)) return false;
        testing::ServedSeconds(2.5);
        return true;
      });
}

}  // namespace brelm
