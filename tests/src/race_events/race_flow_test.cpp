// The trophy cup, the flying race and plant growth played through the real screens, headless on
// the virtual clock, against the fake data service: won levels raise the server's counts, the
// strip's buttons open the screens, the screens show what the server counts, moving the shared
// clock past the end brings one end pop-up over the home screen, the claims pay into the
// player's counters once, and a second start keeps everything. Then the same screens against a
// service that drops and delays replies. The game and the service share one clock: a page of
// memory the child writes every frame and the parent's service reads.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "src/Script/UIScript/events/UIActFly.h"
#include "src/Script/UIScript/events/UIBrelmPlant.h"
#include "src/Script/UIScript/events/UITrophy.h"
#include "src/Script/UIScript/level/UIGameWin.h"
#include "src/app/GlobalUtil.h"
#include "src/app/DeviceClock.h"
#include "src/data/backend/ZoltData.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/BagService.h"
#include "src/data/service/BrelmCupService.h"
#include "src/data/service/BrelmPlantService.h"
#include "src/data/service/FlyService.h"
#include "src/data/service/GameUserService.h"
#include "src/events/ActivityController.h"
#include "src/events/BrelmPlantController.h"
#include "src/events/FlyController.h"
#include "src/events/HomeActController.h"
#include "src/events/ServerClaimSettle.h"
#include "src/events/TrophyController.h"
#include "src/level/LevelFinishController.h"
#include "src/shop/RewardController.h"
#include "tests/fakes/fake_backend.h"
#include "tests/fakes/fake_events.h"
#include "tests/src/common/served_frames.h"
#include "tests/src/common/temp_dir.h"
#include "tests/src/events/event_player.h"
#include "tests/src/events/flow_driver.h"
#include "tests/src/levelscreens/level_taps.h"

