// The home event strip and its countdown widgets on the virtual clock, with the back end's clock
// following the game's frames.
#include <atomic>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "src/Script/UIScript/events/CollectTimeShow.h"
#include "src/Script/UIScript/events/PassportTimeShow.h"
#include "src/Script/UIScript/events/TreasureTimeShow.h"
#include "src/Script/UIScript/events/TropyhTimeShow.h"
#include "src/Script/UIScript/events/UIHomeActControl.h"
#include "src/app/DeviceClock.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/PassService.h"
#include "src/data/service/TreasureService.h"
#include "src/events/TreasureController.h"
#include "tests/src/events/events_fixture.h"

namespace brelm::testing {
namespace {

// The device clock in milliseconds, at namespace scope so that the captureless override can read
// it, and atomic so that a read from another thread is well defined.
std::atomic<int64_t> g_ms{0};

// Notes every button the strip hides, in order.
class HideLog : public engine::Component {
 public:
  std::vector<std::string>* log = nullptr;
  void OnDisable() override {
    // The component exists before its log is assigned, so a hide in between must be harmless.
    if (log) log->push_back(gameObject()->name());
  }
};

// Shared ground for the strip tests: a device clock that moves with the frames, buttons that
// record when they are hidden, and bare text labels for the widgets.
class Strip : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    // The global outlives a test, so each one starts it again from the fixture's fixed moment.
    g_ms = kNow * 1000;
    DeviceClock::Override([] { return g_ms.load(); });
  }
  // Game time and the device clock together, frame by frame.
  void Run(double seconds) {
    // Adding a half rounds to the nearest frame, so a product that lands just below a whole number
    // does not lose one: 1.1 s is 66 frames.
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
      ++frames_;
      // Worked out from the total frame count, not by adding a step per frame: 1000 / 60 cut to 16
      // ms would make 60 frames last 960 ms, while 60 * 1000 / 60 is exactly 1000. The clock is
      // set before the frame runs, so the frame sees its own time.
      g_ms = kNow * 1000 + frames_ * 1000 / 60;
      Frame();
    }
  }
  engine::GameObject* Button(const char* name, engine::GameObject* parent) {
    auto* b = engine::GameObject::Create(name, parent);
    b->AddComponent<HideLog>()->log = &hidden_;
    return b;
  }
  static engine::Text* Label(engine::GameObject* parent) {
    return engine::GameObject::Create("Text", parent)->AddComponent<engine::Text>();
  }
  std::vector<std::string> hidden_;
  // Frames since the test began, carried over from one Run to the next so that the clock never
  // steps back.
  int64_t frames_ = 0;
};

