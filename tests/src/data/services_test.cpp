// The rules of each record service, with the edge cases that matter.
#include <gtest/gtest.h>

#include <map>

#include "data_fixture.h"

namespace brelm::testing {
namespace {

using engine::LogLevel;
using engine::ScopedLogCapture;

class ServiceTest : public DataTest {};

// ---- profile ----

TEST_F(ServiceTest, FirstProfileIsStoredPushedAndAnswersNull) {
  ZoltData::Instance().uid = 4242;
  ScopedLogCapture log;
  bool called = false;
  const GameUser* got = reinterpret_cast<const GameUser*>(1);
  GameUserService::Instance().GetCurUser("China", "cn", "Ann", [&](const GameUser* u) {
    called = true;
    got = u;
  });
  EXPECT_TRUE(called);
  EXPECT_EQ(got, nullptr);
  auto json = StoredJson("GameUser_");
  ASSERT_TRUE(json);
  EXPECT_NE(json->find(R"("uid":4242,"Name":"Ann","Coin":200,"Energy":5)"), std::string::npos);
  EXPECT_NE(json->find(R"("FreeEnergyTime":"2024-03-01 12:10:00")"), std::string::npos);
  EXPECT_EQ(log.Count("服务器未链接成功"), 1u);  // the push was attempted
}

TEST_F(ServiceTest, StoredProfileIsCompletedAndPushedOnlyWhenItLacksSomething) {
  const struct {
    const char* name;
    std::string json;
    const char* want_name;
    bool pushed;
  } cases[] = {
      {"Player name", R"({"Name":"Player","EnglishName":"DE","CityIcon":"de","uid":5})", "Ann",
       true},
      {"no region", R"({"Name":"Bo","EnglishName":"","CityIcon":"de","uid":5})", "Bo", true},
      {"complete", R"({"Name":"Bo","EnglishName":"DE","CityIcon":"de","uid":5})", "Bo", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    StoreJson("GameUser_", c.json);
    ScopedLogCapture log;
    const GameUser* got = nullptr;
    GameUserService::Instance().GetCurUser("China", "cn", "Ann",
                                           [&](const GameUser* u) { got = u; });
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Name, c.want_name);
    EXPECT_EQ(log.Count("服务器未链接成功"), c.pushed ? 1u : 0u);
  }
}

TEST_F(ServiceTest, ProfilePropertiesBeforeLoading) {
  auto& user = GameUserService::Instance();
  ZoltData::Instance().uid = 77;
  EXPECT_EQ(user.CityIcon(), "#");
  EXPECT_EQ(user.Lv(), 1);
  EXPECT_EQ(user.Coin(), 0);
  EXPECT_EQ(user.EnergyTime(), 0);
  EXPECT_EQ(user.Uid(), 77);
  user.SetLvWin(3);  // does nothing, writes nothing
  EXPECT_EQ(user.LvWin(), 0);
  EXPECT_FALSE(engine::Prefs::HasKey("GameUser_"));
}

TEST_F(ServiceTest, CoinAndStarSpendsBeyondTheBalanceAreRefused) {
  LoadAllRecords();
  auto& user = GameUserService::Instance();
  std::vector<int> coin_events, star_events;
  user.OnCoinChange.Add([&](int v) { coin_events.push_back(v); });
  user.OnStarChange.Add([&](int v) { star_events.push_back(v); });
  ScopedLogCapture log;
  user.AddCoin(-300, "buy");
  EXPECT_EQ(user.Coin(), 200);
  EXPECT_EQ(log.Count("金币数为负:-300", LogLevel::Error), 1u);
  EXPECT_EQ(coin_events, (std::vector<int>{200}));
  user.AddCoin(-200, "buy");
  EXPECT_EQ(user.Coin(), 0);
  user.AddStar(5, "win");
  user.AddStar(-6, "spend");
  EXPECT_EQ(user.Star(), 5);
  EXPECT_TRUE(star_events.empty());  // AddStar raises nothing
  user.OnStar();
  EXPECT_EQ(star_events, (std::vector<int>{5}));
  EXPECT_NE(StoredJson("GameUser_")->find(R"("Coin":0,"Energy":5,"Star":5)"), std::string::npos);
}

TEST_F(ServiceTest, EnergyChangesAreClampedToTheCap) {
  const struct {
    const char* name;
    int start, cap, change;
    bool free, dev;
    int want;
    int events;
  } cases[] = {
      {"+1 at the cap", 5, 5, +1, false, false, 5, 1},
      {"-1 above a lowered cap", 7, 5, -1, false, false, 5, 1},
      {"-3 from 2", 2, 5, -3, false, false, 0, 1},
      {"-1 while unlimited", 3, 5, -1, true, false, 3, 0},
      {"-1 in developer mode", 3, 5, -1, false, true, 3, 0},
      {"+1 while unlimited", 3, 5, +1, true, false, 4, 1},
      {"+2 with the pass cap", 7, 8, +2, false, false, 8, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    LoadAllRecords();
    auto& user = GameUserService::Instance();
    TimeUtil::MaxPhyNum = 8;
    user.SetEnergy(c.start, "");
    TimeUtil::MaxPhyNum = c.cap;
    TimeUtil::IsFreePhy = c.free;
    GlobalUtil::DEV_TEST = c.dev;
    int events = 0, last = -1;
    user.OnEnergyChange.Clear();
    user.OnEnergyChange.Add([&](int v) {
      ++events;
      last = v;
    });
    user.AddEnergy(c.change, "t");
    EXPECT_EQ(user.Energy(), c.want);
    EXPECT_EQ(events, c.events);
    if (events) {
      EXPECT_EQ(last, c.want);
    }
    user.OnEnergyChange.Clear();
  }
  GlobalUtil::DEV_TEST = false;
}

TEST_F(ServiceTest, LevelUpRaisesSavesAndReports) {
  LoadAllRecords();
  auto& user = GameUserService::Instance();
  std::vector<int> lv;
  user.OnLvChange.Add([&](int v) { lv.push_back(v); });
  TimeUtil::NowTime = kNow + 99;
  ScopedLogCapture log;
  user.AddLv();
  EXPECT_EQ(lv, (std::vector<int>{2}));
  EXPECT_EQ(TimeUtil::NextRefreshDataTime(), kNow + 99);
  EXPECT_EQ(log.Count("analytics event user_lv 2"), 1u);
  EXPECT_EQ(log.Count("analytics event user_level 2"), 1u);
  EXPECT_NE(StoredJson("GameUser_")->find(R"("Lv":2)"), std::string::npos);
  user.OnLvChange.Clear();
}

TEST_F(ServiceTest, TeamRequestsWhileDisconnectedAnswerAtOnce) {
  LoadAllRecords();
  auto& user = GameUserService::Instance();
  user.SetTeamId(9);
  int answers = 0;
  user.JoinTeam(12, [&](bool ok) {
    ++answers;
    EXPECT_FALSE(ok);
  });
  user.ExitTeam([&](bool ok) {
    ++answers;
    EXPECT_FALSE(ok);
  });
  user.Rank(
      [&](const std::vector<GameUser>& l) {
        ++answers;
        EXPECT_TRUE(l.empty());
      },
      "");
  EXPECT_EQ(answers, 3);
  EXPECT_EQ(user.TeamId(), 9);
}

// ---- inventory ----

TEST_F(ServiceTest, LegacyInventoryIsMigratedOnlyAfterItIsSafelyStored) {
  const std::string two_rows =
      R"({"PropsDatas":[{"PropsId":10002,"PropsNum":7},{"PropsId":10001,"PropsNum":1}]})";
  {
    SCOPED_TRACE("two rows");
    StoreJson("BagData_", two_rows);
    StoreJson("Props_", R"([{"PropsId":10003,"PropsNum":9}])");
    ScopedLogCapture log;
    std::vector<Props> got;
    BagService::Instance().Get([&](const std::vector<Props>& l) { got = l; });
    EXPECT_EQ(got, (std::vector<Props>{{10002, 7}, {10001, 1}}));
    EXPECT_FALSE(engine::Prefs::HasKey("BagData_"));
    EXPECT_EQ(StoredJson("Props_"),
              R"([{"PropsId":10002,"PropsNum":7},{"PropsId":10001,"PropsNum":1}])");
    EXPECT_EQ(log.Count("服务器未链接成功"), 1u);
  }
  {
    SCOPED_TRACE("no rows");
    ResetWorld();
    StoreJson("BagData_", R"({"PropsDatas":[]})");
    StoreJson("Props_", R"([{"PropsId":10003,"PropsNum":9}])");
    BagService::Instance().Get(nullptr);
    EXPECT_FALSE(engine::Prefs::HasKey("BagData_"));
    EXPECT_EQ(BagService::Instance().List(), (std::vector<Props>{{10003, 9}}));
  }
  {
    SCOPED_TRACE("unreadable legacy entry is kept");
    ResetWorld();
    engine::Prefs::SetString("BagData_", "garbage!");
    StoreJson("Props_", R"([{"PropsId":10003,"PropsNum":9}])");
    ScopedLogCapture log;
    BagService::Instance().Get(nullptr);
    EXPECT_EQ(log.Count("legacy inventory unreadable, key: BagData_", LogLevel::Error), 1u);
    EXPECT_EQ(engine::Prefs::GetString("BagData_"), "garbage!");
    EXPECT_EQ(BagService::Instance().List(), (std::vector<Props>{{10003, 9}}));
  }
}

TEST_F(ServiceTest, InventoryCountsAndSpends) {
  LoadAllRecords();
  auto& bag = BagService::Instance();
  std::vector<std::pair<int, int>> events;
  bag.OnPropsChange.Add([&](int id, int n) { events.emplace_back(id, n); });
  ScopedLogCapture log;

  EXPECT_EQ(bag.GetPropsNum(10005), 0);  // creates and saves a row
  EXPECT_EQ(log.Count("获取道具错误失败添加道具：10005", LogLevel::Warning), 1u);
  EXPECT_NE(StoredJson("Props_")->find(R"({"PropsId":10005,"PropsNum":0}])"), std::string::npos);

  const struct {
    int id, add, want;
    bool range_error, count_error;
  } cases[] = {
      {10001, -5, 3, false, true},   // spend beyond the stock: refused
      {10001, -3, 0, false, false},  // exactly the stock
      {10007, 1, 2, true, false},    // outside the booster range: logged, applied
      {10008, -2, 0, true, true},    // a new row from a spend starts at 0
      {10008, 4, 4, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.add));
    log.Clear();
    events.clear();
    bag.AddPropsNum(c.id, c.add);
    EXPECT_EQ(bag.GetPropsNum(c.id), c.want);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{c.id, c.want}}));
    EXPECT_EQ(log.Count("添加道具数 propsId:", LogLevel::Error), c.range_error ? 1u : 0u);
    EXPECT_EQ(log.Count("AddPropsNum:道具数错误：", LogLevel::Error), c.count_error ? 1u : 0u);
  }
  bag.OnPropsChange.Clear();
}

