// The team badge and the road race through the real screens, headless on the virtual clock,
// against the fake data service: the player founds a team the service fills with two mates,
// wins a level through the level screen and reports two more, opens both screens from the home
// strip, claims a road box, sees each event end when the service's clock moves past it, takes the
// end pop-up over the home screen, claims the end rewards, finds a second claim paying nothing,
// and a restart keeping everything. A second run does the same claims with the service dropping
// and delaying replies.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "src/Script/UIScript/events/UIActTeam.h"
#include "src/Script/UIScript/events/UIRoadRace.h"
#include "src/app/DeviceClock.h"
#include "src/app/GlobalUtil.h"
#include "src/app/LoadController.h"
#include "src/data/backend/ZoltData.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/BadgeService.h"
#include "src/data/service/BagService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/LevelService.h"
#include "src/data/service/RoadRaceService.h"
#include "src/data/service/TeamService.h"
#include "src/events/BadgeController.h"
#include "src/events/HomeActController.h"
#include "src/events/RoadRaceController.h"
#include "src/ui/BoxFinishShowAnim.h"
#include "src/ui/GeneralRewardShow.h"
#include "src/ui/LangController.h"
#include "tests/fakes/fake_backend.h"
#include "tests/fakes/fake_events.h"
#include "tests/fakes/fake_fields.h"
#include "tests/src/events/event_player.h"
#include "tests/src/events/screen_driver.h"
#include "tests/src/levelscreens/level_taps.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;
using namespace testing::screens;
using Json = fakes::FakeBackend::Json;

constexpr int64_t kTid = 1000;  // the first team the service founds
constexpr int64_t kMateA = 501, kMateB = 502;
constexpr int kWins = 3, kCleared = 40;
constexpr int64_t kBadgeLeft = 600, kRoadLeft = 1200;  // seconds from the start of the test

// A seeded deal: the board the level screen deals depends on the second the level starts
// otherwise, and the run must give one answer.
constexpr uint32_t kDealSeed = 101u;

// The two team events, ending `badgeLeft` and `roadLeft` seconds from now.
Json TeamSchedule(int64_t badgeLeft, int64_t roadLeft) {
  auto entry = [](int type, int64_t left) {
    return Json{{"type", type},
                {"close", false},
                {"endTime", fakes::LocalTimeText(std::time(nullptr) + left)},
                {"timeZone", "+08:00"}};
  };
  return Json::array({entry(3, badgeLeft), entry(4, roadLeft)});
}

Json Table(const char* rel) {
  std::ifstream in(std::string(BRELM_ASSET_ROOT) + "/Assets/Config/JsonCnf/" + rel);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return Json::parse(text);
}

int Coins(const Json& row, bool firstOnly = false) {
  int sum = 0;
  for (const Json& p : row["PropsClass"]) {
    if (p["PropsId"] == 10000) sum += p["PropsNum"].get<int>();
    if (firstOnly) break;
  }
  return sum;
}

// The service reads the application's id from the settings, so they load first.
bool SettingsLoaded() {
  if (!engine::Settings::Get().Has("app.id")) engine::Settings::Get().LoadDefaults();
  return true;
}

struct Fixture {
  bool settings = SettingsLoaded();
  fakes::FakeBackend backend;
  fs::path dir;

