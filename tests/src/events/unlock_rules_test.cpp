// Which event buttons the home strip shows, when an event unlocks and which introduction opens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "src/data/service/ActivityService.h"
#include "src/home/HomeController.h"
#include "tests/src/events/events_fixture.h"

namespace brelm::testing {
namespace {

using Judge = void (HomeActController::*)(HomeActController::CheckCall);
using Getter = bool (ActivityService::*)() const;
using Setter = void (ActivityService::*)(bool);

// Ties an event's type number in the schedule to its judge and its stored flags through member
// pointers, so one test body can drive every event without a branch per event. A wrong pairing of
// getter and setter would make a row check another event's record.
struct Event {
  const char* name;
  int type;
  Judge judge;
  Getter unlocked, guided;
  Setter setUnlocked, setGuided;
  const char* getCmd;  // the command of the event's own record
};

const Event kTrophy{"trophy", 1, &HomeActController::JudgeTrophy, &ActivityService::IsUnlockCupAct,
                    &ActivityService::IsGuideCupAct, &ActivityService::SetIsUnlockCupAct,
                    &ActivityService::SetIsGuideCupAct, "BrelmCupService.Get"};
// The command scripted for this event is a ranking, so its rows answer with a list of racers where
// the other events answer with a single record.
const Event kFly{"fly", 2, &HomeActController::JudgeFly, &ActivityService::IsUnlockFlyAct,
                 &ActivityService::IsGuideFlyAct, &ActivityService::SetIsUnlockFlyAct,
                 &ActivityService::SetIsGuideFlyAct, "FlyingService.Rank"};
const Event kBadge{"badge", 3, &HomeActController::JudgeBadge, &ActivityService::IsUnlockBadgeAct,
                   &ActivityService::IsGuideBadgeAct, &ActivityService::SetIsUnlockBadgeAct,
                   &ActivityService::SetIsGuideBadgeAct, "BadgeService.Get"};
const Event kRoad{"road", 4, &HomeActController::JudgeRoadRace, &ActivityService::IsUnlockRoad,
                  &ActivityService::IsGuideRoad, &ActivityService::SetIsUnlockRoad,
                  &ActivityService::SetIsGuideRoad, "RoadRaceService.Get"};
const Event kPlant{"plant", 5, &HomeActController::JudgePlant,
                   &ActivityService::IsUnlockBrelmPlant, &ActivityService::IsGuideBrelmPlant,
                   &ActivityService::SetIsUnlockBrelmPlant, &ActivityService::SetIsGuideBrelmPlant,
                   "BrelmPlantService.Get"};

// A successful reply has code 0 and carries its data as JSON text, not as a Json value, hence the
// dump.
Reply Ok(const Json& data) { return Reply{0, "", data.dump()}; }

// Racers get the ids 1 to count, and the first withSteps of them have num 3, the rest 0. Racers(5,
// 1) therefore gives five racers of whom only id 1 has moved; Racers(4, 4) gives four who all
// have.
Json Racers(int count, int withSteps) {
  Json list = Json::array();
  for (int i = 0; i < count; ++i)
    list.push_back({{"id", i + 1}, {"otherId", i + 1}, {"num", i < withSteps ? 3 : 0}});
  return list;
}

// One row of the table. The fields down to preGuided set up the world before the judge is asked;
// those from shown on are what must hold afterwards. Rows fill the fields by position, so a new
// field has to go into every row at the same place.
struct Case {
  const char* what;
  const Event* ev;
  int lv;
  // With 0 the test never sets a team id.
  int64_t team;
  Json schedule;       // the whole schedule the service answers
  Reply own;           // the answer to the event's own record
  bool preUnlocked, preGuided;
  bool shown;          // the answer
  bool unlocked, guided;
  // The windows expected, in opening order, each with its argument. The road race rows expect 1
  // with a team and 0 without one.
  std::vector<Opened> opened;
};

// GoogleTest finds this through the namespace of Case and prints the row's text when a test fails;
// without it the parameter would show as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class UnlockTable : public EventsTest, public ::testing::WithParamInterface<Case> {};

// Each row goes through the same steps: script the server, connect, set the player and the stored
// flags, ask the judge once, then compare the answer, both flags, the opened windows and whether
// the record was pushed.
TEST_P(UnlockTable, AnswersStoresAndIntroducesOnce) {
  const Case& c = GetParam();
  // The schedule and the scripted record are in place before Connect, so a request sent while
  // connecting already gets this row's data.
  backend_->SetSchedule(c.schedule);
  Reply own = c.own;
  backend_->SetScript(c.ev->getCmd, [own](int64_t, const Json&) { return own; });
  Connect();
  SetLv(c.lv);
  if (c.team) GameUserService::Instance().SetTeamId(c.team);
  auto& act = ActivityService::Instance();
  (act.*c.ev->setUnlocked)(c.preUnlocked);
  (act.*c.ev->setGuided)(c.preGuided);
  // Counted after the flags are preset, so the checks below compare only against pushes counted
  // from here on.
  size_t pushesBefore = backend_->CountOf("ActivityService.SyncData");

  // An empty optional means the judge never called back. That is a failure of its own, different
  // from answering false, and the ASSERT below stops the test before the value is read.
  std::optional<bool> answer = Ask(c.ev->judge);

  ASSERT_TRUE(answer.has_value()) << c.what << ": no answer";
  EXPECT_EQ(*answer, c.shown) << c.what;
  EXPECT_EQ((act.*c.ev->unlocked)(), c.unlocked) << c.what;
  EXPECT_EQ((act.*c.ev->guided)(), c.guided) << c.what;
  // The whole list is compared, so an extra window or a different order fails as well as a missing
  // one.
  EXPECT_EQ(opened_, c.opened) << c.what;
  // A push is due exactly when a flag has to change. The road row unlocked without its
  // introduction goes from true/false to true/true, so it must push; an ended road that starts and
  // ends at true/true must not.
  bool stored = c.unlocked != c.preUnlocked || c.guided != c.preGuided;
  if (stored) {
    // The push reaches the server some time after the judge has answered, so it is waited for.
    EXPECT_TRUE(RunUntil([&] { return backend_->CountOf("ActivityService.SyncData") > pushesBefore; }))
        << c.what << ": the record was not pushed";
  } else {
    EXPECT_EQ(backend_->CountOf("ActivityService.SyncData"), pushesBefore) << c.what;
  }
}

const Reply kBadgeOpen = Ok(Json{{"id", 4242}, {"receive", false}});
const Reply kBadgeTaken = Ok(Json{{"id", 4242}, {"receive", true}});
// A non-zero code with no data: the judge still has to answer, with false, and leave both flags
// alone.
const Reply kError{500, "boom", ""};
// The claimed boxes travel as text inside the record: receive is the string "[0,1]", not a JSON
// array.
Reply Road(const char* claimed) { return Ok(Json{{"id", 4242}, {"num", 10}, {"receive", claimed}}); }
// The claimed boxes appear twice, as an array in GetBox and as text in box. Both come from the
// same vector so they cannot disagree: {0, 1, 2} gives [0,1,2] and "[0,1,2]".
Reply Plant(std::vector<int> boxes) {
  return Ok(Json{{"TargetNum", 300}, {"GetBox", boxes}, {"box", Json(boxes).dump()}});
}
// The schedule is a list even when it holds one entry.
Json One(const Json& e) { return Json::array({e}); }

// Many rows sit in pairs on either side of a limit. A road race unlocks for the first time with
// 121 s left but not with 120, while one already unlocked still shows, and introduces itself, at
// 60 s. After its end it shows only while a box is unclaimed: [0,1] shows, [0,1,2] hides. An ended
// fly race shows with five racers but not with four, and not if it was never unlocked. The last
// plant row shows the button although the unlocked flag stays false.
INSTANTIATE_TEST_SUITE_P(
    Events, UnlockTable,
    ::testing::Values(
        Case{"road, 121 s left, in a team", &kRoad, 34, 77, One(Entry(4, 121)), Road("[]"), false,
             false, true, true, true, {{"UIRoadRaceStart", 1}}},
        Case{"road, exactly 120 s left", &kRoad, 34, 77, One(Entry(4, 120)), Road("[]"), false,
             false, false, false, false, {}},
        Case{"road, no team", &kRoad, 34, 0, One(Entry(4, 3600)), Road("[]"), false, false, true,
             true, true, {{"UIRoadRaceStart", 0}}},
        Case{"road, level 33", &kRoad, 33, 77, One(Entry(4, 3600)), Road("[]"), false, false,
             false, false, false, {}},
        Case{"road ended, unlocked, 2 boxes claimed", &kRoad, 34, 77, One(Entry(4, -5)),
             Road("[0,1]"), true, true, true, true, true, {}},
        Case{"road ended, unlocked, all boxes claimed", &kRoad, 34, 77, One(Entry(4, -5)),
             Road("[0,1,2]"), true, true, false, true, true, {}},
        Case{"road unlocked without intro, last minute", &kRoad, 34, 77, One(Entry(4, 60)),
             Road("[]"), true, false, true, true, true, {{"UIRoadRaceStart", 1}}},
        Case{"badge, level 34", &kBadge, 34, 77, One(Entry(3, 3600)), kBadgeOpen, false, false,
             true, true, true, {{"UIActTeamDetails", -1}}},
        Case{"badge, level 33", &kBadge, 33, 77, One(Entry(3, 3600)), kBadgeOpen, false, false,
             false, false, false, {}},
        Case{"badge, claimed", &kBadge, 40, 77, One(Entry(3, 3600)), kBadgeTaken, true, true,
             false, true, true, {}},
        Case{"badge, error reply", &kBadge, 40, 77, One(Entry(3, 3600)), kError, false, false,
             false, false, false, {}},
        Case{"badge, not scheduled", &kBadge, 40, 77, One(Entry(4, 3600)), kBadgeOpen, false,
             false, false, false, false, {}},
        Case{"badge, closed", &kBadge, 40, 77, One(Entry(3, 3600, true)), kBadgeOpen, false,
             false, false, false, false, {}},
        Case{"trophy, level 26", &kTrophy, 26, 0, One(Entry(1, 3600)),
             Ok(Json{{"id", 4242}, {"receive", false}}), false, false, true, true, true,
             {{"UITrophy", -1}, {"UITrophyDetails", -1}}},
        Case{"trophy, level 25", &kTrophy, 25, 0, One(Entry(1, 3600)),
             Ok(Json{{"id", 4242}, {"receive", false}}), false, false, false, false, false, {}},
        Case{"trophy, claimed though scheduled", &kTrophy, 30, 0, One(Entry(1, 3600)),
             Ok(Json{{"id", 4242}, {"receive", true}}), true, true, false, true, true, {}},
        Case{"fly, running", &kFly, 26, 0, One(Entry(2, 3600)), Ok(Racers(1, 0)), false, false,
             true, true, true, {{"UIActFlyStart", -1}}},
        Case{"fly ended, 5 racers, one moved", &kFly, 30, 0, One(Entry(2, -1)), Ok(Racers(5, 1)),
             true, true, true, true, true, {}},
        Case{"fly ended, 4 racers", &kFly, 30, 0, One(Entry(2, -1)), Ok(Racers(4, 4)), true,
             true, false, true, true, {}},
        Case{"fly ended, never unlocked", &kFly, 30, 0, One(Entry(2, -1)), Ok(Racers(5, 5)),
             false, false, false, false, false, {}},
        Case{"plant, level 20", &kPlant, 20, 0, One(Entry(5, 3600)), Plant({}), false, false,
             true, true, true, {{"UIBrelmPlant", -1}}},
        Case{"plant, level 19", &kPlant, 19, 0, One(Entry(5, 3600)), Plant({}), false, false,
             false, false, false, {}},
        Case{"plant, all boxes claimed", &kPlant, 25, 0, One(Entry(5, 3600)), Plant({0, 1, 2}),
             false, false, false, false, false, {}},
        Case{"plant, intro seen earlier: unlocks nothing", &kPlant, 25, 0, One(Entry(5, 3600)),
             Plant({}), false, true, true, false, true, {}}),
    [](const ::testing::TestParamInfo<Case>& info) {
      // GoogleTest does not accept spaces or punctuation in a test name, so they become
      // underscores: "road, no team" turns into road__no_team. Names must also be unique, so two
      // rows may not differ in punctuation alone.
      std::string n;
      // isalnum is undefined for negative values, which a plain char may hold, hence the cast.
      for (const char* p = info.param.what; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return n;
    });

class UnlockRules : public EventsTest {
 protected:
  // A strip as the home screen chains it: badge, then road race; answers are recorded.
  void Subscribe() {
    // The road race is asked from inside the badge's answer, so one pass records exactly two
    // answers, the badge's first. The callbacks hold this fixture and may only run while it lives.
    HomeActController::Instance().AddRefreshHomeBtn([this] {
      auto& home = HomeActController::Instance();
      home.JudgeBadge([this](bool badge) {
        answers_.push_back(badge);
        HomeActController::Instance().JudgeRoadRace([this](bool road) { answers_.push_back(road); });
      });
    });
  }
  // Grows over all passes and is not cleared in between, so the tests wait for 2, 4 and then 6
  // entries.
  std::vector<bool> answers_;
};

// Both events qualify for their first unlock at level 34 in a team, so they compete for the single
// introduction a pass allows.
TEST_F(UnlockRules, TwoFirstUnlocksInOnePassGetOneIntroduction) {
  backend_->SetSchedule(Json::array({Entry(3, 3600), Entry(4, 3600)}));
  backend_->SetScript("BadgeService.Get", [](int64_t, const Json&) { return kBadgeOpen; });
  backend_->SetScript("RoadRaceService.Get", [](int64_t, const Json&) { return Road("[]"); });
  Connect();
  SetLv(34);
  GameUserService::Instance().SetTeamId(77);
  Subscribe();
  auto& act = ActivityService::Instance();

  HomeActController::Instance().RefreshHomeBtn();
  ASSERT_TRUE(RunUntil([&] { return answers_.size() == 2; }));
  EXPECT_EQ(answers_, (std::vector<bool>{true, true}));
  EXPECT_EQ(opened_, (std::vector<Opened>{{"UIActTeamDetails", -1}}));
  // The road race is unlocked at once, but its guided flag stays false because its window did not
  // open; that is what lets a later pass introduce it.
  EXPECT_TRUE(act.IsUnlockRoad());
  EXPECT_FALSE(act.IsGuideRoad());

  // The strip refreshing by itself (becoming visible) does not clear the pass's introduction.
  HomeActController::Instance().HomeRefreshBtn.front()();
  ASSERT_TRUE(RunUntil([&] { return answers_.size() == 4; }));
  // The road race still lacks its introduction here, yet a direct call of the subscriber opens
  // nothing.
  EXPECT_EQ(opened_.size(), 1u);

  // A full refresh starts a new pass. The badge is already guided, so the introduction now goes to
  // the road race, with 1 for a player in a team.
  HomeActController::Instance().RefreshHomeBtn();
  ASSERT_TRUE(RunUntil([&] { return answers_.size() == 6; }));
  EXPECT_EQ(opened_, (std::vector<Opened>{{"UIActTeamDetails", -1}, {"UIRoadRaceStart", 1}}));
  EXPECT_TRUE(act.IsGuideRoad());
}

TEST_F(UnlockRules, WithoutConnectionScheduledButtonsHideAndLevelGatesStillWork) {
  LoadRecords();  // never connected
  SetLv(40);
  // Each judge must still call back with false when there is no schedule; a silent one would stall
  // a strip that chains its questions.
  for (Judge j : {&HomeActController::JudgeBadge, &HomeActController::JudgeRoadRace,
                  &HomeActController::JudgeTrophy, &HomeActController::JudgeFly,
                  &HomeActController::JudgePlant}) {
    std::optional<bool> answer = Ask(j);
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(*answer);
  }
  EXPECT_TRUE(opened_.empty());
  auto* collect = engine::GameObject::Create("CollectBtn");
  auto* pass = engine::GameObject::Create("PassportBtn");
  auto* treasure = engine::GameObject::Create("TreasureBtn");
  // These three depend on the level and the local record, not on the schedule, and level 40 is
  // past all their gates.
  HomeActController::Instance().JudgeCollect(collect);
  HomeActController::Instance().JudgePassport(pass);
  HomeActController::Instance().JudgeTreasure(treasure);
  EXPECT_TRUE(collect->activeSelf());
  EXPECT_TRUE(pass->activeSelf());
  EXPECT_TRUE(treasure->activeSelf());
  // An empty schedule is not kept: connecting later lets the next refresh see the events.
  EXPECT_FALSE(ActiveStateService::Instance().IsLoaded());
}

// These judges take the button and switch it themselves instead of answering through a callback,
// so the result can be read right after the call.
struct LevelGate {
  const char* what;
  void (HomeActController::*judge)(engine::GameObject*);
  Getter unlocked;
  int lv;
  bool shown;
};

TEST_F(UnlockRules, LevelGatedButtonsFollowTheirLevels) {
  // Each button is tried one level below its gate and exactly on it: 4 and 5, 11 and 12, 14 and
  // 15.
  const LevelGate cases[] = {
      {"collect 4", &HomeActController::JudgeCollect, &ActivityService::IsUnlockCollect, 4, false},
      {"collect 5", &HomeActController::JudgeCollect, &ActivityService::IsUnlockCollect, 5, true},
      {"treasure 11", &HomeActController::JudgeTreasure, &ActivityService::IsUnlockTreasure, 11,
       false},
      {"treasure 12", &HomeActController::JudgeTreasure, &ActivityService::IsUnlockTreasure, 12,
       true},
      {"pass 14", &HomeActController::JudgePassport, &ActivityService::IsUnlockPassport, 14, false},
      {"pass 15", &HomeActController::JudgePassport, &ActivityService::IsUnlockPassport, 15, true},
  };
  for (const auto& c : cases) {
    // Level and unlock flags live in singletons, so every row starts from a reset world, with the
    // clock set before the records are loaded.
    ResetWorld();
    TimeUtil::NowTime = kNow;
    LoadRecords();
    SetLv(c.lv);
    auto* btn = engine::GameObject::Create("Btn");
    (HomeActController::Instance().*c.judge)(btn);
    EXPECT_EQ(btn->activeSelf(), c.shown) << c.what;
    EXPECT_EQ((ActivityService::Instance().*c.unlocked)(), c.shown) << c.what;
  }
  auto* king = engine::GameObject::Create("KingBtn");
  HomeActController::Instance().JudgeSaveKing(king);
  EXPECT_FALSE(king->activeSelf());
}

TEST_F(UnlockRules, FirstCollectionUnlockSetsTutorialStepOnceAndPushes) {
  Connect();
  SetLv(5);
  // Home callbacks are never removed, so the counter must outlive this test.
  auto calls = std::make_shared<int>(0);
  HomeController::Instance().SetHomeGuideCall([calls] { ++*calls; });
  // A reference, so the later checks read the current count and not the value at this point.
  const int& tutorial = *calls;
  auto& act = ActivityService::Instance();
  // No button is passed: the unlock, the tutorial step and the guide call must happen without one.
  HomeActController::Instance().JudgeCollect(nullptr);
  EXPECT_EQ(act.GuideID(), 120);
  EXPECT_EQ(tutorial, 1);
  EXPECT_TRUE(act.IsGuideCollect());
  EXPECT_TRUE(act.IsUnlockCollect());
  EXPECT_TRUE(RunUntil([&] { return backend_->CountOf("ActivityService.SyncData") > 0; }));

  // A player who saw the introduction before is only unlocked: no step, no tutorial.
  act.SetIsUnlockCollect(false);
  // Any value other than 120 would do; it makes an unwanted second write of the step visible.
  act.SetGuideID(7);
  HomeActController::Instance().JudgeCollect(nullptr);
  EXPECT_TRUE(act.IsUnlockCollect());
  EXPECT_EQ(act.GuideID(), 7);
  EXPECT_EQ(tutorial, 1);
}

// The rest lasts 172800 s, which is 48 hours: one second less still hides the button, the exact
// length shows it. Level 20 and the preset unlock flag keep the level gate out of the result.
TEST_F(UnlockRules, PassButtonHidesDuringTheRestUntilItsEnd) {
  LoadRecords();
  SetLv(20);
  ActivityService::Instance().SetIsUnlockPassport(true);
  auto* btn = engine::GameObject::Create("PassportBtn");
  struct {
    int64_t restedFor;
    bool shown;
  } cases[] = {{0, false}, {172799, false}, {172800, true}, {400000, true}};
  for (auto c : cases) {
    // The service stores the moment the rest began, so a rest of 172800 s is set as kNow - 172800.
    PassService::Instance().SetIntervalTime(kNow - c.restedFor);
    HomeActController::Instance().JudgePassport(btn);
    EXPECT_EQ(btn->activeSelf(), c.shown) << "rested " << c.restedFor << " s";
  }
  PassService::Instance().SetIntervalTime(-1);
  // The last case left the button active, so it is hidden first; only the judge can then make the
  // check below pass. With -1 as the interval time no rest holds it back.
  btn->SetActive(false);
  HomeActController::Instance().JudgePassport(btn);
  EXPECT_TRUE(btn->activeSelf());
}

TEST_F(UnlockRules, RefreshClearsTheIntroductionFlagAndRunsSubscribersInOrder) {
  std::vector<int> order;
  auto& home = HomeActController::Instance();
  home.AddRefreshHomeBtn([&] { order.push_back(1); });
  home.AddRefreshHomeBtn([&] { order.push_back(2); });
  // Set by hand, as no judge runs here, to stand for an introduction shown in an earlier pass.
  home.IsGuide = true;
  home.RefreshHomeBtn();
  EXPECT_FALSE(home.IsGuide);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace brelm::testing