TEST_F(ServiceTest, DuplicateRowsReadAndAddToTheFirst) {
  StoreJson("Props_", R"([{"PropsId":10001,"PropsNum":2},{"PropsId":10001,"PropsNum":8}])");
  BagService::Instance().Get(nullptr);
  BagService::Instance().AddPropsNum(10001, 1);
  EXPECT_EQ(BagService::Instance().List(), (std::vector<Props>{{10001, 3}, {10001, 8}}));
}

// ---- level progress ----

TEST_F(ServiceTest, GradedResetKeepsCountersItDoesNotOwn) {
  LoadAllRecords();
  auto& rec = RecordService::Instance();
  rec.SetLevelFailOrExitNum(3);
  rec.SetGoldGiftTime(11);
  rec.SetGoldGift2Prob(0.5f);
  rec.SetKingGiftPopNum(4);
  rec.SetLevelGrade(7);
  rec.SetBeginGrade(6);
  rec.AddPlayLevel(12);
  rec.SetLevelFailConfig("{}");

  rec.SetIsOpenRandom(true);
  EXPECT_TRUE(rec.IsOpenRandom());
  EXPECT_EQ(rec.LevelFailOrExitNum(), 3);
  EXPECT_EQ(rec.LevelGrade(), 1);
  EXPECT_EQ(rec.BeginGrade(), 1);
  EXPECT_TRUE(rec.PlayLevel().empty());
  EXPECT_EQ(rec.LevelFailConfig(), "");
  EXPECT_GE(rec.LevelGradeLv(), 1);
  EXPECT_LE(rec.LevelGradeLv(), 40);

  rec.SetLevelGrade(3);
  rec.AddPlayLevel(5);
  rec.SetIsOpenRandom(false);  // only the flag
  EXPECT_EQ(rec.PlayLevel(), (std::vector<int32_t>{5}));
  rec.SetLevelGrade(3);  // same grade keeps the won levels
  EXPECT_EQ(rec.PlayLevel(), (std::vector<int32_t>{5}));
  rec.SetLevelGrade(4);
  EXPECT_TRUE(rec.PlayLevel().empty());

  rec.ResetDefault();
  EXPECT_EQ(rec.GoldGiftTime(), 11);
  EXPECT_FLOAT_EQ(rec.GoldGift2Prob(), 0.5f);
  EXPECT_EQ(rec.KingGiftPopNum(), 4);
  EXPECT_EQ(rec.LevelFailOrExitNum(), 3);
}