TEST_F(Strip, DecidesInOrderAndTheArrivalChainRunsAfterTheLastScheduledButton) {
  LoadRecords();  // not connected: every scheduled judge answers false at once
  SetLv(1);
  auto* root = engine::GameObject::Create("Home");
  // The root stays inactive until each slot is filled, so the strip does not wake with empty
  // handles.
  root->SetActive(false);
  auto* strip = root->AddComponent<UIHomeActControl>();
  const char* names[] = {"CollectBtn", "PassportBtn", "TreasureBtn", "BadgeBtn", "RoadRaceBtn",
                         "TrophyBtn",  "FlyBtn",      "PlantBtn",    "ZhouBtn",  "HotSellBtn",
                         "NoviceBtn",  "KingBtn",     "NoAdBtn"};
  // Paired with the names above by index, so both lists must keep the same order and length.
  engine::Handle<engine::GameObject>* slots[] = {
      &strip->CollectBtn, &strip->PassportBtn, &strip->TreasureBtn, &strip->BadgeBtn,
      &strip->RoadRaceBtn, &strip->TrophyBtn,  &strip->FlyBtn,      &strip->PlantBtn,
      &strip->ZhouBtn,    &strip->HotSellBtn,  &strip->NoviceBtn,   &strip->KingBtn,
      &strip->NoAdBtn};
  for (size_t i = 0; i < std::size(names); ++i)
    *slots[i] = engine::Handle<engine::GameObject>(Button(names[i], root));
  root->SetActive(true);  // Awake installs the arrival chain; replace it to watch the order
  hidden_.clear();
  // A button that is already hidden would log nothing, so all are shown again and the log emptied
  // before the refresh under test.
  for (auto* s : slots) (*s)->SetActive(true);
  hidden_.clear();
  strip->ChainDone = [this] { hidden_.push_back("JudgePop"); };
  strip->RefreshBtn();
  Run(0.2);
  // The first eight buttons are decided one after another, then the chain's end runs, and the five
  // that need no schedule come after it. A judge that answered out of turn would change this
  // order.
  EXPECT_EQ(hidden_, (std::vector<std::string>{"CollectBtn", "PassportBtn", "TreasureBtn", "BadgeBtn",
                                               "RoadRaceBtn", "TrophyBtn", "FlyBtn", "PlantBtn",
                                               "JudgePop", "ZhouBtn", "HotSellBtn", "NoviceBtn",
                                               "KingBtn", "NoAdBtn"}));

  // The remove-ads button: level 9 no, level 10 yes, bought never.
  struct {
    int lv;
    bool bought, shown;
  } cases[] = {{9, false, false}, {10, false, true}, {10, true, false}, {40, true, false}};
  // The remove-ads button needs both conditions, level 10 or more and ads not yet bought, so a
  // purchase hides it at level 10 and at level 40 alike.
  for (const auto& c : cases) {
    SetLv(c.lv);
    GameUserService::Instance().UpdNoAd(c.bought);
    strip->RefreshBtn();
    EXPECT_EQ(strip->NoAdBtn->activeSelf(), c.shown) << "level " << c.lv << " bought " << c.bought;
    EXPECT_FALSE(strip->KingBtn->activeSelf());
  }
  // Every refresh runs its own chain to its own end.
  int ends = 0;
  strip->ChainDone = [&ends] { ++ends; };
  // This refresh goes through the controller and the next one straight to the strip. Both must
  // reach the end of their chain, so the second may not cancel the first.
  HomeActController::Instance().RefreshHomeBtn();
  strip->RefreshBtn();
  Run(0.2);
  EXPECT_EQ(ends, 2);
}

TEST_F(Strip, StaysDecidingWhileAChainWaitsForTheServer) {
  backend_->SetSchedule(Json::array({Entry(1, 3600), Entry(2, 3600), Entry(5, 3600)}));
  Connect();
  SetLv(30);
  auto* root = engine::GameObject::Create("Home");
  root->SetActive(false);
  auto* strip = root->AddComponent<UIHomeActControl>();
  root->SetActive(true);  // the enable's own chain
  EXPECT_TRUE(strip->Deciding()) << "the schedule's answer is still to come";
  // What the strip says at each chain's end, the arrival chain's moment.
  std::vector<bool> at_end;
  // Replaced after the enable's chain has started, yet that chain reports here as well: the
  // callback is looked up when a chain ends, not when it begins.
  strip->ChainDone = [&] { at_end.push_back(strip->Deciding()); };
  strip->RefreshBtn();
  ASSERT_TRUE(RunUntil([&] { return at_end.size() == 2; }));
  // Two chains are open, the enable's and the refresh's. When the first ends the other is still
  // running, so the strip says it is deciding; after the second nothing is left.
  EXPECT_EQ(at_end, (std::vector<bool>{true, false})) << "deciding until the last chain's end";
  // Half a second more shows that no third end follows.
  Run(0.5);
  EXPECT_EQ(at_end.size(), 2u);
  EXPECT_FALSE(strip->Deciding());
}

// Builds the countdown widget for schedule entry 1 and counts its end judgements in place of
// running the real one.
class ScheduleWidget : public Strip {
 protected:
  // The object is returned inactive, with its label and end judge already set, so the widget asks
  // for its schedule when the test shows it. The "--:--" text is a marker: as long as it stands,
  // the widget has written nothing.
  TropyhTimeShow* Make(engine::Text** text) {
    auto* obj = engine::GameObject::Create("TrophyBtn");
    obj->SetActive(false);
    auto* w = obj->AddComponent<TropyhTimeShow>();
    *text = Label(obj);
    (*text)->SetText("--:--");
    w->SetLabel(*text);
    w->EndJudge = [this] { ++judged_; };
    return w;
  }
  int judged_ = 0;
};