  explicit Fixture(const char* name) {
    EXPECT_TRUE(backend.Start());
    // Only the two team events run; the others' introductions would open over the home screen.
    backend.SetSchedule(TeamSchedule(kBadgeLeft, kRoadLeft));
    backend.AddTeam(Json{{"tid", 900}, {"leadId", 1}, {"name", "Ants"}, {"icon", "5"}, {"badge", 1}, {"member", 9}});
    // Two mates already in the team the player is about to found.
    backend.SetUser(kMateA, Json{{"Name", "Lina"}, {"TeamId", kTid}, {"CityIcon", "de"}});
    backend.SetUser(kMateB, Json{{"Name", "<i>Bo</i>"}, {"TeamId", kTid}});
    auto& ev = backend.TeamEventsFake();
    ev.SetCounts(kMateA, 5, 100);
    ev.SetCounts(kMateB, 1, 90);
    ev.SetMate(kMateA, 12, 1200);  // per hour of the service's clock
    backend.Events().AllowClockCommand(true);
    dir = fs::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Fixture() {
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
  }

  // Boots the game in a child on the fixture's data, runs the script and reads back what it saw
  // (printed under `label`).
  std::map<std::string, std::string> Run(const char* label, const std::function<std::vector<Step>(Driver*)>& script,
                                         const std::function<void()>& before = nullptr) {
    RunGame(dir.string(), backend.Endpoint(), script, before);
    auto seen = ReadSeen((dir / "driver.txt").string());
    for (auto& [k, v] : seen) std::printf("%s %s %s\n", label, k.c_str(), v.c_str());
    return seen;
  }

  // The cleared triples the wins reported to the service, summed.
  int64_t Cleared() const {
    int64_t sum = 0;
    for (const auto& r : backend.Requests())
      if (r.cmd == "LevelService.GameWin") sum += r.param.value("ClearNum", 0);
    return sum;
  }
};

// Empty when the script ran to its end, else where it stuck.
std::string Stuck(std::map<std::string, std::string>& seen) {
  if (!seen.count("stuck")) return "";
  return seen["stuck"] + " under " + seen["stuck_peek"];
}

void Record(std::map<std::string, std::string>& seen, const std::string& at) {
  auto& user = GameUserService::Instance();
  seen[at + "_coin"] = std::to_string(user.Coin());
  seen[at + "_shuffle"] = std::to_string(BagService::Instance().GetPropsNum(10002));
  seen[at + "_hammer"] = std::to_string(BagService::Instance().GetPropsNum(10001));
  seen[at + "_team"] = std::to_string(user.TeamId());
  if (engine::GameObject* home = Panel("UIMainControl")) {
    seen[at + "_badgebtn"] = Shown(home, "BadgeBtn") ? "1" : "0";
    seen[at + "_roadbtn"] = Shown(home, "RoadRaceBtn") ? "1" : "0";
  }
}

std::string TextOf(engine::GameObject* root, const char* name) {
  engine::GameObject* o = Find(root, name);
  auto* t = o ? o->GetComponentInChildren<engine::Text>(true) : nullptr;
  return t ? t->text() : "<none>";
}

// Moves the service's clock from the client and the device's by as much.
std::function<bool()> MoveClocks(int64_t seconds, std::shared_ptr<int64_t> offset) {
  auto state = std::make_shared<int>(0);
  return [=] {
    if (*state == 0) {
      *state = 1;
      ZoltData::Instance().Send("FakeServer.AdvanceClock", engine::json::Json{{"seconds", seconds}},
                                [state, offset, seconds](const CmdDto& r) {
                                  if (r.code != 0) return;
                                  *offset += seconds;
                                  const int64_t ms = *offset * 1000;
                                  DeviceClock::Override([ms] {
                                    using namespace std::chrono;
                                    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + ms;
                                  });
                                  *state = 2;
                                });
    }
    return *state == 2;
  };
}

// Taps the reward pop-up away once it is up, then waits until it and UINull are gone.
std::vector<Step> TakeReward(const char* after) {
  return {{"reward up", [] { return On("UIReward") && Tap(Panel("UIReward"), "ClaimBtn"); }},
          {after, [] { return !Panel("UIReward") && !Panel("UINull") && !MaskUp(); }}};
}

void Append(std::vector<Step>& a, std::vector<Step> b) { a.insert(a.end(), b.begin(), b.end()); }

UIRoadRace* Race() { return UIMananger::Instance().GetUIPanle<UIRoadRace>(); }
UIActTeam* Ranking() { return UIMananger::Instance().GetUIPanle<UIActTeam>(); }

// The start both runs share: a level-40 player who has met both events founds the team, wins
// its level through the level screen (the win panel reports the cleared triples), then reports
// the other wins as the win panel does.
std::vector<Step> FoundTeamAndWin(Driver* d, const char* teamName, const char* icon) {
  auto& seen = d->seen;
  return {
      {"home", [] { return Settled(); }},
      {"connected", [] { return ZoltData::Instance().IsConnectOk.load(); }},
      {"seed", [&seen] {
         testing::SeedEventPlayer(40);
         auto& act = ActivityService::Instance();
         act.SetIsUnlockBadgeAct(true);
         act.SetIsGuideBadgeAct(true);
         act.SetIsUnlockRoad(true);
         act.SetIsGuideRoad(true);
         seen["uid"] = std::to_string(ZoltData::Instance().uid);
         return true;
       }},
      {"found a team", [teamName, icon] {
         static bool asked = false, done = false;
         if (!asked) {
           asked = true;
           Team t;
           t.name = teamName;
           t.icon = icon;
           TeamService::Instance().CreateTeam(t, [](const Team* made) {
             if (made) GameUserService::Instance().SetTeamId(made->tid);
             done = true;
           });
         }
         return done;
       }},
      {"to the level", [] { return Settled() && Tap(Panel("UIMainControl"), "LevelBtn"); }},
      {"start", [] {
         if (!On("UILevelTarget")) return false;
         GlobalUtil::Seed(kDealSeed);
         return Tap(Panel("UILevelTarget"), "StartBtn");
       }},
      {"play", [&seen] {
         if (!On("UIGameWin")) {
           testing::TapTowardTriple();
           return false;
         }
         seen["level_clears"] = std::to_string(LevelFinishController::Instance().MatchClearNum);
         return true;
       }},
      {"continue", [] { return Tap(Panel("UIGameWin"), "JixuBtn") || Tap(Panel("UIGameWin"), "ContinueBtn"); }},
      {"home after the win", [] { return Settled(); }},
      {"more wins", [] {
         static int sent = 0, answered = 0;
         if (sent < kWins - 1 && sent == answered) {
           ++sent;
           LevelService::Instance().GameWin(kCleared, [](bool) { ++answered; });
         }
         return answered == kWins - 1;
       }},
  };
}

std::vector<Step> FirstRun(Driver* d, std::shared_ptr<int64_t> offset) {
  auto& seen = d->seen;
  std::vector<Step> s = FoundTeamAndWin(d, "<b>Rockets</b>", "4");
  Append(s, {
      {"wins counted", [&seen] {
         // The win dropped the event caches; the reported ones drop them here.
         BadgeService::Instance().ClearCache();
         RoadRaceService::Instance().ClearCache();
         HomeActController::Instance().RefreshHomeBtn();
         seen["ended_word"] = LangController::Convert("结束");
         Record(seen, "won");
         return true;
       }},
      {"strip", [] { return Shown(Panel("UIMainControl"), "BadgeBtn") && Shown(Panel("UIMainControl"), "RoadRaceBtn"); }},
      {"open badge", [] { return Tap(Panel("UIMainControl"), "BadgeBtn"); }},
      {"members", [&seen] {
         UIActTeam* p = Ranking();
         if (!p || !On("UIActTeam") || p->Rows().size() != 3 || MaskUp()) return false;
         const int64_t me = ZoltData::Instance().uid;
         for (size_t i = 0; i < p->UserBadges.size(); ++i)
           if (p->UserBadges[i].id == me) seen["badge_screen"] = TextOf(p->Rows()[i], "BadgeNum");
         seen["badge_row2_name"] = TextOf(p->Rows()[2], "Name");
         seen["badge_time"] = p->TimeText ? p->TimeText->text() : "";
         return true;
       }},
      {"teams tab", [] { return Tap(Panel("UIActTeam"), "FightBtn"); }},
      {"teams", [&seen] {
         UIActTeam* p = Ranking();
         if (!p || p->Rows().size() != 2) return false;
         seen["team_row0_name"] = TextOf(p->Rows()[0], "Name");
         seen["team_row0_badge"] = TextOf(p->Rows()[0], "BadgeNum");
         return true;
       }},
      {"members tab", [] { return Tap(Panel("UIActTeam"), "MyTeam"); }},
      {"box bubble", [&seen] {
         UIActTeam* p = Ranking();
         if (!p || p->Rows().size() != 3 || MaskUp()) return false;
         if (!Tap(p->Rows()[0], "RewardBtn")) return false;
         seen["bubble"] = p->GeneralReward && p->GeneralReward->gameObject()->activeSelf() ? "1" : "0";
         return true;
       }},
      {"close badge early", [] { return Tap(Panel("UIActTeam"), "CloseBtn"); }},
      {"badge hidden", [] { return Settled(); }},
      {"open race", [] { return Tap(Panel("UIMainControl"), "RoadRaceBtn"); }},
      {"race", [&seen] {
         UIRoadRace* p = Race();
         BoxFinishShowAnim* box = p ? p->Box(0) : nullptr;
         if (!p || !On("UIRoadRace") || p->Rows().size() != 3 || !box || MaskUp()) return false;
         if (!box->IconAnim || !box->IconAnim->gameObject()->activeSelf()) return false;  // claimable
         const int64_t me = ZoltData::Instance().uid;
         for (size_t i = 0; i < p->ranks.size(); ++i)
           if (p->ranks[i].id == me) seen["fuel_screen"] = TextOf(p->Rows()[i], "NumText2");
         seen["road_total"] = std::to_string(p->roadNum);
         seen["team_name"] = p->TeamName ? p->TeamName->text() : "";
         Record(seen, "race");
         return true;
       }},
      {"claim box 0", [] { return Tap(Find(Panel("UIRoadRace"), "BoxAnim"), "Box0"); }},
  });
  Append(s, TakeReward("box 0 paid"));
  Append(s, {
      {"race again", [&seen] {
         UIRoadRace* p = Race();
         BoxFinishShowAnim* box = p ? p->Box(0) : nullptr;
         if (!p || !On("UIRoadRace") || !box || MaskUp() || !box->FinishImg || !box->FinishImg->activeSelf())
           return false;
         Record(seen, "box0");
         // The claimed box only shows its bubble now.
         Tap(Find(Panel("UIRoadRace"), "BoxAnim"), "Box0");
         return true;
       }},
      {"pause", Frames(30)},
      {"close race", [&seen] {
         Record(seen, "box0again");
         return Tap(Panel("UIRoadRace"), "CloseBtn");
       }},
      {"race closed", [] { return Settled() && !Panel("UIRoadRace"); }},
      {"end the badge", MoveClocks(kBadgeLeft + 30, offset)},
      // The strip's countdown reaches the end and asks for the end pop-up over the home screen.
      {"end pop-up", [&seen] {
         if (!On("UIActTeamDetails") || MaskUp()) return false;
         seen["end_btn"] = TextOf(Panel("UIActTeamDetails"), "BtnText");
         return true;
       }},
      {"to the ranking", [] { return Tap(Panel("UIActTeamDetails"), "StartBtn"); }},
      {"ranking after the end", [&seen] {
         UIActTeam* p = Ranking();
         if (!p || !On("UIActTeam") || p->Rows().empty() || MaskUp()) return false;
         seen["end_time"] = p->TimeText ? p->TimeText->text() : "";
         Record(seen, "preclaim");
         return Tap(Panel("UIActTeam"), "CloseBtn");
       }},
  });
  Append(s, TakeReward("badge paid"));
  Append(s, {
      {"badge claimed", [&seen] {
         if (!Settled() || Panel("UIActTeam")) return false;
         if (Shown(Panel("UIMainControl"), "BadgeBtn")) return false;  // the button goes
         Record(seen, "badge");
         // A second claim (from the controller, the button is gone) pays nothing.
         BadgeController::Instance().CloseUI(false);
         return true;
       }},
      {"second claim answered", [] { return !BadgeController::Instance().Claiming(); }},
      {"pause", Frames(30)},
      {"open race before its end", [&seen] {
         Record(seen, "badge2");
         return Tap(Panel("UIMainControl"), "RoadRaceBtn");
       }},
      {"race open", [] { return On("UIRoadRace") && !MaskUp() && Race() && Race()->Rows().size() == 3; }},
      // The race ends while its own panel is up: no end pop-up over it.
      {"end the race", MoveClocks(kRoadLeft - kBadgeLeft + 30, offset)},
      {"countdown passes", Frames(150)},
      {"no pop-up", [&seen] {
         seen["race_end_peek"] = UIMananger::Instance().GetPeekUIPanel();
         Record(seen, "preall");
         // Its close claims what the team's fuel reached by the end.
         return Tap(Panel("UIRoadRace"), "CloseBtn");
       }},
  });
  Append(s, TakeReward("rest paid"));
  Append(s, {
      {"all claimed", [&seen] {
         if (!Settled() || Panel("UIRoadRace")) return false;
         Record(seen, "all");
         return true;
       }},
      {"pushes out", Frames(60)},
  });
  return s;
}

std::vector<Step> SecondRun(Driver* d) {
  auto& seen = d->seen;
  return {
      // Box 2 was never reached, so the ended race still has a box to claim: its end card
      // comes up over the home screen after the start.
      {"end card", [&seen] {
         if (LoadController::Instance().IS_LOADING || !On("UIRoadRaceStart") || MaskUp()) return false;
         seen["card_text"] = TextOf(Panel("UIRoadRaceStart"), "DescribeText");
         seen["ended_text"] = LangController::Convert("活动已结束");
         Record(seen, "restart");
         return Tap(Panel("UIRoadRaceStart"), "StartBtn");
       }},
      {"race", [] { return On("UIRoadRace") && !MaskUp() && Race() && Race()->Rows().size() == 3; }},
      {"close race", [] { return Tap(Panel("UIRoadRace"), "CloseBtn"); }},
      {"closed", [] { return Settled() && !Panel("UIRoadRace") && !RoadRaceController::Instance().Claiming(); }},
      {"pause", Frames(30)},
      {"read again", [&seen] {
         Record(seen, "again");
         return true;
       }},
  };
}

TEST(TeamEventsFlow, BothEventsArePlayedToTheirEndRewardsThroughTheScreens) {
  Fixture f("brelm_team_events_flow_");
  auto offset = std::make_shared<int64_t>(0);
  auto seen = f.Run("first", [offset](Driver* d) { return FirstRun(d, offset); });
  ASSERT_EQ(Stuck(seen), "");
  const int64_t me = std::stoll(seen["uid"]);
  auto& ev = f.backend.TeamEventsFake();

  // The level won through the screens reported what it cleared, like the other wins.
  ASSERT_EQ(f.backend.CountOf("LevelService.GameWin"), static_cast<size_t>(kWins));
  const int64_t cleared = f.Cleared();
  EXPECT_GT(std::stoi(seen["level_clears"]), 0);
  EXPECT_EQ(cleared, std::stoi(seen["level_clears"]) + (kWins - 1) * kCleared);
  // The wins counted: one badge and the cleared triples of fuel each; the screens agree.
  EXPECT_EQ(seen["won_team"], std::to_string(kTid));
  EXPECT_EQ(seen["badge_screen"], std::to_string(kWins));
  EXPECT_EQ(seen["fuel_screen"], std::to_string(cleared));
  EXPECT_EQ(ev.Badges(me), kWins);
  EXPECT_EQ(ev.Fuel(me), cleared);
  EXPECT_GE(std::stoi(seen["road_total"]), cleared + 160);
  // Names and the team's name are shown as typed.
  EXPECT_EQ(seen["badge_row2_name"], "<i>Bo</i>");
  EXPECT_EQ(seen["team_row0_name"], "<b>Rockets</b>");
  EXPECT_EQ(seen["team_name"], "<b>Rockets</b>");
  EXPECT_EQ(seen["bubble"], "1");

  const Json boxes = Table("badgerank/BadgeRank2.json"), teams = Table("badgerank/BadgeRank1.json");
  const Json road = Table("activity/RoadRace.json");
  // Box 0 paid once; a tap on the claimed box paid nothing.
  EXPECT_EQ(std::stoi(seen["box0_coin"]), std::stoi(seen["race_coin"]) + Coins(road[0]));
  EXPECT_EQ(std::stoi(seen["box0_hammer"]), std::stoi(seen["race_hammer"]) + 1);
  EXPECT_EQ(seen["box0again_coin"], seen["box0_coin"]);

  // The end pop-up came over the home screen and read as ended; the claim paid the member box of
  // rank 1 (Lina leads) and the first item of the team's row 0, once.
  EXPECT_EQ(seen["end_btn"], seen["ended_word"]);
  EXPECT_EQ(seen["end_time"], seen["ended_word"]);
  EXPECT_TRUE(ev.BadgeClaimed(me));
  EXPECT_EQ(std::stoi(seen["badge_coin"]), std::stoi(seen["preclaim_coin"]) + Coins(boxes[1]) + Coins(teams[0], true));
  EXPECT_EQ(seen["badge2_coin"], seen["badge_coin"]);
  EXPECT_EQ(f.backend.CountOf("BadgeService.Receive"), 2u);

  // The race ended under its own panel: no pop-up over it. Its close claimed box 1 (reached by
  // the mate's fuel while the clock ran), and box 2 stays locked.
  EXPECT_EQ(seen["race_end_peek"], "UIRoadRace");
  EXPECT_GE(ev.Fuel(me) + ev.Fuel(kMateA) + ev.Fuel(kMateB), 500);
  EXPECT_LT(ev.Fuel(me) + ev.Fuel(kMateA) + ev.Fuel(kMateB), 800);
  EXPECT_EQ(ev.RoadClaimed(me), (std::set<int>{0, 1}));
  EXPECT_EQ(std::stoi(seen["all_coin"]), std::stoi(seen["preall_coin"]) + Coins(road[1]));

  // A restart keeps everything: the counters, the team, no badge button, and a second close of
  // the race pays nothing.
  const int64_t shift = f.backend.Events().ClockOffset();
  auto again = f.Run("again", [](Driver* d) { return SecondRun(d); }, [shift] {
    DeviceClock::Override([shift] {
      using namespace std::chrono;
      return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + shift * 1000;
    });
  });
  ASSERT_EQ(Stuck(again), "");
  EXPECT_EQ(again["restart_coin"], seen["all_coin"]);
  EXPECT_EQ(again["restart_shuffle"], seen["all_shuffle"]);
  EXPECT_EQ(again["restart_team"], std::to_string(kTid));
  EXPECT_EQ(again["card_text"], again["ended_text"]);
  EXPECT_EQ(again["again_badgebtn"], "0");
  EXPECT_EQ(again["again_coin"], seen["all_coin"]);
  EXPECT_EQ(ev.RoadClaimed(me), (std::set<int>{0, 1}));
}

// The calm first start of the chaos run: a team, three wins.
std::vector<Step> Prepare(Driver* d) {
  auto& seen = d->seen;
  std::vector<Step> s = FoundTeamAndWin(d, "Rockets", "");
  Append(s, {
      {"ready", [&seen] {
         Record(seen, "ready");
         return true;
       }},
      {"pushes out", Frames(60)},
  });
  return s;
}

// A player tapping through both screens while replies are dropped and delayed: whatever is on
// top gets the next sensible tap; at the end everything must settle on the home screen.
std::vector<Step> Chaos(Driver* d) {
  auto& seen = d->seen;
  d->patience = 60 * 90;
  auto state = std::make_shared<std::map<std::string, int>>();
  return {
      {"loaded", [] { return !LoadController::Instance().IS_LOADING; }},
      {"taps", [&seen, state] {
         auto& st = *state;
         // UINull or the wait overlay up for long means a flow lost its way out.
         const bool blocked = Panel("UINull") || Panel("UIWait");
         st["blocked"] = blocked ? st["blocked"] + 1 : 0;
         st["longest"] = std::max(st["longest"], st["blocked"]);
         if (++st["frame"] % 20 != 0 || MaskUp()) return st["actions"] >= 40;
         bool acted = false;
         if (On("UIReward")) {
           acted = Tap(Panel("UIReward"), "ClaimBtn");
         } else if (On("UIActTeamDetails")) {
           acted = Tap(Panel("UIActTeamDetails"), "StartBtn");
         } else if (On("UIRoadRaceStart")) {
           acted = Tap(Panel("UIRoadRaceStart"), "StartBtn");
         } else if (On("UIActTeam")) {
           acted = ++st["team_taps"] % 3 == 0 ? Tap(Panel("UIActTeam"), "CloseBtn")
                                              : Tap(Panel("UIActTeam"), st["team_taps"] % 3 == 1 ? "FightBtn" : "MyTeam");
         } else if (On("UIRoadRace")) {
           const int k = st["race_taps"]++ % 4;
           acted = k == 3 ? Tap(Panel("UIRoadRace"), "CloseBtn")
                          : Tap(Find(Panel("UIRoadRace"), "BoxAnim"), ("Box" + std::to_string(k)).c_str());
         } else if (Settled()) {
           engine::GameObject* home = Panel("UIMainControl");
           const bool badge = ++st["home_taps"] % 2 == 0 && Shown(home, "BadgeBtn");
           acted = Tap(home, badge ? "BadgeBtn" : "RoadRaceBtn") || Tap(home, "BadgeBtn");
           // A strip whose questions got no answer asks again, as coming back home does.
           if (!acted && st["home_taps"] % 5 == 0) HomeActController::Instance().RefreshHomeBtn();
         }
         seen["peek"] = UIMananger::Instance().GetPeekUIPanel();
         if (acted) ++st["actions"];
         seen["actions"] = std::to_string(st["actions"]);
         seen["longest_block"] = std::to_string(st["longest"]);
         return st["actions"] >= 40;
       }},
      // Out of the screens, then every claim answered and nothing left masking the home screen.
      {"leave", [state] {
         auto& st = *state;
         if (++st["leave"] % 20 != 0 || MaskUp()) return false;
         if (On("UIReward")) return Tap(Panel("UIReward"), "ClaimBtn") && false;
         if (On("UIActTeamDetails")) return Tap(Panel("UIActTeamDetails"), "CloseBtn") && false;
         if (On("UIRoadRaceStart")) return Tap(Panel("UIRoadRaceStart"), "CloseBtn") && false;
         if (On("UIActTeam")) return Tap(Panel("UIActTeam"), "CloseBtn") && false;
         if (On("UIRoadRace")) return Tap(Panel("UIRoadRace"), "CloseBtn") && false;
         return Settled() && !Panel("UINull") && !Panel("UIWait") && !BadgeController::Instance().Claiming() &&
                !RoadRaceController::Instance().Claiming();
       }},
      {"pushes out", Frames(120)},
      {"read", [&seen] {
         Record(seen, "end");
         return true;
       }},
  };
}

TEST(TeamEventsFlow, ChaosNeitherStrandsAPanelNorPaysARewardTwiceOrLosesOne) {
  Fixture f("brelm_team_events_chaos_");
  auto& ev = f.backend.TeamEventsFake();
  ev.SetCounts(kMateA, 5, 400);  // with the player's wins the team passes 500 fuel
  ev.SetMate(kMateA, 0, 0);
  auto ready = f.Run("ready", [](Driver* d) { return Prepare(d); });
  ASSERT_EQ(Stuck(ready), "");
  const int64_t me = std::stoll(ready["uid"]);
  ASSERT_EQ(ev.Fuel(me), f.Cleared());

  // The badge is over now, the race still runs with boxes 0 and 1 reached.
  f.backend.SetSchedule(TeamSchedule(-60, kRoadLeft));
  const struct {
    const char* name;
    fakes::FakeBackend::Chaos chaos;
  } phases[] = {{"drops", {.drop_connection = 0.2, .seed = 3}},
                {"delays", {.max_delay = std::chrono::milliseconds(1200), .seed = 5}}};
  std::map<std::string, std::string> last;
  for (const auto& phase : phases) {
    SCOPED_TRACE(phase.name);
    f.backend.SetChaos(phase.chaos);
    last = f.Run(phase.name, [](Driver* d) { return Chaos(d); },
                 [] { engine::Settings::Get().Set("backend.reply_timeout_seconds", 5); });
    ASSERT_EQ(Stuck(last), "");
    // Never a blocker up for longer than a claim's reply can take (five seconds of game time).
    EXPECT_LT(std::stoi(last["longest_block"]), 60 * 8);
  }
  f.backend.SetChaos({});
  EXPECT_GT(f.backend.DroppedConnections(), 0u);

  // Every claim the service granted was paid once: the coins moved by exactly what it granted.
  const Json boxes = Table("badgerank/BadgeRank2.json"), teams = Table("badgerank/BadgeRank1.json");
  const Json road = Table("activity/RoadRace.json");
  int granted = 0;
  for (int i : ev.RoadClaimed(me)) granted += Coins(road[i]);
  if (ev.BadgeClaimed(me)) granted += Coins(boxes[1]) + Coins(teams[0], true);  // Lina leads, our team first
  EXPECT_EQ(std::stoi(last["end_coin"]), std::stoi(ready["ready_coin"]) + granted);
  // And the chaos did not keep the player from claiming: both boxes and the badge reward.
  EXPECT_EQ(ev.RoadClaimed(me), (std::set<int>{0, 1}));
  EXPECT_TRUE(ev.BadgeClaimed(me));
}

}  // namespace
}  // namespace brelm