TEST_F(ServiceTest, RecordPropertiesBeforeLoadingAnswerTheClockForTimes) {
  TimeUtil::NowTime = 123456;
  auto& rec = RecordService::Instance();
  EXPECT_EQ(rec.GoldGiftTime(), 123456);
  EXPECT_EQ(rec.KingGiftTime(), 123456);
  EXPECT_EQ(rec.LevelGrade(), 0);
  ScopedLogCapture log;
  rec.AddPlayLevel(3);  // logged, nothing done
  EXPECT_EQ(log.Count("RecordService.AddPlayLevel", LogLevel::Error), 1u);
  EXPECT_FALSE(engine::Prefs::HasKey("RecordData_"));
}

// ---- feature flags ----

TEST_F(ServiceTest, TutorialStepReachesAnalyticsOnce) {
  LoadAllRecords();
  auto& act = ActivityService::Instance();
  ScopedLogCapture log;
  act.SetGuideID(3);
  act.SetGuideID(3);
  EXPECT_EQ(log.Count("analytics event user_guide 3"), 1u);
  EXPECT_EQ(log.Count("已经有SetGuideID:3", LogLevel::Warning), 1u);
  EXPECT_EQ(act.GuideID(), 3);
  act.SetIsGuideProps10003(true);
  act.Reset();  // memory only
  EXPECT_FALSE(act.IsGuideProps10003());
  EXPECT_NE(StoredJson("ActivityData_")->find(R"("IsGuideProps10003":true)"), std::string::npos);
}

