// What a level learns of the events and what a won level reports and credits.
#include <memory>
#include <vector>

#include "src/data/service/ActivityService.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/PassService.h"
#include "src/events/ActivityController.h"
#include "tests/src/events/events_fixture.h"

namespace brelm::testing {
namespace {

// Wraps a JSON body as a successful back-end answer: code 0, no message, and the body serialized
// to text, because a Reply carries its data as a string.
Reply Ok(const Json& data) { return Reply{0, "", data.dump()}; }

class LevelHooks : public EventsTest {
 protected:
  // A small collection table and key table, so the counts below are easy to follow.
  void SmallTables() {
    // The second number of each row is what that row takes, counted on from the row before, so the
    // targets change at totals of 10, 30 and 60.
    auto& collect = CollectController::Instance();
    collect.homeCollectCnfs = std::vector<HomeCollectCnf>{{1003, 10, 0, 10000, 50},
                                                          {1005, 20, 0, 10001, 1},
                                                          {1007, 30, 0, 10005, 300}};
    auto& pass = PassportController::Instance();
    pass.FreePassCnfs = std::vector<PassportCnf>(4);
    pass.PayPassCnfs = std::vector<PassportCnf>(4);
    // The first tier costs 3 keys and the later ones 5, so three wins at one key each are enough
    // to cross a tier.
    pass.PassKeyCnfs = std::vector<PassKeyCnf>{{3}, {5}, {5}, {5}};
  }

  // Call it after SmallTables: InitTargetID picks the target from the collection table, and with
  // nothing collected that is the first row, 1003.
  void Unlock() {
    auto& act = ActivityService::Instance();
    act.SetIsUnlockCollect(true);
    act.SetIsUnlockPassport(true);
    CollectController::Instance().InitTargetID();
  }

