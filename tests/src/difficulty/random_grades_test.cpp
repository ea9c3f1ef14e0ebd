// The graded random levels: which level starts, the grade machine on wins, the pool of a grade,
// and the easing of repeated fails in the harder bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "difficulty_fixture.h"
#include "src/level/HardLvController.h"
#include "src/level/RandomLvController.h"

namespace brelm::testing {
namespace {

using engine::ScopedLogCapture;

// Logged when a server push finds no connection. The tests count it as the trace of an upload
// attempt: one for each handled action, none when the random controller has nothing to do.
constexpr const char* kPushTried = "服务器未链接成功";

class RandomGradesTest : public DifficultyTest {
 protected:
  // Level 700 lies past 600, the last level LevelToStart still serves by number. The flag has to
  // be on as well, because with it off SetWin, SetFail and InitiativeExit leave the counters as
  // they were.
  void SetUp() override {
    DifficultyTest::SetUp();
    GameUserService::Instance().SetLv(700);
    RecordService::Instance().SetIsOpenRandom(true);
  }
  // Writes the five counters straight into the records, so a test can start anywhere in the
  // machine. The level drawn within the grade and the fail config are not touched; tests that
  // depend on them set them separately.
  static void State(int begin, int grade, int wins, int streak, int fails) {
    RecordService& r = RecordService::Instance();
    r.SetBeginGrade(begin);
    r.SetLevelGrade(grade);
    r.SetLevelWinNum(wins);
    r.SetLevelWinContinue(streak);
    r.SetLevelFailNum(fails);
  }
  // Both difficulty controllers, as the win and fail panels call them.
  static void Win() {
    HardLvController::Instance().SetWin();
    RandomLvController::Instance().SetWin();
  }
  static void Fail() {
    HardLvController::Instance().SetFail();
    RandomLvController::Instance().SetFail();
  }
};

TEST_F(RandomGradesTest, LevelToStart) {
  // A want of -1 means a random level. The flag outranks the level number, so 300 with the flag on
  // still gives -1, while 601 with it off makes the call itself turn random levels on.
  const struct {
    int lv;
    bool random_on;
    int want;
    bool switched_on;
  } cases[] = {
      {600, false, 600, false},
      {1, false, 1, false},
      {601, false, -1, true},
      {5000, false, -1, true},
      {601, true, -1, false},
      {300, true, -1, false},  // the loading sequence resets such a player; until then: random
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lv) + (c.random_on ? " on" : " off"));
    ResetWorld();
    LoadAllRecords();
    GameUserService::Instance().SetLv(c.lv);
    RecordService& r = RecordService::Instance();
    r.SetIsOpenRandom(c.random_on);
    // Deliberately far from a fresh start: a reset shows up as 1, 1, 0, 0, and a state left alone
    // shows up as grade 9.
    State(8, 9, 1, 1, 3);
    ScopedLogCapture log;
    EXPECT_EQ(RandomLvController::Instance().GetLevelLv(), c.want);
    EXPECT_EQ(log.Count("获取到的关卡为:" + std::to_string(c.want)), 1u);
    EXPECT_EQ(r.IsOpenRandom(), c.random_on || c.switched_on);
    if (c.switched_on) {
      EXPECT_EQ(r.BeginGrade(), 1);
      EXPECT_EQ(r.LevelGrade(), 1);
      EXPECT_EQ(r.LevelWinNum(), 0);
      EXPECT_EQ(r.LevelFailNum(), 0);
      EXPECT_GE(r.LevelGradeLv(), 1);
      EXPECT_LE(r.LevelGradeLv(), 40);
      EXPECT_EQ(log.Count(kPushTried), 1u);
    } else {
      EXPECT_EQ(r.LevelGrade(), 9) << "the state is left alone";
      EXPECT_EQ(log.Count(kPushTried), 0u);
    }
  }
}

TEST_F(RandomGradesTest, LevelCodes) {
  State(6, 7, 0, 0, 0);
  RecordService::Instance().SetLevelGradeLv(23);
  ScopedLogCapture log;
  // The code is grade * 10000 + level, so grade 7 and level 23 give 70023. The overload below
  // takes both numbers from its arguments instead of the records: 12 and 40 give 120040.
  EXPECT_EQ(RandomLvController::Instance().GetLevelCode(), 70023);
  EXPECT_EQ(RandomLvController::Instance().GetLevelCode(12, 40), 120040);
  EXPECT_EQ(log.Count("获取当前关卡编号:70023"), 1u);
}