TEST_F(ServiceTest, OlderActivityRecordReadsNewFlagsFalse) {
  StoreJson("ActivityData_", R"({"IsUnlockTeam":true,"GuideID":4})");
  ActivityService::Instance().Get(nullptr);
  EXPECT_TRUE(ActivityService::Instance().IsUnlockTeam());
  EXPECT_FALSE(ActivityService::Instance().IsGuideSaveKing());
  EXPECT_EQ(ActivityService::Instance().GuideID(), 4);
}

// ---- estate ----

TEST_F(ServiceTest, EstateListsAndAnalytics) {
  LoadAllRecords();
  auto& area = AreaService::Instance();
  area.ClearAreaNow();
  for (int v : {3, 5, 3}) area.AddAreaNow(v);
  area.RemoveAreaNow(3);
  EXPECT_EQ(area.AreaNow(), (std::vector<int32_t>{5, 3}));
  area.RemoveAreaNow(42);
  EXPECT_EQ(area.AreaNow(), (std::vector<int32_t>{5, 3}));

  ZoltAPI::CreateReceiver();
  ZoltAPI::debug = true;
  ScopedLogCapture log;
  area.SetAreaIndex(2);
  EXPECT_EQ(log.Count("analytics event user_scene_event 2"), 1u);
  EXPECT_EQ(log.Count(R"(==ZOLT-TRACK==UserSet===:{"scene":2,"scene_child":1})"), 1u);

  std::vector<AreaNameCnf> names(1);
  names[0].Key = 2;
  names[0].AreaName = "Garden";
  AreaService::SetAreaNameSource([&] { return &names; });
  area.AddAreaOld(4);
  EXPECT_EQ(log.Count(R"(analytics event user_scene_child_event "2_4")"), 1u);
  EXPECT_EQ(log.Count(R"(unlock_area-->>{"scene_name":"Garden","scene_child":"4"})"), 1u);
  EXPECT_NE(StoredJson("AreaData_")->find(R"("AreaOld":[4])"), std::string::npos);
  ZoltAPI::debug = false;
}