  // Returns each answer the callback delivered, not just the last, so a caller can check that it
  // ran exactly once. The list is held by a shared pointer that the callback copies, so an answer
  // arriving after this method returns still has somewhere to go.
  std::shared_ptr<std::vector<std::vector<int32_t>>> AskIds() {
    auto got = std::make_shared<std::vector<std::vector<int32_t>>>();
    ActivityController::Instance().GetActivityID(
        [got](const std::vector<int32_t>& ids) { got->push_back(ids); });
    RunUntil([got] { return !got->empty(); }, std::chrono::seconds(3));
    // A little extra time after the first answer, so that a wrong second call would land in the
    // list too.
    Advance(0.1);
    return got;
  }
};

TEST_F(LevelHooks, WonLevelReportsClearCountAndFeedsPassAndCollection) {
  Connect();
  SmallTables();
  Unlock();
  ASSERT_EQ(CollectController::Instance().TargetID, 1003);
  std::vector<int> events;
  auto token = CollectService::Instance().OnCollectNum.Add([&](int v) { events.push_back(v); });

  // Half the cleared triples, rounded down, become items: 9 gives 4, 1 gives 0 and 12 gives 6, for
  // running totals of 4, 4 and 10. Each win also gives one key whatever its size; the third key
  // fills the 3-key tier, so the key count returns to 0 and the open tiers go from 1 to 2.
  struct Win {
    int cleared;
    int items;      // collection count after this win
    int onceNum;    // keys towards the next tier
    int taskNum;    // open tiers
  } wins[] = {{9, 4, 1, 1}, {1, 4, 2, 1}, {12, 10, 0, 2}};
  for (const auto& w : wins) {
    // Set before the two calls below, which take no argument and find the win's size here.
    LevelFinishController::Instance().MatchClearNum = w.cleared;
    ActivityController::Instance().LevelEndAddData();
    ActivityController::Instance().AddLocalData();
    EXPECT_EQ(CollectService::Instance().CollectNum(), w.items) << w.cleared << " triples";
    EXPECT_EQ(PassService::Instance().TaskOnceNum(), w.onceNum) << w.cleared << " triples";
    EXPECT_EQ(PassService::Instance().TaskNum(), w.taskNum) << w.cleared << " triples";
  }
  // One triple still updates the count (by 0) and tells the listeners.
  EXPECT_EQ(events, (std::vector<int>{4, 4, 10}));
  // The listener writes to a local vector through a reference, so it has to be gone before the
  // test returns.
  CollectService::Instance().OnCollectNum.Remove(token);

  // Reports reach the back end some time after the calls return, so wait for all three before
  // reading them.
  ASSERT_TRUE(RunUntil([&] { return backend_->CountOf("LevelService.GameWin") == 3; }));
  std::vector<int64_t> sent;
  for (const auto& r : backend_->Requests())
    if (r.cmd == "LevelService.GameWin") sent.push_back(r.param.value("ClearNum", -1));
  // A report without ClearNum would show up here as -1. The order must be that of the wins.
  EXPECT_EQ(sent, (std::vector<int64_t>{9, 1, 12}));
  EXPECT_TRUE(RunUntil([&] { return backend_->Pushed(4242, "PassService.SyncData").has_value(); }));
}

TEST_F(LevelHooks, RestIntervalAddsNoKeyAndStaleTargetAddsNoItems) {
  LoadRecords();  // offline: nothing is reported, the local credit still happens
  SmallTables();
  Unlock();
  // A rest that began ten seconds ago: the pass is between seasons, so the win below earns no key,
  // while the collection still gets 9 / 2 = 4 items.
  PassService::Instance().SetIntervalTime(kNow - 10);
  LevelFinishController::Instance().MatchClearNum = 9;
  ActivityController::Instance().LevelEndAddData();
  ActivityController::Instance().AddLocalData();
  EXPECT_EQ(PassService::Instance().TaskOnceNum(), 0);
  EXPECT_EQ(CollectService::Instance().CollectNum(), 4);

  // The period rolled over to a count whose target is another face: the level's items are lost.
  CollectService::Instance().AddCollectNum(8);  // 12: the target is now 1005
  // Items count when their id equals the current target. With 12 collected the first row's 10 is
  // passed and the target is 1005, so five of 1003 change nothing and five of 1005 make 17.
  CollectController::Instance().AddCollectID(1003, 5);
  EXPECT_EQ(CollectService::Instance().CollectNum(), 12);
  CollectController::Instance().AddCollectID(1005, 5);
  EXPECT_EQ(CollectService::Instance().CollectNum(), 17);
}

struct IdCase {
  const char* what;
  int lv;
  bool collectUnlocked, roadUnlocked;
  Json schedule;
  std::vector<int> plantBoxes;
  const char* roadClaimed;
  std::vector<int32_t> ids;
};

// GoogleTest finds this overload by argument type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const IdCase& c, std::ostream* os) { *os << c.what; }

class ActivityIds : public LevelHooks, public ::testing::WithParamInterface<IdCase> {};

TEST_P(ActivityIds, ListsTheLevelsEventItems) {
  const IdCase& c = GetParam();
  backend_->SetSchedule(c.schedule);
  // Copied so that the script below owns its data and does not depend on the parameter's lifetime.
  std::vector<int> boxes = c.plantBoxes;
  backend_->SetScript("BrelmPlantService.Get", [boxes](int64_t, const Json&) {
    return Ok(Json{{"TargetNum", 10}, {"GetBox", boxes}, {"box", Json(boxes).dump()}});
  });
  std::string claimed = c.roadClaimed;
  backend_->SetScript("RoadRaceService.Get", [claimed](int64_t, const Json&) {
    return Ok(Json{{"id", 4242}, {"num", 1}, {"receive", claimed}});
  });
  // The schedule and both scripts are in place before connecting, so that whatever is asked from
  // here on gets this case's answers.
  Connect();
  SmallTables();
  SetLv(c.lv);
  ActivityService::Instance().SetIsUnlockCollect(c.collectUnlocked);
  ActivityService::Instance().SetIsUnlockRoad(c.roadUnlocked);
  CollectController::Instance().InitTargetID();

  auto got = AskIds();
  ASSERT_EQ(got->size(), 1u) << c.what << ": the callback must run exactly once";
  EXPECT_EQ(got->front(), c.ids) << c.what;
}

// Entry 5 is the plant, listed as 20000, and entry 4 the road race, listed as 20001; the
// collection adds its target face first. The cases sit on the edges: the plant counts from level
// 20 and the road from 34, the road also needs its unlock flag, and a closed entry, 0 seconds left
// or three claimed boxes removes the item.
INSTANTIATE_TEST_SUITE_P(
    Levels, ActivityIds,
    ::testing::Values(
        IdCase{"everything running", 34, true, true,
               Json::array({Entry(5, 600), Entry(4, 600)}), {}, "[]", {1003, 20000, 20001}},
        IdCase{"plant with 0 s left", 34, true, true, Json::array({Entry(5, 0)}), {}, "[]",
               {1003}},
        IdCase{"plant closed", 34, true, true, Json::array({Entry(5, 600, true)}), {}, "[]",
               {1003}},
        IdCase{"plant at level 20, never unlocked", 20, false, false, Json::array({Entry(5, 600)}),
               {0, 1}, "[]", {20000}},
        IdCase{"plant at level 19", 19, false, false, Json::array({Entry(5, 600)}), {}, "[]", {}},
        IdCase{"plant, all boxes claimed", 30, false, false, Json::array({Entry(5, 600)}),
               {0, 1, 2}, "[]", {}},
        IdCase{"road running but not unlocked", 40, false, false, Json::array({Entry(4, 600)}),
               {}, "[]", {}},
        IdCase{"road, all boxes claimed", 40, false, true, Json::array({Entry(4, 600)}), {},
               "[0,1,2]", {}},
        IdCase{"road at level 33", 33, false, true, Json::array({Entry(4, 600)}), {}, "[]", {}},
        IdCase{"collection locked, nothing scheduled", 40, false, true, Json::array(), {}, "[]",
               {}}),
    [](const ::testing::TestParamInfo<IdCase>& info) {
      // Test names may hold just letters, digits and underscores, so "plant with 0 s left" becomes
      // "plant_with_0_s_left". Two cases whose names differ in punctuation alone would collide.
      std::string n;
      for (const char* p = info.param.what; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return n;
    });

// Without a connection there is no schedule to list events from, so level 40 brings neither plant
// nor road. The callback must still run once rather than wait for an answer.
TEST_F(LevelHooks, OfflineListHoldsAtMostTheCollectionFace) {
  LoadRecords();
  SmallTables();
  SetLv(40);
  Unlock();
  auto got = AskIds();
  ASSERT_EQ(got->size(), 1u);
  EXPECT_EQ(got->front(), (std::vector<int32_t>{1003}));
}

}  // namespace
}  // namespace brelm::testing
