// The collection's target and milestones, the pass's keys and clock, the red dots and the end
// pop-ups as far as the home screen reaches into them.
#include <filesystem>
#include <memory>
#include <vector>

#include "src/app/UIMananger.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/PassService.h"
#include "src/events/BadgeController.h"
#include "src/events/BrelmPlantController.h"
#include "src/events/FlyController.h"
#include "src/events/RoadRaceController.h"
#include "src/events/TrophyController.h"
#include "tests/src/events/events_fixture.h"

namespace brelm::testing {
namespace {

// Drives the event controllers' singletons against planted tables, scripted replies or the real
// asset tables, and reads back their targets, records, red dots and requests. The controllers and
// record services outlive a test, so cases load the records before asking a controller anything
// and start records or caches over between rows of a table. Answers that arrive by callback go
// through Dot, which runs frames until one comes. A table planted before the call stands in for
// the asset load; a table left unset makes the controller load it over later frames.
Reply Ok(const Json& data) { return Reply{0, "", data.dump()}; }

// The numbers are the rows' own, not running sums: Table({10, 20, 30}) gives faces 1001, 1002 and
// 1003, with milestones at 10, 30 and 60.
std::vector<HomeCollectCnf> Table(std::vector<int> numbers) {
  std::vector<HomeCollectCnf> rows;
  int face = 1001;
  for (int n : numbers) rows.push_back({face++, n, 0, 10000, 10});
  return rows;
}

// The target is the first row whose own number is still above the count, or the last row when none
// is. The milestone uses the sums 10, 30, 60 instead and gives -1 once the last is reached. At 59
// both are 2 for different reasons: 59 has passed every single number, so the target stays on the
// last row, while 59 < 60 leaves milestone 2 open.
TEST(CollectRows, TargetComparesOwnNumberMilestoneComparesRunningSums) {
  struct {
    std::vector<int> numbers;
    int count, target, milestone;
  } cases[] = {
      {{10, 20, 30}, 25, 2, 1},   // target row 2 (25 < 30), milestone 1 (25 < 30 = 10 + 20)
      {{10, 20, 30}, 60, 2, -1},  // everything reached: last row, no milestone
      {{10, 20, 30}, 0, 0, 0},
      {{10, 20, 30}, 10, 1, 1},   // exactly at a threshold: reached
      {{10, 20, 30}, 59, 2, 2},
      {{}, 5, -1, -1},            // an empty table has no target
  };
  for (const auto& c : cases) {
    auto rows = Table(c.numbers);
    EXPECT_EQ(CollectController::TargetIndex(rows, c.count), c.target) << "count " << c.count;
    EXPECT_EQ(CollectController::MilestoneIndex(rows, c.count), c.milestone) << "count " << c.count;
  }
}

class EventRules : public EventsTest {
 protected:
  // The shared pointer is held by the callback too, so an answer arriving after the three seconds
  // still has a place to land. An empty optional means no answer came, which is different from
  // false; check it before dereferencing twice.
  std::shared_ptr<std::optional<bool>> Dot(const std::function<void(std::function<void(bool)>)>& ask) {
    auto got = std::make_shared<std::optional<bool>>();
    ask([got](bool v) { *got = v; });
    RunUntil([got] { return got->has_value(); }, std::chrono::seconds(3));
    return got;
  }
};

TEST_F(EventRules, CollectionTableFromTheAssetsGivesARealFaceTarget) {
  LoadRecords();
  SetLv(5);
  auto& collect = CollectController::Instance();
  collect.InitTargetID();
  EXPECT_EQ(collect.TargetID, 0) << "locked: no target";
  ActivityService::Instance().SetIsUnlockCollect(true);
  // The fixture cleared the table, so a value in it after this call can only come from the asset
  // load, which takes frames to finish.
  collect.InitTargetID();
  ASSERT_TRUE(RunUntil([&] { return collect.homeCollectCnfs.has_value(); }));
  ASSERT_FALSE(collect.homeCollectCnfs->empty());
  for (const auto& row : *collect.homeCollectCnfs) {
    // A count equal to a number has reached it, so a zero here would be passed before anything was
    // collected.
    EXPECT_GT(row.Number, 0);
    EXPECT_TRUE(std::filesystem::exists(std::string(BRELM_ASSET_ROOT) + "/Assets/UITexture/level/icon/" +
                                        std::to_string(row.ID) + ".png"))
        << "face " << row.ID << " has no sprite";
    EXPECT_TRUE(std::filesystem::exists(std::string(BRELM_ASSET_ROOT) + "/Assets/UITexture/level/icon/" +
                                        std::to_string(row.RewardID) + ".png"))
        << "reward " << row.RewardID << " has no icon";
  }
  // Nothing is collected yet and the numbers are above zero, so row 0 is the target. TargetID
  // holds the face's ID, not the row index.
  EXPECT_EQ(collect.TargetID, collect.homeCollectCnfs->front().ID);
}

TEST_F(EventRules, CollectionRedDotNeedsLevelFiveAndAnUnclaimedMilestone) {
  LoadRecords();
  CollectController::Instance().homeCollectCnfs = Table({10, 20, 30});
  CollectService::Instance().AddCollectNum(35);  // milestones 0 and 1 reached
  // With 35 collected the sums 10 and 30 are reached and 60 is not. Claiming 0 still leaves 1
  // open, claiming both leaves nothing, and level 4 hides the dot even with both unclaimed.
  struct {
    int lv;
    std::vector<int> claimed;
    bool dot;
  } cases[] = {{4, {}, false}, {5, {}, true}, {5, {0}, true}, {5, {0, 1}, false}};
  for (const auto& c : cases) {
    SetLv(c.lv);
    // Without starting over, the counts would add up to 70 or more and reach the third milestone
    // at 60, turning the last case's dot on.
    CollectService::Instance().ResetStartData();
    CollectService::Instance().AddCollectNum(35);
    for (int i : c.claimed) CollectService::Instance().AddGetIndex(i);
    auto got = Dot([](auto cb) { CollectController::Instance().JudgeRedDot(cb); });
    ASSERT_TRUE(got->has_value());
    EXPECT_EQ(**got, c.dot) << "level " << c.lv << ", " << c.claimed.size() << " claimed";
  }
}

TEST_F(EventRules, PassKeysStopRaisingTiersOneShortOfTheKeyRows) {
  LoadRecords();
  auto& pass = PassportController::Instance();
  // With the three tables in place a key is counted within the call, so the loop can read the
  // record straight away without running frames.
  pass.FreePassCnfs = std::vector<PassportCnf>(3);
  pass.PayPassCnfs = std::vector<PassportCnf>(3);
  // The first key fills row 0, which needs one, and raises TaskNum to 2. The second gives (2, 1);
  // the third fills the row, so TaskOnceNum falls back to 0 while TaskNum stays at its cap of 3 -
  // 1.
  pass.PassKeyCnfs = std::vector<PassKeyCnf>{{1}, {2}, {2}};
  auto& record = PassService::Instance();
  std::vector<std::pair<int, int>> seen;  // (TaskNum, TaskOnceNum) after each key
  for (int i = 0; i < 6; ++i) {
    pass.AddTaskNum();
    seen.emplace_back(record.TaskNum(), record.TaskOnceNum());
  }
  // TaskNum reaches 2 (= rows - 1) and then keeps refilling row 1.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}, {2, 0}, {2, 1}, {2, 0}, {2, 1}}));
}

TEST_F(EventRules, PassTablesFromTheAssetsLoadAndAKeyLands) {
  LoadRecords();
  // The tables are still unset, so this key has to wait for their load and must then count exactly
  // once. The 1 also relies on the first row needing more than one key, since a filled row goes
  // back to 0.
  PassportController::Instance().AddTaskNum();
  ASSERT_TRUE(RunUntil([] { return PassService::Instance().TaskOnceNum() == 1; }));
  auto& pass = PassportController::Instance();
  ASSERT_TRUE(pass.FreePassCnfs && pass.PayPassCnfs && pass.PassKeyCnfs);
  EXPECT_EQ(pass.FreePassCnfs->size(), pass.PayPassCnfs->size());
  // TaskNum is capped at rows - 1, so a single row would put the cap at 0, below the 1 that a
  // restarted season begins with.
  EXPECT_GE(pass.PassKeyCnfs->size(), 2u);
  for (const auto& k : *pass.PassKeyCnfs) EXPECT_GT(k.Key, 0);
}

TEST_F(EventRules, PassClockAndRedDot) {
  LoadRecords();
  auto& pass = PassportController::Instance();
  auto& record = PassService::Instance();
  pass.FreePassCnfs = std::vector<PassportCnf>(3);
  pass.PayPassCnfs = std::vector<PassportCnf>(3);
  pass.PassKeyCnfs = std::vector<PassKeyCnf>{{3}, {3}, {3}};

  // -1 marks a season that has not begun, which lets InitTime stamp the current second.
  record.SetNowTime(-1);
  pass.InitTime();
  EXPECT_EQ(record.NowTime(), kNow);
  // The clock moves so that a second stamp would show as kNow + 50 instead of passing unnoticed.
  TimeUtil::NowTime = kNow + 50;
  pass.InitTime();  // a running season keeps its start
  EXPECT_EQ(record.NowTime(), kNow);
  pass.ActiveIntervalTime();
  EXPECT_EQ(record.IntervalTime(), kNow + 50);

  SetLv(14);
  auto got = Dot([](auto cb) { PassportController::Instance().JudgeRedDot(cb); });
  EXPECT_EQ(*got, std::optional<bool>(false)) << "below level 15";
  SetLv(15);
  got = Dot([](auto cb) { PassportController::Instance().JudgeRedDot(cb); });
  EXPECT_EQ(*got, std::optional<bool>(true)) << "tier 0 unclaimed, even during the rest";
  record.AddIndexFree(0);
  got = Dot([](auto cb) { PassportController::Instance().JudgeRedDot(cb); });
  EXPECT_EQ(*got, std::optional<bool>(false)) << "only tier 0 open and claimed";
  // The earlier claim covered the free reward alone. Turning the premium on opens a second reward
  // on the same tier, so the dot returns.
  record.SetIsActive(true);
  got = Dot([](auto cb) { PassportController::Instance().JudgeRedDot(cb); });
  EXPECT_EQ(*got, std::optional<bool>(true)) << "premium of tier 0 unclaimed";

  // A new season ends the rest, goes back to tier count 1 and drops the premium, so it has to be
  // bought again.
  pass.ActiveNowTime();
  EXPECT_EQ(record.IntervalTime(), -1);
  EXPECT_EQ(record.TaskNum(), 1);
  EXPECT_FALSE(record.IsActive());
}

TEST_F(EventRules, EndPopUpsAskNothingUnlessTheHomeScreenIsOnTop) {
  Connect();
  // A precondition: with the home screen on top the controllers may ask, and the zero counts below
  // would say nothing about the gate.
  ASSERT_NE(UIMananger::Instance().GetPeekUIPanel(), "UIMainControl");
  BadgeController::Instance().JudgeIsPop();
  FlyController::Instance().JudgeIsPop();
  TrophyController::Instance().JudgeIsPop();
  RoadRaceController::Instance().JudgeIsPop();
  BrelmPlantController::Instance().JudgeIsPop();
  // Frames have to run before counting, or a request still waiting to go out would be missed.
  Advance(0.3);
  for (const char* cmd : {"BadgeService.Get", "FlyingService.Rank", "BrelmCupService.Get",
                          "RoadRaceService.Get", "BrelmPlantService.Get", "ActiveStateService.Query"})
    EXPECT_EQ(backend_->CountOf(cmd), 0u) << cmd;
}

TEST_F(EventRules, RoadAndPlantRedDots) {
  backend_->SetSchedule(Json::array({Entry(4, 600), Entry(5, 600)}));
  // The claimed boxes travel as a JSON list inside a string, here box 0. The id is the one Connect
  // signs in with by default.
  backend_->SetScript("RoadRaceService.Get", [](int64_t, const Json&) {
    return Ok(Json{{"id", 4242}, {"num", 100}, {"receive", "[0]"}});
  });
  int teamTotal = 0;
  // The total is captured by reference, so the loop below changes the next reply without setting
  // the script again.
  backend_->SetScript("RoadRaceService.Rank", [&teamTotal](int64_t, const Json&) {
    return Ok(Json::array({Json{{"id", 4242}, {"num", teamTotal}}}));
  });
  int water = 0;
  backend_->SetScript("BrelmPlantService.Get", [&water](int64_t, const Json&) {
    return Ok(Json{{"TargetNum", water}, {"GetBox", Json::array({0})}, {"box", "[0]"}});
  });
  Connect();
  SetLv(40);
  GameUserService::Instance().SetTeamId(77);

  struct {
    int total;
    bool dot;
  } road[] = {{260, false}, {500, true}};  // box 0 claimed, box 1 opens at 500
  for (auto c : road) {
    teamTotal = c.total;
    // A cached reply would answer with the previous row's total, so the cache goes before the
    // question.
    RoadRaceService::Instance().ClearCache();
    auto got = Dot([](auto cb) { RoadRaceController::Instance().JudgeRedDot(cb); });
    ASSERT_TRUE(got->has_value());
    EXPECT_EQ(**got, c.dot) << "team total " << c.total;
  }
  struct {
    int water;
    bool dot;
  } plant[] = {{499, false}, {500, true}};
  // 499 is one short of the next box, and 500 opens it. Box 0 is already claimed and cannot light
  // the dot in either case.
  for (auto c : plant) {
    water = c.water;
    BrelmPlantService::Instance().ClearCache();
    auto got = Dot([](auto cb) { BrelmPlantController::Instance().JudgeRedDot(cb); });
    ASSERT_TRUE(got->has_value());
    EXPECT_EQ(**got, c.dot) << "water " << c.water;
  }
  // Team id 0 means no team. The last total of 500 had the dot on, so the missing team alone turns
  // it off.
  GameUserService::Instance().SetTeamId(0);
  auto got = Dot([](auto cb) { RoadRaceController::Instance().JudgeRedDot(cb); });
  EXPECT_EQ(*got, std::optional<bool>(false)) << "no team, no road dot";
}

}  // namespace
}  // namespace brelm::testing