TEST_F(ScheduleWidget, CountsDownOnTheBackEndClockAndJudgesOnceAtZero) {
  backend_->SetSchedule(Json::array({Entry(1, 90)}));
  Connect();
  engine::Text* text = nullptr;
  TropyhTimeShow* w = Make(&text);
  w->gameObject()->SetActive(true);
  ASSERT_TRUE(RunUntil([&] { return text->text() != "--:--"; }));
  EXPECT_EQ(text->text(), "01:30");
  // The 90 seconds are followed in steps: 1 s leaves 01:29, 88 s more leave 00:01, and the next
  // 1.5 s cross zero.
  Run(1.0);
  EXPECT_EQ(text->text(), "01:29");
  Run(88.0);
  EXPECT_EQ(text->text(), "00:01");
  EXPECT_EQ(judged_, 0);
  Run(1.5);
  EXPECT_EQ(text->text(), "结束");
  EXPECT_EQ(judged_, 1);
  Run(5);
  EXPECT_EQ(judged_, 1) << "the end judge runs once";
  // Shown again: a fresh answer, already over, judges again once.
  w->gameObject()->SetActive(false);
  // Showing the widget again makes it ask afresh, so the once-only rule holds for each showing,
  // not for the widget's whole life.
  w->gameObject()->SetActive(true);
  Run(0.5);
  EXPECT_EQ(judged_, 2);
}

TEST_F(ScheduleWidget, ClosedEntryEndsAtOnceAndMissingEntryLeavesTheText) {
  backend_->SetSchedule(Json::array({Entry(1, 3600, true)}));
  Connect();
  engine::Text* text = nullptr;
  TropyhTimeShow* w = Make(&text);
  w->gameObject()->SetActive(true);
  ASSERT_TRUE(RunUntil([&] { return text->text() != "--:--"; }));
  // A closed entry shows the end text although an hour is left, and it does not run the end judge.
  EXPECT_EQ(text->text(), "结束");
  Run(3);
  EXPECT_EQ(judged_, 0);

  // A schedule without the event: nothing happens.
  ActiveStateService::Instance().Unload();
  // The held schedule was dropped just before, so the second widget is answered from this one,
  // which has no entry 1.
  backend_->SetSchedule(Json::array({Entry(2, 3600)}));
  engine::Text* other = nullptr;
  Make(&other)->gameObject()->SetActive(true);
  Run(2);
  EXPECT_EQ(other->text(), "--:--");
  // Both widgets share the counter, so this covers the closed one as well.
  EXPECT_EQ(judged_, 0);
}

// BarFor is called directly with a table and a count, without any widget. It takes the finished
// rows off the count and fills 890 * now / number, but never less than 50.
TEST(CollectBar, HeadValueFillAndPastTheLastMilestone) {
  std::vector<HomeCollectCnf> rows = {{1001, 10, 0, 10000, 50}, {1002, 20, 0, 10001, 1},
                                      {1003, 30, 0, 10005, 900}};
  struct {
    int count, row, now, number;
    float fill;
  } cases[] = {
      {15, 1, 5, 20, 222.5f},        // 890 x 5 / 20
      {0, 0, 0, 10, 50.0f},          // the least fill
      {10, 1, 0, 20, 50.0f},         // a threshold reached moves to the next row
      {59, 2, 29, 30, 890.0f * 29 / 30},
      {70, 2, 40, 30, 890.0f * 40 / 30},  // past the last: 40/30, wider than the bar
  };
  for (const auto& c : cases) {
    auto bar = CollectController::BarFor(rows, c.count);
    EXPECT_EQ(bar.row, c.row) << c.count;
    EXPECT_EQ(bar.now, c.now) << c.count;
    EXPECT_EQ(bar.number, c.number) << c.count;
    EXPECT_FLOAT_EQ(bar.fill, c.fill) << c.count;
  }
  // With no rows there is nothing to point at, and -1 says so; check it before using the row as an
  // index.
  EXPECT_EQ(CollectController::BarFor({}, 5).row, -1);
  // A broken row with Number 0 still draws the least fill instead of dividing by zero.
  EXPECT_FLOAT_EQ(CollectController::BarFor({{1001, 0, 0, 10000, 1}}, 0).fill, 50.0f);
}

