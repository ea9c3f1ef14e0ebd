// Easing of a numbered level that keeps being lost: the schedule, both steps, the stored copy.
#include <gtest/gtest.h>

#include <set>

#include "difficulty_fixture.h"
#include "src/level/HardLvController.h"

namespace brelm::testing {
namespace {

using engine::ScopedLogCapture;

// The tests count this logged text as the sign of an attempted push: one for a fail or a win, none
// for a voluntary exit.
constexpr const char* kPushTried = "服务器未链接成功";

class EasingTest : public DifficultyTest {
 protected:
  void SetUp() override {
    // The base set-up loads the player records, so the level number can be set only after it.
    DifficultyTest::SetUp();
    GameUserService::Instance().SetLv(kLevel);
  }
  // Level information has to be cached under this number, because the easing steps look it up by
  // the player's current level.
  static constexpr int kLevel = 37;
};

// What each fail did: 0 nothing stored, 1 step 1, 2 step 2 (told apart by the developer text).
int StepSeen(const std::string& before, const std::string& after) {
  // The stored copy is compared before the text is looked at, so a mark left by an earlier step
  // cannot pass for a new one.
  if (before == after) return 0;
  // Step 2 appends to whatever text is already there, so a step 1 mark may stand beside its own;
  // looking for ":Remove" first settles such a mixed text as step 2.
  if (TestController::TestDebugText1.find(":Remove") != std::string::npos) return 2;
  if (TestController::TestDebugText1.find(":-") != std::string::npos) return 1;
  // The copy changed but the text names neither step. No expected value is -1, so the schedule
  // test fails on it.
  return -1;
}

TEST_F(EasingTest, FailCountsThatEase) {
  // Enough faces and triples that neither step ever runs dry within 36 fails.
  CacheInfo(kLevel, Info({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, kLevel));
  // Step 1 runs on each multiple of five, step 2 on the fail after 5, 15, 25 and 35. Four removals
  // take the twelve faces down to eight, still above the five at which step 2 refuses.
  const std::set<int> step1{5, 10, 15, 20, 25, 30, 35}, step2{6, 16, 26, 36};
  for (int n = 1; n <= 36; ++n) {
    SCOPED_TRACE("fail " + std::to_string(n));
    const std::string before = RecordService::Instance().LevelFailConfig();
    // A new capture for each fail keeps the counts below to the lines of that fail alone.
    ScopedLogCapture log;
    HardLvController::Instance().SetFail();
    EXPECT_EQ(RecordService::Instance().LevelFailOrExitNum(), n);
    const int want = step1.count(n) ? 1 : step2.count(n) ? 2 : 0;
    EXPECT_EQ(StepSeen(before, RecordService::Instance().LevelFailConfig()), want);
    // This line is logged for fails 1 to 4, before easing begins; from the fifth on it must be
    // absent.
    EXPECT_EQ(log.Count("正常失败次数为=====" + std::to_string(n)), n < 5 ? 1u : 0u);
    EXPECT_EQ(log.Count("正常 失败数:" + std::to_string(n)), 1u) << "the dump ends every fail";
    // Until the fifth fail nothing is stored, and reading the eased copy back would itself report
    // a failure.
    if (n >= 5) {
      EXPECT_EQ(Sum(Eased()), 9 * 12) << "the tile count stays";
    }
  }
}

TEST_F(EasingTest, StepOneCutsOneFaceToATripleAndGivesTheRestToAnother) {
  // Positions 1, 3 and 4 hold more than one triple and so can be cut; the other three can only
  // receive.
  const LevelInfoCnf plain = Info({1, 4, 1, 3, 2, 1}, kLevel);
  CacheInfo(kLevel, plain);
  std::set<std::pair<int, int>> moves;  // (cut position, receiving position)
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    // Without emptying the stored copy, the next seed would ease the result of the previous one
    // instead of the plain level.
    RecordService::Instance().SetLevelFailConfig("");
    TestController::TestDebugText1.clear();
    TestController::TestDebugText2.clear();
    GlobalUtil::Seed(seed);
    HardLvController::Instance().FailFun1();
    const LevelInfoCnf eased = Eased();
    ASSERT_EQ(eased.LevelTargetCnf.size(), plain.LevelTargetCnf.size());
    int cut = -1, got = -1;
    for (size_t i = 0; i < plain.LevelTargetCnf.size(); ++i) {
      const int was = plain.LevelTargetCnf[i].num, now = eased.LevelTargetCnf[i].num;
      EXPECT_EQ(eased.LevelTargetCnf[i].id, plain.LevelTargetCnf[i].id);
      if (now < was) {
        // A cut face keeps one triple and stays in the level, which is why the number of faces
        // does not change.
        EXPECT_EQ(now, 1);
        EXPECT_EQ(cut, -1) << "one face is cut";
        cut = static_cast<int>(i);
      } else if (now > was) {
        EXPECT_EQ(got, -1) << "one face receives";
        got = static_cast<int>(i);
      }
    }
    ASSERT_NE(cut, -1);
    ASSERT_NE(got, -1);
    // If position 1 (four triples) is cut and position 4 (two triples) receives, the surplus is 3:
    // the counts become 1 and 5, and the text reads "1002:-3,1005:+3".
    const int surplus = plain.LevelTargetCnf[cut].num - 1;
    EXPECT_EQ(eased.LevelTargetCnf[got].num, plain.LevelTargetCnf[got].num + surplus);
    EXPECT_EQ(TestController::TestDebugText1,
              std::to_string(1001 + cut) + ":-" + std::to_string(surplus) + "," +
                  std::to_string(1001 + got) + ":+" + std::to_string(surplus));
    EXPECT_EQ(TestController::TestDebugText2, JsonUtil::ToJson(plain)) << "the level before";
    EXPECT_EQ(Sum(eased), Sum(plain));
    // Everything except the triple counts has to pass through the step and the JSON round trip
    // unchanged.
    EXPECT_EQ(eased.lv, plain.lv);
    EXPECT_EQ(eased.coin, plain.coin);
    EXPECT_EQ(eased.Scale, plain.Scale);
    EXPECT_EQ(eased.Location, plain.Location);
    ASSERT_EQ(eased.FinishTargetCnf.size(), 1u);
    EXPECT_EQ(eased.FinishTargetCnf[0].id, 2002);
    EXPECT_EQ(eased.FinishTargetCnf[0].num, 6);
    // Collecting the pairs over 300 seeds shows that both choices are random and that no allowed
    // pair is left out.
    moves.insert({cut, got});
  }
  // Each of the three faces with several triples can be cut, and any other face can receive.
  EXPECT_EQ(moves.size(), 3u * 5u);
}

TEST_F(EasingTest, StepOneWithNothingToMoveStoresNothing) {
  const struct {
    const char* name;
    std::vector<int> nums;
    const char* logged;
  } cases[] = {
      {"every face one triple", {1, 1, 1, 1, 1, 1}, "随机1种方块减少到1对 配置错误"},
      {"a single face of one triple", {1}, "随机1种方块减少到1对 配置错误"},
      // nobody could take the surplus: cutting would lose tiles
      {"a single face of four triples", {4}, "only one face"},
  };
  // Each case empties the cache and the stored copy first, so the step can work from nothing but
  // this case's counts.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Config::Instance().Reset();
    CacheInfo(kLevel, Info(c.nums, kLevel));
    RecordService::Instance().SetLevelFailConfig("");
    ScopedLogCapture log;
    HardLvController::Instance().FailFun1();
    // A refused step leaves the record empty, so the level goes on being read from its own
    // information.
    EXPECT_EQ(RecordService::Instance().LevelFailConfig(), "");
    EXPECT_EQ(log.Count(c.logged), 1u);
  }
}

TEST_F(EasingTest, StepTwoDealsOutTheLargestFace) {
  // In the first case the 5 of face 1002 goes one triple at a time to the five faces left: 3, 2,
  // 5, 1, 1 become 4, 3, 6, 2, 2. In the second, 12 over five faces is two full rounds with two
  // left over, so the first two faces get 3 and the rest 2.
  const struct {
    const char* name;
    std::vector<int> nums;
    std::vector<int> want;  // empty: nothing stored
    const char* text1;
  } cases[] = {
      {"worked example, first of two 5s",
       {3, 5, 2, 5, 1, 1},
       {4, 3, 6, 2, 2},
       "1002:Remove,1001:+1,1003:+1,1004:+1,1005:+1,1006:+1"},
      {"more triples than faces wraps round",
       {12, 1, 1, 1, 1, 1},
       {4, 4, 3, 3, 3},
       "1001:Remove,1002:+3,1003:+3,1004:+2,1005:+2,1006:+2"},
      {"fewer triples than faces",
       {1, 1, 1, 1, 1, 1, 2},
       {2, 2, 1, 1, 1, 1},
       "1007:Remove,1001:+1,1002:+1"},
      {"five faces are too few", {3, 5, 2, 5, 1}, {}, "无减少"},
      {"no triples at all", {0, 0, 0, 0, 0, 0}, {}, "无减少"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Config::Instance().Reset();
    CacheInfo(kLevel, Info(c.nums, kLevel));
    RecordService::Instance().SetLevelFailConfig("");
    TestController::TestDebugText1 = "无减少";  // what an earlier step left: appended to
    ScopedLogCapture log;
    HardLvController::Instance().FailFun2();
    // A refusal stores nothing, so there is no eased copy to read and the remaining checks do not
    // apply.
    if (c.want.empty()) {
      EXPECT_EQ(RecordService::Instance().LevelFailConfig(), "");
      continue;
    }
    EXPECT_EQ(Nums(Eased()), c.want);
    EXPECT_EQ(Sum(Eased()), Sum(Info(c.nums)));
    // The text set before the call must still stand in front, since step 2 adds to it and does not
    // replace it.
    EXPECT_EQ(TestController::TestDebugText1, std::string("无减少") + c.text1);
    EXPECT_EQ(log.Count("失败后修改的配置表FailFun2:{\"lv\":37"), 1u);
  }
}

// Five faces is the floor: a level of six may lose one, a level of five may not. The two refusals
// also differ in the developer text, which is written for too few faces but stays empty when there
// are no triples.
TEST_F(EasingTest, StepTwoRefusalsAreLogged) {
  const struct {
    std::vector<int> nums;
    const char* logged;
    const char* text1;
  } cases[] = {
      {{3, 5, 2, 5, 1}, "已经不能再减少了", "无减少"},
      {{0, 0, 0, 0, 0, 0}, "移除方块数量最多的种类 配置错误", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    Config::Instance().Reset();
    CacheInfo(kLevel, Info(c.nums, kLevel));
    // Starting from an empty text shows what the refusal itself writes, which the preset text of
    // the test above would hide.
    TestController::TestDebugText1.clear();
    ScopedLogCapture log;
    HardLvController::Instance().FailFun2();
    EXPECT_EQ(log.Count(c.logged), 1u);
    EXPECT_EQ(TestController::TestDebugText1, c.text1);
    EXPECT_EQ(RecordService::Instance().LevelFailConfig(), "");
  }
}

TEST_F(EasingTest, EasedCopyIsStoredInKeyOrderReusedAndClearedByAWin) {
  CacheInfo(kLevel, Info({1, 4, 1, 3, 2, 1, 2}, kLevel));
  // A streak above zero makes its reset by the first fail visible.
  RecordService::Instance().SetLevelWinContinue(3);
  // The fifth of these fails is the first that eases, so the copy read next is the result of step
  // 1.
  for (int i = 0; i < 5; ++i) HardLvController::Instance().SetFail();
  const std::string first = RecordService::Instance().LevelFailConfig();
  // Searching backwards from position 0 can match only at the very start, so this checks the
  // prefix and with it the order of the keys.
  EXPECT_EQ(
      first.rfind(
          R"({"lv":37,"coin":30,"Scale":0.9,"Location":-40.0,"LevelTargetCnf":[{"id":1001,"num":)",
          0),
      0u)
      << first;
  EXPECT_NE(first.find(R"(],"FinishTargetCnf":[{"id":2002,"num":6}]})"), std::string::npos);
  EXPECT_EQ(RecordService::Instance().LevelWinContinue(), 0);
  // The stored record itself carries it (saved at once).
  auto stored = StoredJson("RecordData_");
  ASSERT_TRUE(stored);
  EXPECT_EQ(JsonUtil::GetObject<Record>(*stored)->LevelFailConfig, first);

  // The sixth fail eases the stored copy, not the level file.
  HardLvController::Instance().SetFail();
  // The text holds the level as it was before the step; being equal to the first copy, it proves
  // that step 2 built on that copy.
  EXPECT_EQ(TestController::TestDebugText2, first);
  const LevelInfoCnf second = Eased();
  // Step 1 kept all seven faces and step 2 took one away, while the 14 triples are all still
  // there.
  EXPECT_EQ(second.LevelTargetCnf.size(), 6u);
  EXPECT_EQ(Sum(second), 14);

  // The level start reads the copy in place of the file.
  std::shared_ptr<LevelInfoCnf> started;
  Config::Instance().MainLevelInfo(kLevel,
                                   [&](const std::shared_ptr<LevelInfoCnf>& i) { started = i; });
  ASSERT_TRUE(started);
  EXPECT_EQ(JsonUtil::ToJson(*started), RecordService::Instance().LevelFailConfig());

  // A marker text, so that the empty text after the win can only come from the win.
  TestController::TestDebugText1 = "x";
  ScopedLogCapture log;
  HardLvController::Instance().SetWin();
  EXPECT_EQ(RecordService::Instance().LevelFailConfig(), "");
  EXPECT_EQ(RecordService::Instance().LevelFailOrExitNum(), 0);
  EXPECT_EQ(RecordService::Instance().LevelWinContinue(), 1);
  EXPECT_EQ(TestController::TestDebugText1, "");
  EXPECT_EQ(TestController::TestDebugText2, "");
  EXPECT_EQ(log.Count(kPushTried), 1u);
  Config::Instance().MainLevelInfo(kLevel,
                                   [&](const std::shared_ptr<LevelInfoCnf>& i) { started = i; });
  EXPECT_EQ(Nums(*started), (std::vector<int>{1, 4, 1, 3, 2, 1, 2})) << "the plain level again";
}

TEST_F(EasingTest, ExitCountsLikeAFailWithoutAPush) {
  CacheInfo(kLevel, Info({1, 4, 1, 3, 2, 1}, kLevel));
  RecordService::Instance().SetLevelWinContinue(2);
  for (int i = 1; i <= 5; ++i) {
    ScopedLogCapture log;
    HardLvController::Instance().InitiativeExit();
    EXPECT_EQ(log.Count(kPushTried), 0u) << "exit " << i;
  }
  EXPECT_EQ(RecordService::Instance().LevelFailOrExitNum(), 5);
  EXPECT_EQ(RecordService::Instance().LevelWinContinue(), 0);
  // Exits and fails share one counter, so five exits reach the first easing just as five fails do.
  EXPECT_NE(RecordService::Instance().LevelFailConfig(), "") << "the fifth exit eased";
  ScopedLogCapture log;
  // The same level and the same counter now produce a push, so the difference lies in the call and
  // not in the state.
  HardLvController::Instance().SetFail();
  EXPECT_EQ(log.Count(kPushTried), 1u);
}

TEST_F(EasingTest, WhileRandomLevelsAreOnOnlyTheDumpIsWritten) {
  CacheInfo(kLevel, Info({9, 9, 9, 9, 9, 9}, kLevel));
  RecordService& record = RecordService::Instance();
  record.SetIsOpenRandom(true);
  // One more counted loss would make five and trigger step 1, so a call that did not stop for
  // random levels would change the count, the streak or the stored copy.
  record.SetLevelFailOrExitNum(4);
  record.SetLevelWinContinue(2);
  record.SetLevelWinNum(5);
  record.SetLevelFailConfig("{\"lv\":1}");
  // Member pointers run all three entry points against the same record; the checks after the loop
  // cover their combined effect.
  for (auto op :
       {&HardLvController::SetFail, &HardLvController::InitiativeExit, &HardLvController::SetWin}) {
    ScopedLogCapture log;
    (HardLvController::Instance().*op)();
    EXPECT_EQ(log.Count("正常 失败配置:-->{\"lv\":1}"), 1u);
    EXPECT_EQ(log.Count(kPushTried), 0u);
  }
  EXPECT_EQ(record.LevelFailOrExitNum(), 4);
  EXPECT_EQ(record.LevelWinContinue(), 2);
  EXPECT_EQ(record.LevelWinNum(), 5);
  EXPECT_EQ(record.LevelFailConfig(), "{\"lv\":1}");
}

TEST_F(EasingTest, DamagedCopyFallsBackToTheLevelsOwnInformation) {
  CacheInfo(kLevel, Info({1, 4, 1, 3, 2, 1}, kLevel));
  // The JSON breaks off in the middle of a face entry, so it cannot be parsed.
  RecordService::Instance().SetLevelFailConfig("{\"lv\":37,\"LevelTargetCnf\":[{\"id\":");
  {
    ScopedLogCapture log;
    std::shared_ptr<LevelInfoCnf> started;
    bool failed = false;
    Config::Instance().MainLevelInfo(
        kLevel, [&](const std::shared_ptr<LevelInfoCnf>& i) { started = i; },
        [&](const std::string&) { failed = true; });
    ASSERT_TRUE(started);
    // A damaged copy must not reach the caller as a failed load, because the level can still start
    // from its own information.
    EXPECT_FALSE(failed);
    EXPECT_EQ(Nums(*started), (std::vector<int>{1, 4, 1, 3, 2, 1}));
    EXPECT_EQ(log.Count("the level file is used"), 1u);
  }
  // Easing starts over from the level's own information.
  ScopedLogCapture log;
  HardLvController::Instance().FailFun2();
  // The 4 is removed and dealt to 1, 1, 3, 2, 1 in order, so the first four gain one and the last
  // gains nothing.
  EXPECT_EQ(Nums(Eased()), (std::vector<int>{2, 2, 4, 3, 1}));
  EXPECT_EQ(log.Count("stored eased level information does not read"), 1u);
}

TEST_F(EasingTest, NothingToEaseWithoutInformation) {
  // Neither a stored copy nor a cached level: the step changes nothing.
  ScopedLogCapture log;
  // Six fails reach both steps, step 1 on the fifth and step 2 on the sixth, hence the two logged
  // lookups.
  for (int i = 0; i < 6; ++i) HardLvController::Instance().SetFail();
  EXPECT_EQ(RecordService::Instance().LevelFailConfig(), "");
  EXPECT_EQ(log.Count("从缓存中获取一条数据 错误:37"), 2u);
}

TEST_F(EasingTest, ManyFailsKeepTheTileCount) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    // The fail count lives in the records, so each seed needs a fresh world to start its schedule
    // from the first fail.
    ResetWorld();
    LoadAllRecords();
    GameUserService::Instance().SetLv(kLevel);
    Config::Instance().Reset();
    GlobalUtil::Seed(seed);
    const LevelInfoCnf plain = Info({2, 7, 1, 3, 5, 4, 6, 1, 2, 3}, kLevel);
    CacheInfo(kLevel, plain);
    // Step 2 at fails 6, 16, 26 and 36 already brings the ten faces down to six; the long run
    // takes the level close to the floor of five.
    for (int n = 1; n <= 60; ++n) {
      HardLvController::Instance().SetFail();
      if (n >= 5) {
        const LevelInfoCnf eased = Eased();
        // The assertions here stop the test at the first bad fail, since each later copy is built
        // from the one before.
        ASSERT_EQ(Sum(eased), Sum(plain)) << "fail " << n;
        ASSERT_GE(eased.LevelTargetCnf.size(), 5u);
        for (const TargetCnf& t : eased.LevelTargetCnf) ASSERT_GE(t.num, 1);
      }
    }
  }
}

}  // namespace
}  // namespace brelm::testing