TEST_F(ServiceTest, EstateUnlockWithoutAreaNamesStillSavesFirst) {
  LoadAllRecords();
  ZoltAPI::CreateReceiver();
  ZoltAPI::debug = true;
  const struct {
    const char* name;
    bool loaded;
  } cases[] = {{"table not loaded", false}, {"no row for the area", true}};
  std::vector<AreaNameCnf> other(1);
  other[0].Key = 9;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AreaService::SetAreaNameSource([&, loaded = c.loaded]() -> const std::vector<AreaNameCnf>* {
      return loaded ? &other : nullptr;
    });
    ScopedLogCapture log;
    AreaService::Instance().AddAreaOld(6);
    EXPECT_EQ(log.Count("no area name for area 1", LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count(R"({"scene_name":"","scene_child":"6"})"), 1u);
  }
  EXPECT_EQ(AreaService::Instance().AreaOld(), (std::vector<int32_t>{6, 6}));
  ZoltAPI::debug = false;
}

// ---- season pass, collection, treasure ----

TEST_F(ServiceTest, PassFlagIsWrittenToBothRecords) {
  LoadAllRecords();
  PassService::Instance().SetIsActive(true);
  EXPECT_NE(StoredJson("PassportData_")->find(R"("IsActive":true)"), std::string::npos);
  EXPECT_NE(StoredJson("GameUser_")->find(R"("IsActivePass":true)"), std::string::npos);
  TimeUtil::NowTime = kNow + 500;
  PassService::Instance().AddIndexFree(2);
  PassService::Instance().ResetData();
  EXPECT_EQ(
      StoredJson("PassportData_"),
      R"({"NowTime":)" + std::to_string(kNow + 500) +
          R"(,"IntervalTime":-1,"TaskOnceNum":0,"TaskNum":1,"GetIndexFree":[],"receiveFree":"[]","GetIndexPay":[],"receivePay":"[]","IsActive":false})");
  EXPECT_NE(StoredJson("GameUser_")->find(R"("IsActivePass":false)"), std::string::npos);
}

TEST_F(ServiceTest, CollectionEventBeforeSaveAndResetScope) {
  LoadAllRecords();
  auto& col = CollectService::Instance();
  col.AddCollectNum(5);
  std::optional<std::string> stored_at_event;
  col.OnCollectNum.Add([&](int v) {
    EXPECT_EQ(v, 8);
    stored_at_event = StoredJson("CollectData_");
  });
  col.AddCollectNum(3);
  ASSERT_TRUE(stored_at_event);
  EXPECT_NE(stored_at_event->find(R"("CollectNum":5)"), std::string::npos);  // raised first
  col.OnCollectNum.Clear();

  col.AddCollectIcon(2001);
  col.SetNewAddIcon(2001);
  col.SetChangeIconLv(33);
  col.SetReLevelIcon({{1003, 2001}});
  col.AddGetIndex(1);
  col.SetStartTime(77);
  col.ResetStartData();
  EXPECT_EQ(col.StartTime(), -1);
  EXPECT_EQ(col.CollectNum(), 0);
  EXPECT_TRUE(col.GetIndex().empty());
  EXPECT_EQ(col.CollectIcon(), (std::vector<int32_t>{2001}));
  EXPECT_EQ(col.ChangeIconLv(), 33);
  EXPECT_EQ(col.ReLevelIconKey(), (std::vector<std::string>{"1003_2001"}));
  col.SetReLevelIcon({});
  EXPECT_TRUE(col.ReLevelIconKey().empty());
  EXPECT_NE(StoredJson("CollectData_")->find(R"("relevelIcon":"[]")"), std::string::npos);
}