TEST_F(Strip, CollectionWidgetUnlocksStartsAndRenewsThePeriod) {
  Connect();
  // Level 5 is the lowest at which the widget unlocks the collection by itself; the next test
  // covers level 4.
  SetLv(5);
  auto& service = CollectService::Instance();
  auto& collect = CollectController::Instance();
  auto* obj = engine::GameObject::Create("CollectBtn");
  obj->SetActive(false);
  auto* w = obj->AddComponent<CollectTimeShow>();
  auto* time = Label(obj);
  auto* pro = Label(obj);
  w->TimeText = engine::Handle<engine::Text>(time);
  w->ProText = engine::Handle<engine::Text>(pro);
  obj->SetActive(true);
  EXPECT_TRUE(ActivityService::Instance().IsUnlockCollect());
  EXPECT_EQ(service.StartTime(), TimeUtil::NowTime);
  // The table arrives some frames after the widget is shown, and the bar's numbers can be checked
  // from then on.
  ASSERT_TRUE(RunUntil([&] { return collect.homeCollectCnfs.has_value(); }));
  Run(0.1);
  const auto& rows = *collect.homeCollectCnfs;
  EXPECT_EQ(pro->text(), "0/" + std::to_string(rows[0].Number));
  // The period began a moment ago, so its whole length still shows.
  EXPECT_EQ(time->text(), "4d 0h");
  EXPECT_EQ(collect.NowCnfIndex, 0);

  // A count change redraws the bar through the change event.
  service.AddCollectNum(rows[0].Number + 1);
  // One more than the first row needs leaves 1 in the second. No frame runs in between, so the
  // redraw happens inside the count change itself.
  EXPECT_EQ(pro->text(), "1/" + std::to_string(rows[1].Number));
  EXPECT_EQ(collect.NowCnfIndex, 1);
  EXPECT_TRUE(collect.IsRefreshList);

  // One second past the period: "00:00", count and claims gone, a new period from now.
  service.AddGetIndex(0);
  service.SetStartTime(TimeUtil::NowTime - collect.PersistTime - 1);
  // Earlier changes may have been pushed already, so the check at the end compares with the number
  // at this point.
  size_t pushes = backend_->CountOf("CollectService.SyncData");
  Run(1.1);
  EXPECT_EQ(time->text(), "00:00");
  EXPECT_EQ(service.CollectNum(), 0);
  EXPECT_TRUE(service.GetIndex().empty());
  EXPECT_EQ(service.StartTime(), TimeUtil::NowTime);
  EXPECT_TRUE(RunUntil([&] { return backend_->CountOf("CollectService.SyncData") > pushes; }));
}

TEST_F(Strip, CollectionWidgetBelowLevelFiveHidesItself) {
  Connect();
  SetLv(4);
  auto* obj = engine::GameObject::Create("CollectBtn");
  obj->SetActive(false);
  obj->AddComponent<CollectTimeShow>();
  obj->SetActive(true);
  Run(0.1);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_FALSE(ActivityService::Instance().IsUnlockCollect());
  // A negative start time means that no period has begun, so a player who reaches level 5 later
  // gets a full one.
  EXPECT_LT(CollectService::Instance().StartTime(), 0);
}