// Every row of the machine: (begin, grade, wins before, streak before, clean) -> after the win.
TEST_F(RandomGradesTest, EveryGradeTransition) {
  // The streak is compared after this win is added, so {1, 5, 2, 2, false} reaches 3 and enters
  // band 8 although a fail came just before. Clean only decides the step inside a band: from grade
  // 1 a clean win goes to 3, any other to 2. Band 1 ends on its third win, band 6 on its fourth,
  // and bands 8, 10 and 12 on their second.
  const struct {
    int begin, grade, wins, streak;
    bool clean;
    int want_begin, want_grade;
  } rows[] = {
      {1, 1, 0, 0, true, 1, 3},      {1, 1, 0, 0, false, 1, 2},     {1, 2, 1, 0, true, 1, 4},
      {1, 2, 1, 0, false, 1, 3},     {1, 3, 1, 1, true, 1, 5},      {1, 3, 1, 0, false, 1, 4},
      {1, 3, 2, 2, true, 8, 8},      {1, 4, 2, 2, true, 8, 8},      {1, 5, 2, 2, false, 8, 8},
      {1, 3, 2, 1, true, 6, 6},      {1, 4, 2, 0, false, 6, 6},     {1, 5, 2, 1, true, 6, 6},
      {6, 6, 0, 0, true, 6, 8},      {6, 6, 0, 0, false, 6, 7},     {6, 7, 1, 1, true, 6, 8},
      {6, 7, 1, 0, false, 6, 8},     {6, 8, 1, 1, true, 6, 9},      {6, 8, 1, 0, false, 6, 9},
      {6, 8, 2, 2, true, 6, 9},      {6, 9, 2, 0, false, 6, 9},     {6, 9, 3, 3, true, 12, 12},
      {6, 9, 3, 2, true, 10, 10},    {6, 9, 3, 3, false, 12, 12},   {8, 8, 0, 0, true, 8, 9},
      {8, 8, 0, 0, false, 8, 8},     {8, 8, 1, 1, true, 12, 12},    {8, 9, 1, 1, false, 12, 12},
      {8, 9, 1, 0, true, 10, 10},    {8, 8, 1, 0, false, 10, 10},   {10, 10, 0, 0, true, 10, 11},
      {10, 10, 0, 0, false, 10, 11}, {10, 11, 1, 1, true, 1, 1},    {10, 11, 1, 0, false, 1, 1},
      {12, 12, 0, 0, true, 12, 12},  {12, 12, 0, 0, false, 12, 12}, {12, 12, 1, 1, true, 1, 1},
      {12, 12, 1, 0, false, 1, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("begin " + std::to_string(r.begin) + " grade " + std::to_string(r.grade) +
                 " wins " + std::to_string(r.wins) + " streak " + std::to_string(r.streak) +
                 (r.clean ? " clean" : " after a fail"));
    State(r.begin, r.grade, r.wins, r.streak, r.clean ? 0 : 1);
    // Any non-empty text will do; it is there so that the win can be seen to clear it.
    RecordService::Instance().SetLevelFailConfig("{\"lv\":1}");
    ScopedLogCapture log;
    RandomLvController::Instance().SetWin();
    RecordService& rec = RecordService::Instance();
    EXPECT_EQ(rec.BeginGrade(), r.want_begin);
    EXPECT_EQ(rec.LevelGrade(), r.want_grade);
    EXPECT_EQ(log.Count("错误"), 0u);
    // A change of begin grade marks the entry to a new band, where wins and streak restart at 0
    // and the win that led there is not carried over. Staying at 12 on the first win of band 12 is
    // no entry, so there both counts go up by one.
    const bool entered = r.want_begin != r.begin;
    EXPECT_EQ(rec.LevelWinNum(), entered ? 0 : r.wins + 1);
    EXPECT_EQ(rec.LevelWinContinue(), entered ? 0 : r.streak + 1);
    EXPECT_EQ(rec.LevelFailNum(), 0);
    // The controller keeps the fail count and begin grade from before the win, since by now the
    // records hold 0 fails and perhaps another band.
    EXPECT_EQ(RandomLvController::Instance().LevelFaliNum, r.clean ? 0 : 1);
    EXPECT_EQ(RandomLvController::Instance().LastBeginGrade, r.begin);
    EXPECT_EQ(rec.LevelFailConfig(), "");
    EXPECT_EQ(log.Count(kPushTried), 1u);
    EXPECT_EQ(log.Count("难度等级:" + std::to_string(r.want_grade)), 1u);
  }
}

TEST_F(RandomGradesTest, UnreachableCombinationsLogAndKeepTheGrade) {
  // Each logged row pairs a win count with a grade that play cannot produce. In {1, 2, 1} the
  // first win of band 1 is always taken at grade 1, so no rule fits grade 2. Begin grades 7 and 11
  // are no band at all and pass without a message.
  const struct {
    int begin, grade, wins;  // wins as the band rules see them, this win counted
    const char* logged;
  } rows[] = {
      {1, 2, 1, "错误=====1"},           {1, 1, 2, "错误=====2"},    {1, 4, 4, "错误=====3"},
      {6, 7, 1, "错误=====4"},           {6, 6, 2, "错误=====5"},    {6, 7, 3, "错误=====6"},
      {6, 8, 5, "错误=====7"},           {8, 9, 1, "错误=====8"},    {8, 8, 3, "错误=====9"},
      {10, 11, 1, "错误=====10"},        {10, 10, 3, "错误=====11"}, {12, 11, 1, "错误=====12"},
      {12, 12, 3, "错误=====13"},        {7, 7, 1, nullptr},         {11, 11, 1, nullptr},
      {1, 0, 0, "SetContinueNum错误:1"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("begin " + std::to_string(r.begin) + " grade " + std::to_string(r.grade) +
                 " wins " + std::to_string(r.wins));
    State(r.begin, r.grade, r.wins, 0, 0);
    ScopedLogCapture log;
    // Called directly rather than through SetWin, so nothing adds to the win count and the rules
    // see exactly the number in the row.
    RandomLvController::Instance().SetContinueNum();
    EXPECT_EQ(RecordService::Instance().LevelGrade(), r.grade);
    EXPECT_EQ(RecordService::Instance().BeginGrade(), r.begin);
    if (r.logged) {
      EXPECT_EQ(log.Count(r.logged), 1u);
    } else {
      EXPECT_EQ(log.Count("错误"), 0u);
    }
  }
}

// Drives the panels' calls from a fresh random start and returns the grade of every level played.
std::vector<int> Journey(int levels, int fails_each) {
  // Ends up with levels + 1 entries: the grade before each level, then the one left after the last
  // win.
  std::vector<int> grades;
  for (int i = 0; i < levels; ++i) {
    grades.push_back(RecordService::Instance().LevelGrade());
    // The fails come before the win of the same level, so with fails_each at 1 no win is clean and
    // the streak never gets past 1.
    for (int f = 0; f < fails_each; ++f) {
      HardLvController::Instance().SetFail();
      RandomLvController::Instance().SetFail();
    }
    HardLvController::Instance().SetWin();
    RandomLvController::Instance().SetWin();
  }
  grades.push_back(RecordService::Instance().LevelGrade());
  return grades;
}

TEST_F(RandomGradesTest, ThePlayersRoundTrips) {
  // Three straight wins leave band 1 for 8, two more leave 8 for 12, and two more return to 1: 3 +
  // 2 + 2 = 7 levels.
  EXPECT_EQ(Journey(7, 0), (std::vector<int>{1, 3, 5, 8, 9, 12, 12, 1}));
  EXPECT_EQ(RecordService::Instance().BeginGrade(), 1);
  // The level and flag from SetUp have to be set again after the reset, or the second journey
  // would not start from the same random state as the first.
  ResetWorld();
  LoadAllRecords();
  GameUserService::Instance().SetLv(700);
  RecordService::Instance().SetIsOpenRandom(true);
  // With the streak broken each time, the path takes the easier entries: three wins in band 1,
  // four in band 6, two in band 10, 9 levels in all.
  EXPECT_EQ(Journey(9, 1), (std::vector<int>{1, 2, 3, 6, 7, 8, 9, 10, 11, 1}));
  EXPECT_EQ(RecordService::Instance().BeginGrade(), 1);
  EXPECT_EQ(RecordService::Instance().LevelFailOrExitNum(), 0)
      << "the numbered count is left alone while random levels are on";
}

// A fail puts the streak back to 0, which costs nothing where it is 0 already. Its other effect, a
// one-grade step on the next win, applies in both halves.
TEST_F(RandomGradesTest, AFailOnlyBetweenWinsOfABandSpoilsTheStreak) {
  // A fail before the first win of band 1: the streak still reaches 3.
  Fail();
  Win();  // 1 -> 2
  Win();  // 2 -> 4
  Win();  // streak 3: the harder entry
  EXPECT_EQ(RecordService::Instance().BeginGrade(), 8);

  ResetWorld();
  LoadAllRecords();
  GameUserService::Instance().SetLv(700);
  RecordService::Instance().SetIsOpenRandom(true);
  Win();  // 1 -> 3
  Fail();
  Win();  // 3 -> 4
  Win();  // streak 2
  EXPECT_EQ(RecordService::Instance().BeginGrade(), 6);
  EXPECT_EQ(RecordService::Instance().LevelWinNum(), 0);
  EXPECT_EQ(RecordService::Instance().LevelWinContinue(), 0);
}

TEST_F(RandomGradesTest, WonLevelsAreNotDrawnAgainInTheirGrade) {
  // Grade 12 stays 12 on the first win of its band.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    // The seed changes along with the won level, so each of the 40 levels is tried as the one to
    // avoid, under a different random sequence.
    GlobalUtil::Seed(seed);
    State(12, 12, 0, 0, 0);
    // From the second pass on the grade is already 12, so setting 12 again would be no change; the
    // detour through 11 makes it one.
    RecordService::Instance().SetLevelGrade(11);  // empties the played list
    RecordService::Instance().SetLevelGrade(12);
    const int won = static_cast<int>(seed);
    RecordService::Instance().SetLevelGradeLv(won);
    RandomLvController::Instance().SetWin();
    EXPECT_EQ(RecordService::Instance().PlayLevel(), std::vector<int32_t>{won});
    EXPECT_NE(RecordService::Instance().LevelGradeLv(), won);
  }
  // A change of grade empties the list: the next level may be any of the new grade.
  State(6, 6, 0, 0, 0);
  // A clean first win in band 6 goes from 6 to 8, so the won level 5 must not survive in the list
  // of the new grade.
  RecordService::Instance().SetLevelGradeLv(5);
  RandomLvController::Instance().SetWin();
  EXPECT_EQ(RecordService::Instance().LevelGrade(), 8);
  EXPECT_TRUE(RecordService::Instance().PlayLevel().empty());
}

TEST_F(RandomGradesTest, DrawsCoverTheUnplayedLevelsOnly) {
  State(9, 9, 0, 0, 0);
  // The levels are added after State, because a change of grade would empty the list again.
  for (int lv = 1; lv <= 20; ++lv) RecordService::Instance().AddPlayLevel(lv);
  std::set<int> seen;
  // With 20 levels left, 2000 draws give about 100 to each if they are even, so a level missing
  // from the set points to the draw and not to chance.
  for (int i = 0; i < 2000; ++i) {
    const int lv = RandomLvController::Instance().GetRandomLv();
    ASSERT_GE(lv, 21);
    ASSERT_LE(lv, 40);
    seen.insert(lv);
  }
  EXPECT_EQ(seen.size(), 20u);
  EXPECT_TRUE(RecordService::Instance().IsOpenRandom());
}

TEST_F(RandomGradesTest, AllFortyLevelsOfAGradePlayedStartsOverAtGradeOne) {
  State(12, 12, 0, 0, 0);
  // This makes 39 played levels; winning 17 adds the fortieth and leaves the next draw nothing to
  // pick from.
  for (int lv = 1; lv <= 40; ++lv)
    if (lv != 17) RecordService::Instance().AddPlayLevel(lv);
  RecordService::Instance().SetLevelGradeLv(17);
  RandomLvController::Instance().SetWin();  // 12 stays 12, and its last level is now played
  RecordService& r = RecordService::Instance();
  EXPECT_FALSE(r.IsOpenRandom());
  EXPECT_EQ(r.BeginGrade(), 1);
  EXPECT_EQ(r.LevelGrade(), 1);
  EXPECT_TRUE(r.PlayLevel().empty());
  // The win that used up the grade would have made this 1, but the reset discards it too.
  EXPECT_EQ(r.LevelWinNum(), 0);
  EXPECT_GE(r.LevelGradeLv(), 1);
  EXPECT_LE(r.LevelGradeLv(), 40);
  // The next level start turns random levels on again, at grade 1.
  EXPECT_EQ(RandomLvController::Instance().GetLevelLv(), -1);
  EXPECT_TRUE(r.IsOpenRandom());
  EXPECT_EQ(r.LevelGrade(), 1);

  // A grade past the last one resets the same way before drawing.
  State(1, 13, 0, 0, 0);
  const int lv = RandomLvController::Instance().GetRandomLv();
  // The flag was on again after GetLevelLv above, so finding it off here shows that this draw did
  // the reset.
  EXPECT_FALSE(r.IsOpenRandom());
  EXPECT_EQ(r.LevelGrade(), 1);
  EXPECT_GE(lv, 1);
  EXPECT_LE(lv, 40);
}

TEST_F(RandomGradesTest, RepeatedFailsEaseOnlyInTheHarderBands) {
  // The face counts sit on the edges of the second step: at grades 6 and 9 it refuses 9 faces and
  // accepts 10, at grades 10 and 12 it refuses 13 and accepts 14. Grade 3 has 20 faces, so there
  // only the grade can be what prevents easing.
  const struct {
    int grade, faces;
    bool step2_applies;
  } cases[] = {
      {3, 20, false}, {6, 9, false}, {9, 10, true}, {10, 13, false}, {12, 14, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("grade " + std::to_string(c.grade) + ", " + std::to_string(c.faces) + " faces");
    Config::Instance().Reset();
    State(c.grade >= 10 ? 10 : c.grade >= 6 ? 6 : 1, c.grade, 0, 0, 0);
    RecordService::Instance().SetLevelGradeLv(23);
    RecordService::Instance().SetLevelFailConfig("");
    // The cache key must equal the level code of the current grade and level, for example 90023
    // for grade 9, or the controller would not find this layout. Every face starts with a count of
    // 3.
    CacheInfo(c.grade * 10000 + 23, Info(std::vector<int>(c.faces, 3), 23));
    for (int n = 1; n <= 5; ++n) RandomLvController::Instance().SetFail();
    // Copied before the sixth fail, which may replace the config with the result of step 2.
    const std::string after5 = RecordService::Instance().LevelFailConfig();
    ScopedLogCapture log;
    RandomLvController::Instance().SetFail();
    EXPECT_EQ(RecordService::Instance().LevelFailNum(), 6);
    if (c.grade < 6) {
      EXPECT_EQ(after5, "") << "band 1 never eases";
      EXPECT_EQ(RecordService::Instance().LevelFailConfig(), "");
      continue;
    }
    ASSERT_NE(after5, "") << "the fifth fail ran step 1";
    EXPECT_EQ(TestController::TestDebugText2, after5);
    const LevelInfoCnf eased = Eased();
    // Easing only redistributes: 10 faces of 3 become 9 faces that still add up to 30.
    EXPECT_EQ(Sum(eased), 3 * c.faces);
    EXPECT_EQ(static_cast<int>(eased.LevelTargetCnf.size()),
              c.step2_applies ? c.faces - 1 : c.faces);
    EXPECT_EQ(log.Count("已经不能再减少了"), c.step2_applies ? 0u : 1u);
  }
}

// Six exits at grade 7 with 12 faces would be enough for both easing steps if they were fails, so
// the empty config at the end comes from their being exits.
TEST_F(RandomGradesTest, ExitsCountButNeverEase) {
  State(6, 7, 1, 1, 0);
  RecordService::Instance().SetLevelGradeLv(23);
  CacheInfo(70023, Info(std::vector<int>(12, 3), 23));
  for (int n = 1; n <= 6; ++n) {
    ScopedLogCapture log;
    HardLvController::Instance().InitiativeExit();
    RandomLvController::Instance().InitiativeExit();
    EXPECT_EQ(log.Count(kPushTried), 1u);
  }
  EXPECT_EQ(RecordService::Instance().LevelFailNum(), 6);
  EXPECT_EQ(RecordService::Instance().LevelWinContinue(), 0);
  EXPECT_EQ(RecordService::Instance().LevelFailConfig(), "");
}

TEST_F(RandomGradesTest, OffMeansOnlyTheDump) {
  RecordService::Instance().SetIsOpenRandom(false);
  State(6, 7, 1, 1, 2);
  // The braced list needs one common type, so the three methods must keep the same signature for
  // this loop to compile.
  for (auto op : {&RandomLvController::SetWin, &RandomLvController::SetFail,
                  &RandomLvController::InitiativeExit}) {
    ScopedLogCapture log;
    (RandomLvController::Instance().*op)();
    EXPECT_EQ(log.Count("难度等级:7"), 1u);
    EXPECT_EQ(log.Count(kPushTried), 0u);
  }
  // Both counts are still those from State; a handled fail or exit would have raised the first,
  // and a handled win would have cleared it and raised the second.
  EXPECT_EQ(RecordService::Instance().LevelFailNum(), 2);
  EXPECT_EQ(RecordService::Instance().LevelWinNum(), 1);
}

}  // namespace
}  // namespace brelm::testing