TEST_F(ServiceTest, UnloadedEventRecordsAnswerTheirDefaults) {
  TimeUtil::NowTime = 999;
  EXPECT_EQ(CollectService::Instance().StartTime(), 0);
  EXPECT_EQ(TreasureService::Instance().StartTime(), 999);
  EXPECT_EQ(PassService::Instance().NowTime(), 999);
  EXPECT_EQ(PassService::Instance().TaskNum(), 1);
  EXPECT_EQ(AreaService::Instance().AreaNow(), (std::vector<int32_t>{1}));
  EXPECT_EQ(AreaService::Instance().AreaIndex(), 0);
  EXPECT_EQ(AchiService::Instance().DayTime(), 999);
  EXPECT_FALSE(AchiService::Instance().IsDayOnceTrack("x"));
  HomeGiftService::Instance().SetRookieIndex(3);  // nothing without a record
  EXPECT_EQ(HomeGiftService::Instance().RookieIndex(), 0);
  EXPECT_FALSE(engine::Prefs::HasKey("HomeGiftData_"));
}

// ---- settings and king levels ----

TEST_F(ServiceTest, SettingsAreWrittenAtOnce) {
  SetService::Instance().Get(nullptr);
  auto& set = SetService::Instance();
  set.SetSound(false);
  set.SetLanguageType(4);
  set.Unload();
  set.Get(nullptr);
  EXPECT_FALSE(set.Sound());
  EXPECT_TRUE(set.Music());
  EXPECT_EQ(set.LanguageType(), 4);
}

TEST_F(ServiceTest, KingLevelDailyRefresh) {
  LoadAllRecords();
  auto& king = SaveKingModel::Instance();
  king.SetToDayCount(0);
  king.ToDayRefresh();  // locked: nothing
  EXPECT_EQ(king.ToDayCount(), 0);

  ActivityService::Instance().SetIsUnlockSaveKing(true);
  std::map<int, int> grades;
  for (int i = 0; i < 300; ++i) {
    king.SetToDayCount(0);
    king.ToDayRefresh();
    ++grades[king.LevelGrade()];
    ASSERT_EQ(king.ToDayCount(), 3);
    ASSERT_GE(king.Level(), 1);
    ASSERT_LE(king.Level(), 40);
  }
  EXPECT_EQ(grades.size(), 3u);
  EXPECT_EQ(grades.count(9), 0u);
  EXPECT_GT(grades[6], 0);
  EXPECT_GT(grades[8], 0);
  auto json = StoredJson("SaveKingData_");
  EXPECT_EQ(*json, R"({"ToDayCount":3,"LevelGrade":)" + std::to_string(king.LevelGrade()) +
                       R"(,"Level":)" + std::to_string(king.Level()) + "}");
  king.ResetData();
  EXPECT_EQ(StoredJson("SaveKingData_"), R"({"ToDayCount":3,"LevelGrade":6,"Level":1})");
}

// ---- statistics ----

