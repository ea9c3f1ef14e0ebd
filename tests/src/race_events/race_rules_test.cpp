// The pure rules of the trophy cup, the flying race and plant growth: when each has ended, what
// its start card says, which rows and places pay, where a plane stands, which picture and box
// states the plant shows, and when the red dot is on.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "src/Script/UIScript/events/UIActFly.h"
#include "src/Script/UIScript/events/UIActFlyItem.h"
#include "src/Script/UIScript/events/UITrophy.h"
#include "src/app/DeviceClock.h"
#include "src/events/BrelmPlantController.h"
#include "src/events/EventTime.h"
#include "src/events/FlyController.h"
#include "src/events/TrophyController.h"
#include "tests/src/data/data_fixture.h"

namespace brelm::testing {
namespace {

// An entry `left` seconds before its end on the frozen clock; nullopt for "no entry".
std::optional<ActiveState> State(int64_t left, bool close = false) {
  // Type 1 is used even for the race and plant rules, because the tests hand the entry over
  // directly and look nothing up by type.
  ActiveState a;
  a.type = 1;
  a.close = close;
  a.endTime = DateTime::FromUnixToLocal(kNow + left);
  return a;
}
// The pointer leads into the optional. With a temporary, as in Ptr(State(100)), it is valid only
// until the end of that full expression, so don't store it.
const ActiveState* Ptr(const std::optional<ActiveState>& a) { return a ? &*a : nullptr; }

class RaceRules : public ::testing::Test {
 protected:
  void SetUp() override { ResetWorld(); }
};

TEST_F(RaceRules, WhenEachEventCountsAsOver) {
  // Zero seconds left already counts as over, for all three events. With no entry every column is
  // false, so "not running" must not be read as "over": the plant's Over() is not the negation of
  // its Running().
  struct {
    std::optional<ActiveState> state;
    bool cupEnded, flyRunning, plantRunning, plantOver;
  } cases[] = {
      {std::nullopt, false, false, false, false},
      {State(60), false, true, true, false},
      {State(0), true, false, false, true},
      {State(-30), true, false, false, true},
      // The cup never reads the close flag; the race and the plant do.
      {State(60, true), false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state ? std::to_string(EventTime::LeftSeconds(*c.state)) + (c.state->close ? " closed" : "") : "none");
    EXPECT_EQ(TrophyController::Ended(Ptr(c.state)), c.cupEnded);
    EXPECT_EQ(FlyController::Running(Ptr(c.state)), c.flyRunning);
    EXPECT_EQ(BrelmPlantController::Running(Ptr(c.state)), c.plantRunning);
    EXPECT_EQ(BrelmPlantController::Over(Ptr(c.state)), c.plantOver);
  }
}

// Differs from TrophyController::Ended(), which is false for a missing entry: the card has to say
// something, and without an entry it uses the ended texts.
TEST_F(RaceRules, TheCupsStartCardReadsEndedWithoutAStateOrAfterTheEnd) {
  auto running = TrophyController::StartPanelTexts(Ptr(State(100)));
  EXPECT_STREQ(running.describe, "通关收集奖杯以获得惊人奖励！");
  EXPECT_STREQ(running.button, "开始");
  for (auto s : {std::optional<ActiveState>{}, State(0)}) {
    auto t = TrophyController::StartPanelTexts(Ptr(s));
    EXPECT_STREQ(t.time, "结束");
    EXPECT_STREQ(t.describe, "活动已结束");
    EXPECT_STREQ(t.button, "结束");
  }
}

TEST_F(RaceRules, OnlyPlacesInsideTheTablePay) {
  std::vector<GeneralRewardCnf> table(10);
  for (int i = 0; i < 10; ++i) {
    PropsClass p;
    p.PropsId = 10000;
    // Place i pays 1000 - 100 * i coins, so each row is told apart by its amount: place 0 gives
    // 1000 and place 9 gives 100.
    p.PropsNum = 1000 - 100 * i;
    table[i].PropsClass = std::vector<PropsClass>{p};
  }
  table[4].PropsClass.reset();  // a row without items pays nothing, rather than crashing
  // Places count from zero, so 9 is the last row and 10 the first outside. Negative places and the
  // emptied row 4 must also give a null pointer, which callers have to check before reading items.
  struct {
    int place;
    int coins;  // -1: nothing
  } cases[] = {{0, 1000}, {9, 100}, {10, -1}, {11, -1}, {-1, -1}, {4, -1}};
  for (const auto& c : cases) {
    const auto* items = TrophyController::PlaceItems(table, c.place);
    if (c.coins < 0) {
      EXPECT_EQ(items, nullptr) << c.place;
    } else {
      ASSERT_NE(items, nullptr) << c.place;
      EXPECT_EQ(items->front().PropsNum, c.coins);
    }
  }
}

TEST_F(RaceRules, ALongRankingShowsItsHeadAndTheOwnRow) {
  std::vector<BrelmCup> list(5000);
  // Row i gets id 100 + i, so an id tells its index: the player 100 + 4321 stands at index 4321.
  for (size_t i = 0; i < list.size(); ++i) list[i].id = 100 + static_cast<int64_t>(i);
  // The limit of 100 covers the head only. The player's own row comes on top of it, which makes
  // 101 rows. The result holds indexes into the list, not ids.
  auto rows = UITrophy::ShownRows(list, 100 + 4321, 100);
  ASSERT_EQ(rows.size(), 101u);
  EXPECT_EQ(rows.front(), 0u);
  EXPECT_EQ(rows[99], 99u);
  EXPECT_EQ(rows.back(), 4321u) << "the player finds their own place";
  // Index 7 is already within the head, so the own row is not added twice and the count stays at
  // 100.
  EXPECT_EQ(UITrophy::ShownRows(list, 100 + 7, 100).size(), 100u);
  // A list shorter than the limit comes back whole and in order, and an empty one gives no rows.
  std::vector<BrelmCup> three(3);
  EXPECT_EQ(UITrophy::ShownRows(three, 1, 100), (std::vector<size_t>{0, 1, 2}));
  EXPECT_TRUE(UITrophy::ShownRows({}, 1, 100).empty());
}

TEST_F(RaceRules, PlanesClimbSevenStepsAtMostAndShowTheMarkerFromSeven) {
  // The expected value agrees with (1739 - 600 - 89) / 15 = 1050 / 15 = 70.
  const float step = UIActFly::StepHeight(1739, 600, 89, 15);
  EXPECT_FLOAT_EQ(step, 70);
  // The height is 89 plus 70 for each step, with the steps held between 0 and 7. So 6 gives 89 +
  // 420 = 509, 7 gives 579, and 10 or 15 stay at 579, where the marker takes over. A negative
  // count rests at 89.
  struct {
    int num;
    float y;
    bool marker;
  } cases[] = {{-3, 89, false}, {0, 89, false}, {1, 159, false}, {6, 509, false},
               {7, 579, true},  {10, 579, true}, {15, 579, true}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(UIActFlyItem::PlaneY(c.num, 89, step), c.y) << c.num;
    EXPECT_EQ(UIActFlyItem::ShowMarker(c.num), c.marker) << c.num;
  }
}

Flying Racer(int64_t who, int num, bool end = false) {
  Flying f;
  f.otherId = who;
  f.num = num;
  f.end = end;
  return f;
}

TEST_F(RaceRules, TheRacePanelClaimsWhenTheRaceOrTheEventIsOver) {
  const std::vector<Flying> open = {Racer(1, 3), Racer(2, 9), Racer(3, 0), Racer(4, 1), Racer(5, 2)};
  // Same planes and counts as the open race; only the end flag of the first entry differs, the one
  // the table treats as the player's own.
  std::vector<Flying> over = open;
  over[0].end = true;
  // An empty race never claims, even with the event ten seconds past its end. A missing schedule
  // entry does not count as an end either: then only the race's own end flag decides.
  struct {
    const char* what;
    std::vector<Flying> race;
    std::optional<ActiveState> state;
    bool claim;
  } cases[] = {
      {"no race (not connected)", {}, State(-10), false},
      {"running, race on", open, State(500), false},
      {"running, own race over", over, State(500), true},
      {"no schedule entry, race on", open, std::nullopt, false},
      {"no schedule entry, race over", over, std::nullopt, true},
      {"event ended", open, State(0), true},
      {"event closed", open, State(500, true), true},
  };
  for (const auto& c : cases) EXPECT_EQ(FlyController::ShouldClaim(c.race, Ptr(c.state)), c.claim) << c.what;
}

// The win is a threshold, not a maximum. With 15 to win, 14 falls short and racer 2 with 15 beats
// racer 3 with 16 because it comes earlier in the list. A tie goes to the earlier entry too, and
// nobody at the threshold gives a null pointer.
TEST_F(RaceRules, TheWinnerIsTheFirstAtTheWinInTheServersOrder) {
  EXPECT_EQ(FlyController::Winner({Racer(1, 3), Racer(2, 9)}, 15), nullptr);
  const std::vector<Flying> race = {Racer(1, 14), Racer(2, 15), Racer(3, 16)};
  ASSERT_NE(FlyController::Winner(race, 15), nullptr);
  EXPECT_EQ(FlyController::Winner(race, 15)->otherId, 2);
  const std::vector<Flying> own = {Racer(1, 15), Racer(2, 15)};
  EXPECT_EQ(FlyController::Winner(own, 15)->otherId, 1);
}

// Each refusal breaks one condition: four planes that have all moved, then five that all stand at
// 0. A single step by one of five is enough.
TEST_F(RaceRules, TheRacesEndPopUpWantsFivePlanesAndOneThatMoved) {
  EXPECT_FALSE(FlyController::EndWorthShowing({Racer(1, 3), Racer(2, 1), Racer(3, 1), Racer(4, 1)}));
  EXPECT_FALSE(FlyController::EndWorthShowing({Racer(1, 0), Racer(2, 0), Racer(3, 0), Racer(4, 0), Racer(5, 0)}));
  EXPECT_TRUE(FlyController::EndWorthShowing({Racer(1, 0), Racer(2, 0), Racer(3, 1), Racer(4, 0), Racer(5, 0)}));
}

TEST_F(RaceRules, ThePlantsPicturesAndBoxes) {
  // Rows sit on the edges: 199 is still the first picture with all boxes locked, while 200 brings
  // picture 1 and opens box 0, and 500 brings picture 2 and opens box 1. Box 2 is locked at 500
  // and open at 1000, without a further picture.
  struct {
    int water;
    std::vector<int32_t> got;
    int picture;
    BrelmPlantController::BoxState boxes[3];
  } cases[] = {
      {0, {}, 0, {BrelmPlantController::Locked, BrelmPlantController::Locked, BrelmPlantController::Locked}},
      {199, {}, 0, {BrelmPlantController::Locked, BrelmPlantController::Locked, BrelmPlantController::Locked}},
      {200, {}, 1, {BrelmPlantController::Open, BrelmPlantController::Locked, BrelmPlantController::Locked}},
      {499, {0}, 1, {BrelmPlantController::Claimed, BrelmPlantController::Locked, BrelmPlantController::Locked}},
      {500, {}, 2, {BrelmPlantController::Open, BrelmPlantController::Open, BrelmPlantController::Locked}},
      {1000, {}, 2, {BrelmPlantController::Open, BrelmPlantController::Open, BrelmPlantController::Open}},
      {1200, {0, 1}, 2, {BrelmPlantController::Claimed, BrelmPlantController::Claimed, BrelmPlantController::Open}},
  };
  for (const auto& c : cases) {
    BrelmPlant p;
    // TargetNum carries the water collected and GetBox the indexes of the boxes already taken. A
    // box listed there reads Claimed instead of Open.
    p.TargetNum = c.water;
    p.GetBox = c.got;
    EXPECT_EQ(BrelmPlantController::PictureIndex(c.water), c.picture) << c.water;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(BrelmPlantController::StateOf(&p, i), c.boxes[i]) << c.water << " box " << i;
  }
  // With no plant record every box is locked, so callers may pass null before the data has
  // arrived.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(BrelmPlantController::StateOf(nullptr, i), BrelmPlantController::Locked);
}

TEST_F(RaceRules, ThePlantsRedDotWantsAnOpenBoxWhileTheEventRuns) {
  // At 1200 water all three boxes are reached; with 0 and 1 taken, box 2 is the one left to claim.
  // The second record takes that one as well.
  BrelmPlant open;
  open.TargetNum = 1200;
  open.GetBox = {0, 1};
  BrelmPlant done = open;
  done.GetBox = {0, 1, 2};
  // The first row meets every condition and each later row breaks just one, so a failure names the
  // condition at fault. Level 20 itself is enough, 19 is not.
  struct {
    const char* what;
    const BrelmPlant* plant;
    std::optional<ActiveState> state;
    int lv;
    bool dot;
  } cases[] = {
      {"box 2 open, running", &open, State(100), 20, true},
      {"after the end", &open, State(0), 20, false},
      {"closed", &open, State(100, true), 20, false},
      {"no entry", &open, std::nullopt, 20, false},
      {"below level 20", &open, State(100), 19, false},
      {"all claimed", &done, State(100), 20, false},
      {"no record", nullptr, State(100), 20, false},
  };
  for (const auto& c : cases) EXPECT_EQ(BrelmPlantController::RedDot(c.plant, Ptr(c.state), c.lv), c.dot) << c.what;
}

}  // namespace
}  // namespace brelm::testing