// Walks the pass clock through its whole cycle by handing TickClock chosen times: locked, season,
// ended, rest and a new season. Each step relies on the records the one before it left.
TEST_F(Strip, SeasonClockStates) {
  using C = PassportController::Clock;
  Connect();
  auto& pass = PassService::Instance();
  auto& ctl = PassportController::Instance();
  const int64_t now = TimeUtil::NowTime;
  EXPECT_EQ(ctl.TickClock(now, true).state, C::Locked);
  ActivityService::Instance().SetIsUnlockPassport(true);

  // -1 stands for no season yet. The tick then starts one at the time it was given, with the full
  // length left.
  pass.SetNowTime(-1);
  auto t = ctl.TickClock(now, true);
  EXPECT_EQ(t.state, C::Season);
  EXPECT_EQ(t.left, ctl.PersistTime);
  EXPECT_EQ(pass.NowTime(), now);

  pass.SetIsActive(true);
  // Raised to the pass holder's limit so that the drop back to 5 at the season's end can be seen.
  TimeUtil::MaxPhyNum = PassportController::kActiveMaxPhy;
  EXPECT_EQ(ctl.TickClock(now + ctl.PersistTime - 1, false).left, 1);
  // The season covers its last second but not the moment PersistTime is reached: one second
  // earlier still has 1 left.
  EXPECT_EQ(ctl.TickClock(now + ctl.PersistTime, false).state, C::SeasonEnded);
  // The rest is stamped with the global clock, not with the time handed to TickClock, which is why
  // the test sets it again below.
  EXPECT_EQ(pass.IntervalTime(), TimeUtil::NowTime);
  EXPECT_EQ(TimeUtil::MaxPhyNum, 5);
  EXPECT_FALSE(pass.IsActive());
  EXPECT_FALSE(GameUserService::Instance().IsActivePass());

  pass.SetIntervalTime(now);
  EXPECT_EQ(ctl.TickClock(now + ctl.InveralTime - 1, false).state, C::Rest);
  // Old progress and a claimed reward, to show that the new season starts with one open tier, no
  // claims and no rest time.
  pass.SetTaskNum(7);
  pass.AddIndexFree(0);
  EXPECT_EQ(ctl.TickClock(now + ctl.InveralTime, false).state, C::NewSeason);
  EXPECT_EQ(pass.TaskNum(), 1);
  EXPECT_TRUE(pass.GetIndexFree().empty());
  EXPECT_LT(pass.IntervalTime(), 0);

  // A start from long ago (past what 32 bits hold in seconds of difference) ends the season.
  pass.SetNowTime(now - (int64_t{1} << 33));
  EXPECT_EQ(ctl.TickClock(now, false).state, C::SeasonEnded);
}

TEST_F(Strip, PassAndTreasureWidgetsShowTheirPeriods) {
  Connect();
  ActivityService::Instance().SetIsUnlockPassport(true);
  // One second into each period is enough to drop the top unit: fifteen days show as 14d 23h and
  // seven as 6d 23h.
  PassService::Instance().SetNowTime(TimeUtil::NowTime - 1);
  TreasureService::Instance().SetStartTime(TimeUtil::NowTime - 1);
  auto* a = engine::GameObject::Create("PassportBtn");
  a->SetActive(false);
  auto* pass = a->AddComponent<PassportTimeShow>();
  pass->TimeText = engine::Handle<engine::Text>(Label(a));
  auto* b = engine::GameObject::Create("TreasureBtn");
  b->SetActive(false);
  auto* treasure = b->AddComponent<TreasureTimeShow>();
  treasure->TimeText = engine::Handle<engine::Text>(Label(b));
  a->SetActive(true);
  b->SetActive(true);
  Run(0.1);
  EXPECT_EQ(pass->TimeText->text(), "14d 23h");
  EXPECT_EQ(treasure->TimeText->text(), "6d 23h");

  // The treasure period over: "00:00" and the chain from its first step again.
  TreasureService::Instance().SetGetIndex(4);
  // Exactly the full length ago, so nothing is left. The widget must show zero, put the claimed
  // step back to 0 and start again from now.
  TreasureService::Instance().SetStartTime(TimeUtil::NowTime - TreasureController::Instance().CountDown);
  Run(1.1);
  EXPECT_EQ(treasure->TimeText->text(), "00:00");
  EXPECT_EQ(TreasureService::Instance().GetIndex(), 0);
  EXPECT_EQ(TreasureService::Instance().StartTime(), TimeUtil::NowTime);

  // Locked pass: "结束" and the clock stops.
  ActivityService::Instance().SetIsUnlockPassport(false);
  a->SetActive(false);
  // Hiding and showing the widget makes it look at the unlock flag again.
  a->SetActive(true);
  Run(0.1);
  EXPECT_EQ(pass->TimeText->text(), "结束");
}

}  // namespace
}  // namespace brelm::testing