TEST_F(ServiceTest, StatisticsOnceOnlyAndAddingSetters) {
  LoadAllRecords();
  auto& achi = AchiService::Instance();
  ScopedLogCapture log;
  achi.SetRegistTime(kNow);
  achi.SetRegistTime(kNow + 5);
  EXPECT_EQ(achi.RegistTime(), kNow);
  EXPECT_EQ(log.Count("analytics event user_reg"), 1u);

  achi.SetRegistVersion("1.0");
  achi.SetRegistVersion("2.0");
  EXPECT_EQ(achi.RegistVersion(), "1.0");
  achi.SetSyncVersion("1.1");
  const std::string before = engine::Prefs::GetString("AchievementData_");
  achi.SetSyncVersion("1.1");
  EXPECT_EQ(engine::Prefs::GetString("AchievementData_"), before);

  achi.SetUserDayNum(4);
  achi.SetUserDayNum(1);
  EXPECT_EQ(achi.UserDayNum(), 5);
  achi.AddEveryEnterNum(2);
  achi.AddEveryEnterNum(3);
  EXPECT_EQ(achi.EveryEnterNum(), 5);
  achi.AddEveryEnterNum(0);
  EXPECT_EQ(achi.EveryEnterNum(), 0);

  achi.AddBuyIndexRecord(3);
  const std::string with_three = engine::Prefs::GetString("AchievementData_");
  achi.AddBuyIndexRecord(3);  // neither adds nor saves
  EXPECT_EQ(engine::Prefs::GetString("AchievementData_"), with_three);
  EXPECT_TRUE(achi.GetBuyIndex(3));
}

TEST_F(ServiceTest, PerDayCountsRepairTheirLastEntry) {
  LoadAllRecords();
  auto& achi = AchiService::Instance();
  // 2024-03-01 on the game clock.
  const struct {
    const char* name;
    std::vector<std::string> before;
    int add;
    std::string want_last;
  } cases[] = {
      {"empty list", {}, 1, "3/1/2024__1"},
      {"count 12", {"2/29/2024__12"}, 5, "2/29/2024__17"},
      {"no separator", {"junk"}, 1, "3/1/2024__1"},
      {"two separators", {"a__b__c"}, 2, "3/1/2024__2"},
      {"count not a number", {"2/29/2024__x"}, 3, "2/29/2024__3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreJson(
        "AchievementData_",
        engine::json::Dump(engine::json::Json{{"everyOnlineTime", JsonUtil::ToJson(c.before)}}));
    achi.Unload();
    achi.Get(nullptr);
    achi.AddEveryOnlineTime(c.add);
    auto json = engine::json::Parse(*StoredJson("AchievementData_"));
    EXPECT_EQ((*json)["EveryOnlineTime"].back(), c.want_last);
    EXPECT_EQ(achi.GetToDayOnlineTime(), std::stoi(c.want_last.substr(c.want_last.rfind('_') + 1)));
  }

  // The 101st entry drops the oldest at the next count update; the 201st unlock entry at once.
  for (int i = 0; i < 101; ++i) achi.AddEveryDayADNum("d" + std::to_string(i) + "__0");
  achi.AddEveryDayADNum();
  EXPECT_EQ(achi.GetEveryDayADNum(), 1);
  auto json = engine::json::Parse(*StoredJson("AchievementData_"));
  EXPECT_EQ((*json)["EveryDayADNum"].size(), 100u);
  EXPECT_EQ((*json)["EveryDayADNum"].front(), "d1__0");
  for (int i = 0; i < 201; ++i) achi.AddUnlockAreaRecord(1, i);
  EXPECT_EQ(achi.UnlockAreaRecord().size(), 200u);
  EXPECT_EQ(achi.UnlockAreaRecord().front(), "1_1");
}

TEST_F(ServiceTest, PerDayEventCounters) {
  LoadAllRecords();
  auto& achi = AchiService::Instance();
  achi.AddEveryTrackNum("user_event_continue", 1);
  achi.AddEveryTrackNum("user_event_continue", 1);
  EXPECT_EQ(achi.GetEveryTrackNum("user_event_continue"), 2);
  EXPECT_EQ(achi.GetEveryTrackNum("user_event_video_gold"), 0);
  achi.AddEveryTrackNum("user_event_continue", 0);  // a zero resets the count
  EXPECT_EQ(achi.GetEveryTrackNum("user_event_continue"), 0);
  achi.AddEveryTrackNum("user_event_continue", 4);
  achi.ClearEveryTrackNum();
  EXPECT_EQ(achi.GetEveryTrackNum("user_event_continue"), 0);
}

}  // namespace
}  // namespace brelm::testing