namespace brelm {
namespace {

using namespace flow;
using Fault = fakes::FakeEvents::Fault;

// 2026-06-01 10:00:00 UTC.
constexpr int64_t kStart = 1780308000;
constexpr int64_t kRunFor = 2 * 3600;

struct SharedClock {
  std::atomic<int64_t> ms{kStart * 1000};
  std::atomic<int64_t> shift{0};  // seconds a step moved the clock on
  std::atomic<int> calm{0};       // the chaos run asks the service to behave again
  std::atomic<int> window{0};     // 1 while a step counts the requests, 2 after
};

SharedClock* Clock() {
  static SharedClock* c = [] {
    void* p = mmap(nullptr, sizeof(SharedClock), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return new (p) SharedClock();
  }();
  return c;
}

// In the child: the device clock is the virtual clock from kStart, plus what the steps moved.
// Each frame first waits for what the service owes, so a reply comes on the frame the virtual
// clock decides, however slow the machine or the service.
void TieClock(FlowDriver* d, double* base) {
  *base = engine::Loop::Get().clock().Now();
  d->everyFrame = [base] {
    testing::AwaitService();
    const double since = engine::Loop::Get().clock().Now() - *base;
    Clock()->ms = (kStart + Clock()->shift.load()) * 1000 + static_cast<int64_t>(since * 1000);
  };
}
void BeforeBoot() {
  // These screens are not about the new player's tutorial: none runs over them.
  engine::Settings::Get().Set("guide.enabled", false);
  Clock()->ms = (kStart + Clock()->shift.load()) * 1000;
  DeviceClock::Override([] { return Clock()->ms.load(); });
}

void SetUpService(fakes::FakeBackend& backend) {
  auto& ev = backend.Events();
  ev.SetClock([] { return Clock()->ms.load() / 1000; });
  ev.SetRivalsStart(kStart);
  for (int type : {1, 2, 5}) ev.SetEnd(type, kStart + kRunFor);
  ev.Remove(3);
  ev.Remove(4);
  ev.SetCupRivals(6);
  // A player some way into the plant, one step short of winning the race.
  ev.SetStartingCounts(0, 480, 14);
}

void Record(std::map<std::string, std::string>& seen, const std::string& at) {
  auto& user = GameUserService::Instance();
  seen[at + "_coin"] = std::to_string(user.Coin());
  seen[at + "_hammer"] = std::to_string(BagService::Instance().GetPropsNum(10001));
  seen[at + "_shuffle"] = std::to_string(BagService::Instance().GetPropsNum(10002));
}

bool SeedPlayer() {
  if (!ZoltData::Instance().IsConnectOk.load()) return false;
  testing::SeedEventPlayer(30);
  auto& act = ActivityService::Instance();
  for (auto set : {&ActivityService::SetIsGuideCupAct, &ActivityService::SetIsUnlockCupAct,
                   &ActivityService::SetIsGuideFlyAct, &ActivityService::SetIsUnlockFlyAct,
                   &ActivityService::SetIsGuideBrelmPlant, &ActivityService::SetIsUnlockBrelmPlant})
    (act.*set)(true);
  HomeActController::Instance().RefreshHomeBtn();
  return true;
}

// A won level as the win panel reports it: 20 cleared triples to the server, the event caches
// dropped.
void WinLevel() {
  LevelFinishController::Instance().MatchClearNum = 20;
  ActivityController::Instance().LevelEndAddData();
  FlyService::Instance().ClearCache();
  BrelmCupService::Instance().ClearRankCache();
  BrelmPlantService::Instance().ClearCache();
}

// The first level played through the level screen from the home screen's level button to the
// win panel and back home: its won level reaches the service as the win panel sends it. The
// deal is seeded, so the run gives one answer. The player is put back at `lv` afterwards.
std::vector<Step> PlayALevel(std::map<std::string, std::string>& seen, int32_t lv) {
  return {
      {"to level 1", [] {
         GameUserService::Instance().SetLv(1);
         return testing::TapWhenReady("LevelBtn", "UIMainControl");
       }},
      {"start", [] {
         GlobalUtil::Seed(101);
         return testing::TapWhenReady("StartBtn", "UILevelTarget");
       }},
      {"play to the win", [&seen] {
         if (UIMananger::Instance().GetPeekUIPanel() != UIGameWin::kName) {
           testing::TapTowardTriple();
           return false;
         }
         seen["level_clears"] = std::to_string(LevelFinishController::Instance().MatchClearNum);
         return true;
       }},
      {"continue", [] {
         return testing::TapWhenReady("JixuBtn", UIGameWin::kName) ||
                testing::TapWhenReady("ContinueBtn", UIGameWin::kName);
       }},
      {"home again", [&seen, lv] {
         if (UIMananger::Instance().GetActive<UIGameWin>() || !Settled()) return false;
         seen["level_won"] = std::to_string(GameUserService::Instance().Lv());
         GameUserService::Instance().SetLv(lv);
         return true;
       }},
  };
}

bool Shown(const char* button) {
  GameObject* o = GameObjectSp::FindGameObject(Panel("UIMainControl"), button);
  return o && o->activeInHierarchy();
}

// Taps the reward pop-up's button once it is up and its mask is down.
bool TapReward() { return On("UIReward") && Tap(Panel("UIReward"), "ClaimBtn"); }

// Which end cards are open now.
std::string EndCards() {
  std::string s;
  for (const char* n : {"UITrophyStart", "UIActFlyStart", "UIBrelmPlantStart"})
    if (Panel(n)) s += std::string(s.empty() ? "" : ",") + n;
  return s.empty() ? "-" : s;
}

std::function<bool()> After(int frames) {
  auto n = std::make_shared<int>(0);
  return [n, frames] { return ++*n % frames == 0; };
}

TEST(RaceFlow, TheThreeEventsPlayedThroughTheirScreensPayOnceAndSurviveARestart) {
  if (!engine::Settings::Get().Has("app.id")) engine::Settings::Get().LoadDefaults();
  Clock()->shift = 0;
  fakes::FakeBackend backend;
  SetUpService(backend);
  ASSERT_TRUE(backend.Start());
  gametest::TempDir tmp("brelm_race_flow");
  const fs::path& dir = tmp.path();

  double base = 0;
  RunGame(dir, backend.Endpoint(), [&base](FlowDriver* d) {
    TieClock(d, &base);
    auto& seen = d->seen;
    auto wins = std::make_shared<int>(1);
    std::vector<Step> steps{
        {"home", [] { return Settled(); }},
        {"seed", [] { return SeedPlayer(); }},
        {"who", [&seen] {
           seen["uid"] = std::to_string(GameUserService::Instance().Uid());
           return true;
         }},
    };
    // One win played for real, two more as the win panel reports them.
    for (Step& s : PlayALevel(seen, 30)) steps.push_back(s);
    std::vector<Step> rest{
        {"wins", [wins] {
           if (*wins >= 3) return true;
           ++*wins;
           WinLevel();
           return false;
         }},
        {"counted", After(60)},
        {"strip", [] {
           HomeActController::Instance().RefreshHomeBtn();
           return true;
         }},
        {"buttons", [] { return Settled() && Shown("TrophyBtn") && Shown("FlyBtn") && Shown("PlantBtn"); }},
        {"open cup", [] { return Tap(Panel("UIMainControl"), "TrophyBtn"); }},
        {"ranking", [&seen] {
           auto* p = UIMananger::Instance().GetUIPanle<UITrophy>();
           if (!On("UITrophy") || !p || p->brelmCups.empty() || MaskUp()) return false;
           const int64_t uid = GameUserService::Instance().Uid();
           for (size_t i = 0; i < p->brelmCups.size(); ++i)
             if (p->brelmCups[i].id == uid) {
               seen["screen_cups"] = std::to_string(p->brelmCups[i].num);
               GameObject* row = GameObjectSp::FindGameObject(p->gameObject(), ("Rank" + std::to_string(i)).c_str());
               GameObject* num = row ? GameObjectSp::FindGameObject(row, "NumText2") : nullptr;
               auto* t = num ? num->GetComponent<engine::Text>() : nullptr;
               if (t) seen["row_cups"] = t->text();
             }
           return !seen["row_cups"].empty();
         }},
        {"close cup while it runs", [] { return Tap(Panel("UITrophy"), "CloseBtn"); }},
        {"cup closed", [] { return Settled(); }},
        {"open race", [&seen] {
           Record(seen, "prerace");
           return Tap(Panel("UIMainControl"), "FlyBtn");
         }},
        {"race won: reward", [&seen] {
           auto* p = UIMananger::Instance().GetUIPanle<UIActFly>();
           if (p && !p->Flyings.empty()) seen["screen_steps"] = std::to_string(p->Flyings.front().num);
           return TapReward();
         }},
        {"next race card", [&seen] {
           if (!On("UIActFlyStart") || MaskUp()) return false;
           Record(seen, "race");
           seen["race_card_close"] = GameObjectSp::FindGameObject(Panel("UIActFlyStart"), "CloseBtn")->activeSelf() ? "1" : "0";
           return Tap(Panel("UIActFlyStart"), "CloseBtn");
         }},
        {"open plant", [] { return Settled() && Tap(Panel("UIMainControl"), "PlantBtn"); }},
        {"plant", [&seen] {
           auto* p = UIMananger::Instance().GetUIPanle<UIBrelmPlant>();
           // A box tapped before its table is in does nothing: the player taps again.
           if (!On("UIBrelmPlant") || !p || !p->plant || MaskUp() || !BrelmPlantController::Instance().BoxReward)
             return false;
           seen["screen_water"] = p->PropsNumText ? p->PropsNumText->text() : "none";
           return Tap(p->gameObject(), "Box1");
         }},
        {"box reward", [] { return TapReward(); }},
        {"box paid", [&seen] {
           if (!Settled()) return false;
           Record(seen, "box");
           return true;
         }},
        // The end: the shared clock jumps past it; the home countdowns see it on their next tick.
        {"end", [] {
           Clock()->shift += kRunFor + 60;
           return true;
         }},
        {"end card", [&seen] {
           std::string cards = EndCards();
           if (cards == "-") return false;
           seen["end_cards"] = cards;
           seen["end_over"] = UIMananger::Instance().GetPeekUIPanel();
           return true;
         }},
        {"still one card", After(120)},
        {"end cards later", [&seen] {
           seen["end_cards_later"] = EndCards();
           return true;
         }},
        {"card to ranking", [] {
           // The cup's card after the end opens the ranking; any other card is simply closed.
           if (Panel("UITrophyStart")) return Tap(Panel("UITrophyStart"), "StartBtn");
           if (Panel("UIActFlyStart")) return Tap(Panel("UIActFlyStart"), "CloseBtn") || Tap(Panel("UIActFlyStart"), "StartBtn");
           if (Panel("UIBrelmPlantStart")) return Tap(Panel("UIBrelmPlantStart"), "StartBtn");
           return true;
         }},
        {"leave what opened", [] {
           if (On("UIActFly") || On("UIBrelmPlant")) {
             Tap(Panel(On("UIActFly") ? "UIActFly" : "UIBrelmPlant"), "CloseBtn");
             return false;
           }
           return On("UITrophy") || Settled();
         }},
        {"rewards away", [] {
           if (On("UIReward")) {
             TapReward();
             return false;
           }
           return On("UITrophy") || Settled();
         }},
        {"cup from the strip", [] {
           if (On("UITrophy")) return true;
           return Settled() && Tap(Panel("UIMainControl"), "TrophyBtn");
         }},
        {"claim the cup", [&seen] {
           auto* p = UIMananger::Instance().GetUIPanle<UITrophy>();
           if (!On("UITrophy") || !p || p->brelmCups.empty() || MaskUp()) return false;
           seen["detail_after_end"] = p->DetailBtn && p->DetailBtn->gameObject()->activeSelf() ? "1" : "0";
           Record(seen, "precup");
           return Tap(Panel("UITrophy"), "CloseBtn");
         }},
        {"cup reward", [] { return TapReward(); }},
        {"cup paid", [&seen] {
           if (!Settled()) return false;
           Record(seen, "cup");
           return true;
         }},
        {"plant after the end", [] { return Settled() && Tap(Panel("UIMainControl"), "PlantBtn"); }},
        {"claim every box", [] {
           auto* p = UIMananger::Instance().GetUIPanle<UIBrelmPlant>();
           return On("UIBrelmPlant") && p && p->plant && !MaskUp() && Tap(p->gameObject(), "CloseBtn");
         }},
        {"plant reward", [&seen] {
           if (Panel("UINull")) seen["blocker_during_reward"] = "1";
           return TapReward();
         }},
        {"plant paid", [&seen] {
           if (!Settled()) return false;
           seen["blocker_after"] = Panel("UINull") ? "1" : "0";
           Record(seen, "plant");
           return true;
         }},
        {"second claims", [&seen] {
           Record(seen, "presecond");
           TrophyController::Instance().CloseUI();
           BrelmPlantController::Instance().OnClickReward();
           return true;
         }},
        {"sent", After(30)},
        {"answered", [] { return ZoltData::Instance().PendingCount() == 0; }},
        {"nothing more", [&seen] {
           if (!Settled() && !On("UIReward")) return false;
           seen["second_reward_shown"] = On("UIReward") ? "1" : "0";
           Record(seen, "second");
           seen["cup_button"] = Shown("TrophyBtn") ? "1" : "0";
           return true;
         }},
        {"pushes out", After(90)},
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
  }, BeforeBoot);
  auto seen = ReadSeen(dir / "driver.txt");
  for (auto& [k, v] : seen) std::printf("%s %s\n", k.c_str(), v.c_str());
  ASSERT_EQ(seen.count("stuck"), 0u) << "stuck at " << seen["stuck"];
  const int64_t uid = std::stoll(seen["uid"]);
  auto& ev = backend.Events();
  auto n = [&](const char* k) { return std::stoi(seen[k]); };

  // What the screens showed is what the server counted.
  EXPECT_EQ(ev.Cups(uid), 3);
  EXPECT_EQ(seen["screen_cups"], "3");
  EXPECT_EQ(seen["row_cups"], "3");
  EXPECT_EQ(seen["level_won"], "2") << "level 1 won through the level screen";
  ASSERT_FALSE(seen["level_clears"].empty());
  EXPECT_GT(std::stoi(seen["level_clears"]), 0);
  EXPECT_EQ(seen["screen_water"], std::to_string(ev.Water(uid)));
  EXPECT_EQ(ev.Water(uid), 480 + std::stoi(seen["level_clears"]) + 2 * 20);
  // The race: 14 steps before, one win took the player to 15 and the win paid its reward.
  EXPECT_EQ(seen["screen_steps"], "15");
  EXPECT_EQ(ev.RacesWon(uid), 1);
  EXPECT_EQ(n("race_coin"), n("prerace_coin") + 300);
  EXPECT_EQ(n("race_hammer"), n("prerace_hammer") + 1);
  EXPECT_EQ(seen["race_card_close"], "1") << "the next race's card while the event runs";
  // Box 0 of the plant by a tap: a hammer and a shuffle.
  EXPECT_EQ(n("box_hammer"), n("race_hammer") + 1);
  EXPECT_EQ(n("box_shuffle"), n("race_shuffle") + 1);
  // One end card, over the home screen, and no other stacked on it.
  EXPECT_EQ(seen["end_over"], seen["end_cards"]);
  EXPECT_EQ(seen["end_cards"].find(','), std::string::npos) << seen["end_cards"];
  EXPECT_EQ(seen["end_cards_later"], seen["end_cards"]);
  // The cup: place 7 of 7 (six rivals ahead) pays row 6: 200 coins and a shuffle.
  EXPECT_EQ(seen["detail_after_end"], "0");
  EXPECT_EQ(n("cup_coin"), n("precup_coin") + 200);
  EXPECT_EQ(ev.CupClaims(uid), 1);
  // The plant's close after the end claimed box 1 (300 coins) behind the blocker, which is gone.
  EXPECT_EQ(n("plant_coin"), n("cup_coin") + 300);
  EXPECT_EQ(ev.PlantBoxes(uid), (std::set<int>{0, 1}));
  EXPECT_EQ(seen["blocker_during_reward"], "1");
  EXPECT_EQ(seen["blocker_after"], "0");
  // Second claims: refused, nothing paid, no pop-up.
  EXPECT_EQ(seen["second_coin"], seen["presecond_coin"]);
  EXPECT_EQ(seen["second_reward_shown"], "0");
  EXPECT_EQ(ev.CupClaims(uid), 1);
  EXPECT_EQ(seen["cup_button"], "0") << "a claimed cup leaves the strip";

  // A second start on the same data and service keeps everything.
  RunGame(dir, backend.Endpoint(), [&base](FlowDriver* d) {
    TieClock(d, &base);
    auto& seen = d->seen;
    return std::vector<Step>{
        // The ended events' cards may come up over the home screen again; one at most.
        {"home", [] { return Settled() || (!LoadController::Instance().IS_LOADING && EndCards() != "-"); }},
        {"settle", After(120)},
        {"read", [&seen] {
           seen["restart_cards"] = EndCards();
           Record(seen, "restart");
           seen["cup_button"] = Shown("TrophyBtn") ? "1" : "0";
           return true;
         }},
    };
  }, BeforeBoot);
  auto again = ReadSeen(dir / "driver.txt");
  ASSERT_EQ(again.count("stuck"), 0u) << "stuck at " << again["stuck"];
  EXPECT_EQ(again["restart_coin"], seen["second_coin"]);
  EXPECT_EQ(again["restart_hammer"], seen["second_hammer"]);
  EXPECT_EQ(again["restart_shuffle"], seen["second_shuffle"]);
  EXPECT_EQ(again["cup_button"], "0");
  EXPECT_EQ(again["restart_cards"].find(','), std::string::npos) << again["restart_cards"];
  EXPECT_EQ(ev.CupClaims(uid), 1);
}

// Two end judges ask the service at once from the home screen (as the countdowns of events that
// end together do): the first answer opens its card, and the second, coming while that card is
// up, opens nothing over it.
TEST(RaceFlow, EndJudgesAskingTogetherOpenOneCard) {
  if (!engine::Settings::Get().Has("app.id")) engine::Settings::Get().LoadDefaults();
  Clock()->shift = 0;
  fakes::FakeBackend backend;
  SetUpService(backend);
  ASSERT_TRUE(backend.Start());
  gametest::TempDir tmp("brelm_race_judges");
  const fs::path& dir = tmp.path();
  double base = 0;
  RunGame(dir, backend.Endpoint(), [&base](FlowDriver* d) {
    TieClock(d, &base);
    auto& seen = d->seen;
    return std::vector<Step>{
        {"home", [] { return Settled(); }},
        {"seed", [] { return SeedPlayer(); }},
        {"quiet", [] { return Settled() && ZoltData::Instance().PendingCount() == 0; }},
        {"judge", [] {
           // Neither record in memory: both judges wait for the service.
           BrelmCupService::Instance().ClearRankCache();
           FlyService::Instance().ClearCache();
           TrophyController::Instance().JudgeIsPop();
           FlyController::Instance().JudgeIsPop();
           return true;
         }},
        {"answered", After(120)},
        {"read", [&seen] {
           seen["cards"] = EndCards();
           seen["top"] = UIMananger::Instance().GetPeekUIPanel();
           return true;
         }},
    };
  }, BeforeBoot);
  auto seen = ReadSeen(dir / "driver.txt");
  ASSERT_EQ(seen.count("stuck"), 0u) << "stuck at " << seen["stuck"];
  EXPECT_EQ(seen["cards"], "UITrophyStart") << "the cup asked first";
  EXPECT_EQ(seen["top"], "UITrophyStart");
}

// Taps the reward pop-up away or closes whichever event screen is on top; false when none is.
bool LeaveScreens() {
  if (TapReward()) return true;
  for (const char* screen : {"UITrophy", "UIActFly", "UIBrelmPlant", "UITrophyStart", "UIActFlyStart",
                             "UIBrelmPlantStart"})
    if (On(screen)) {
      // An ended event's card has only its big button, which opens the event's screen.
      Tap(Panel(screen), "CloseBtn") || Tap(Panel(screen), "StartBtn");
      return true;
    }
  return false;
}

// One pass over the three screens: whatever is on top is handled, else the next strip button is
// tapped. Answers true when a round of `rounds` passes is done.
std::function<bool()> Sweep(int rounds, std::map<std::string, std::string>* seen) {
  auto pass = std::make_shared<int>(0);
  auto waited = std::make_shared<int>(0);
  return [pass, waited, rounds, seen] {
    if (*pass >= rounds) return true;
    if (MaskUp() || LoadController::Instance().IS_LOADING) return false;
    // A screen waiting for the service gets half a second before it is left.
    if (++*waited < 30) return false;
    *waited = 0;
    if (TapReward()) {
      (*seen)["rewards_tapped"] = std::to_string(std::stoi((*seen)["rewards_tapped"].empty() ? "0" : (*seen)["rewards_tapped"]) + 1);
      return false;
    }
    for (const char* card : {"UITrophyStart", "UIActFlyStart", "UIBrelmPlantStart"})
      if (On(card)) {
        if (!Tap(Panel(card), "StartBtn")) Tap(Panel(card), "CloseBtn");
        return false;
      }
    if (On("UIBrelmPlant")) {
      GameObject* p = Panel("UIBrelmPlant");
      if (!Tap(p, "Box2") && !Tap(p, "Box3")) Tap(p, "CloseBtn");
      Tap(p, "CloseBtn");
      return false;
    }
    // A start card's play button on a running event opens the next level's goal panel.
    for (const char* screen : {"UITrophy", "UIActFly", "UILevelTarget"})
      if (On(screen)) {
        Tap(Panel(screen), "CloseBtn");
        return false;
      }
    if (!On("UIMainControl")) {
      (*seen)["odd_top"] += UIMananger::Instance().GetPeekUIPanel() + ";";
      return false;
    }
    const char* buttons[] = {"TrophyBtn", "FlyBtn", "PlantBtn"};
    const char* b = buttons[*pass % 3];
    if (Shown(b)) Tap(Panel("UIMainControl"), b);
    ++*pass;
    return false;
  };
}

// Replies come late or go with a dropped connection, some after the service counted the claim:
// such a claim is then settled once the game reaches the service again, so the coins still move
// by exactly what the service granted.
TEST(RaceFlow, DroppedAndLateRepliesLeaveNoScreenStuckAndPayEveryClaimOnce) {
  if (!engine::Settings::Get().Has("app.id")) engine::Settings::Get().LoadDefaults();
  Clock()->shift = 0;
  Clock()->calm = 0;
  fakes::FakeBackend backend;
  SetUpService(backend);
  fakes::FakeBackend::Chaos chaos;
  chaos.drop_connection = 0.12;
  chaos.lose_reply = 0.08;
  chaos.max_delay = std::chrono::milliseconds(700);
  chaos.seed = 11;
  backend.SetChaos(chaos);
  ASSERT_TRUE(backend.Start());
  // The child says when to behave again; the service is the parent's.
  std::atomic<bool> stop{false};
  std::thread calm([&] {
    while (!stop && !Clock()->calm) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (Clock()->calm) backend.SetChaos({});
  });
  gametest::TempDir tmp("brelm_race_chaos");
  const fs::path& dir = tmp.path();

  double base = 0;
  RunGame(dir, backend.Endpoint(), [&base](FlowDriver* d) {
    TieClock(d, &base);
    auto& seen = d->seen;
    auto wins = std::make_shared<int>(0);
    return std::vector<Step>{
        {"home", [] { return Settled(); }},
        {"seed", [] { return SeedPlayer(); }},
        {"before", [&seen] {
           seen["uid"] = std::to_string(GameUserService::Instance().Uid());
           Record(seen, "start");
           return true;
         }},
        {"wins", [wins] {
           if (*wins >= 3) return true;
           ++*wins;
           WinLevel();
           return false;
         }},
        {"counted", After(60)},
        {"strip", [] {
           HomeActController::Instance().RefreshHomeBtn();
           return true;
         }},
        {"play while it runs", Sweep(3, &seen)},
        {"play on", Sweep(3, &seen)},
        {"and on", Sweep(3, &seen)},
        {"end", [] {
           Clock()->shift += kRunFor + 60;
           return true;
         }},
        {"claim after the end", Sweep(3, &seen)},
        {"claim on", Sweep(3, &seen)},
        {"and on after the end", Sweep(3, &seen)},
        {"last round", Sweep(3, &seen)},
        {"calm", [] {
           Clock()->calm = 1;
           return true;
         }},
        // With the service behaving, every screen comes back to the home screen or an end card.
        {"settle", [&seen] {
           if (LeaveScreens() || !Settled()) return false;
           seen["blocker"] = Panel("UINull") ? "1" : "0";
           seen["wait"] = Panel("UIWait") ? "1" : "0";
           return true;
         }},
        // Every reply still on its way (late ones from before the calm) is in and handled, and
        // every claim whose answer was lost is settled (its reward shown over the home screen).
        {"replies in", [] { return ZoltData::Instance().PendingCount() == 0; }},
        {"handled", After(120)},
        {"read", [&seen] {
           // A settled claim's reward, or an end card the strip brought up meanwhile.
           seen["read_top"] = UIMananger::Instance().GetPeekUIPanel();
           if (LeaveScreens()) return false;
           seen["read_waiting"] = std::to_string(ServerClaimSettle::Instance().Waiting()) + " over " +
                                  UIMananger::Instance().GetPeekUIPanel() + " pending " +
                                  std::to_string(ZoltData::Instance().PendingCount());
           if (!Settled() || ZoltData::Instance().PendingCount() != 0 || ServerClaimSettle::Instance().Waiting() != 0)
             return false;
           Record(seen, "end");
           return true;
         }},
    };
  }, [] {
    BeforeBoot();
    // A reply lost with its connection is given up after five seconds, not thirty.
    engine::Settings::Get().Set("backend.reply_timeout_seconds", 5);
  }, /*minutes=*/15);
  stop = true;
  calm.join();
  auto seen = ReadSeen(dir / "driver.txt");
  for (auto& [k, v] : seen) std::printf("%s %s\n", k.c_str(), v.c_str());
  std::printf("dropped %llu\n", static_cast<unsigned long long>(backend.DroppedConnections()));
  ASSERT_EQ(seen.count("stuck"), 0u) << "stuck at " << seen["stuck"] << " over " << seen["stuck_peek"];
  EXPECT_EQ(seen["blocker"], "0");
  EXPECT_EQ(seen["wait"], "0");
  EXPECT_GT(backend.DroppedConnections(), 0u) << "the run saw no dropped connection";
  ASSERT_EQ(seen.count("end_coin"), 1u) << "the run ended after step " << seen["done"] << ", over "
                                        << seen["read_top"] << ", " << seen["read_waiting"];

  // Every claim the service granted was paid exactly once: the coins the player gained are the
  // coins of the claims the service counted.
  const int64_t uid = std::stoll(seen["uid"]);
  auto& ev = backend.Events();
  const int cupRows[] = {1000, 800, 600, 400, 300, 250, 200, 150, 100, 80};
  int expected = ev.RacesWon(uid) * 300;
  if (ev.CupClaims(uid) == 1) {
    const int place = ev.CupPlace(uid);
    if (place >= 0 && place < 10) expected += cupRows[place];
  }
  const auto boxes = ev.PlantBoxes(uid);
  if (boxes.count(1)) expected += 300;
  if (boxes.count(2)) expected += 800;
  EXPECT_LE(ev.CupClaims(uid), 1);
  EXPECT_EQ(std::stoi(seen["end_coin"]) - std::stoi(seen["start_coin"]), expected)
      << "races won " << ev.RacesWon(uid) << ", cup claims " << ev.CupClaims(uid) << ", boxes " << boxes.size();
}

TEST(RaceFlow, TheRacesEndCardAsksTheServiceOnlyWhenTheAnswerCanHaveChanged) {
  if (!engine::Settings::Get().Has("app.id")) engine::Settings::Get().LoadDefaults();
  Clock()->shift = 0;
  Clock()->window = 0;
  fakes::FakeBackend backend;
  SetUpService(backend);
  // A player who never raced: the service has no race for them, so nothing is cached and every
  // judge of the strip asks again.
  backend.Events().SetStartingCounts(0, 0, 0);
  ASSERT_TRUE(backend.Start());
  // The requests of the minute the card stays open, counted by the parent's service.
  std::atomic<bool> stop{false};
  size_t at_open = 0, at_close = 0, rank_open = 0, rank_close = 0;
  std::thread count([&] {
    while (!stop && Clock()->window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    at_open = backend.Requests().size();
    rank_open = backend.CountOf("FlyingService.Rank");
    while (!stop && Clock()->window == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    at_close = backend.Requests().size();
    rank_close = backend.CountOf("FlyingService.Rank");
  });
  gametest::TempDir tmp("brelm_race_card");
  const fs::path& dir = tmp.path();
  double base = 0;
  RunGame(dir, backend.Endpoint(), [&base](FlowDriver* d) {
    TieClock(d, &base);
    auto& seen = d->seen;
    return std::vector<Step>{
        {"home", [] { return Settled(); }},
        {"seed", [] { return SeedPlayer(); }},
        {"end", [] {
           Clock()->shift += kRunFor + 60;
           return true;
         }},
        {"quiet", After(180)},
        {"cards away", [] {
           // Put away, unclaimed: only the race's card is watched here.
           for (const char* card : {"UITrophyStart", "UIActFlyStart", "UIBrelmPlantStart"})
             if (Panel(card)) UIMananger::Instance().HideByName(card);
           return Settled();
         }},
        {"open the ended card", [] {
           FlyController::Instance().OpenEndUI();
           return true;
         }},
        {"card up", [] { return On("UIActFlyStart") && !MaskUp(); }},
        {"count", [] {
           Clock()->window = 1;
           return true;
         }},
        // A minute, in quarters (a step may wait 20 s at most).
        {"15 s", After(15 * 60)},
        {"30 s", After(15 * 60)},
        {"45 s", After(15 * 60)},
        {"60 s", After(15 * 60)},
        {"stop counting", [&seen] {
           Clock()->window = 2;
           seen["still_open"] = On("UIActFlyStart") ? "1" : "0";
           return true;
         }},
        {"counted", After(30)},
    };
  }, BeforeBoot);
  stop = true;
  count.join();
  auto seen = ReadSeen(dir / "driver.txt");
  ASSERT_EQ(seen.count("stuck"), 0u) << "stuck at " << seen["stuck"];
  EXPECT_EQ(seen["still_open"], "1");
  std::printf("a minute of the ended race card: %zu requests, %zu of them FlyingService.Rank\n",
              at_close - at_open, rank_close - rank_open);
  // Once when the end is seen, then at most every ten seconds: seven judges of the strip.
  EXPECT_LE(rank_close - rank_open, 7u);
}

}  // namespace
}  // namespace brelm
