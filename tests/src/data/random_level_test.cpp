// The random-level picker's draws.
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/log.h"
#include "src/app/GlobalUtil.h"
#include "src/level/RandomLvController.h"

namespace brelm {
namespace {

// Draws many levels from the shared picker under fixed seeds, so that runs repeat, and checks the
// range of levels and grades, the log lines and the fallback for an unknown grade.
TEST(RandomLvController, EveryLevelOfAGradeCanBeDrawnAndNoOther) {
  GlobalUtil::Seed(11);
  auto& picker = RandomLvController::Instance();
  ASSERT_EQ(picker.MaxLvNum.size(), 12u);
  for (int grade = 1; grade <= 12; ++grade) {
    SCOPED_TRACE(grade);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(picker.GetRanodmLv(grade));
    // Lowest 1, highest the maximum and as many distinct values as the maximum together leave no
    // gap: with a maximum of 40, all of 1 to 40 were drawn.
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), picker.MaxLvNum[grade - 1]);
    EXPECT_EQ(seen.size(), static_cast<size_t>(picker.MaxLvNum[grade - 1]));
  }
}

TEST(RandomLvController, DrawsLogAndBadGradesAreDefined) {
  engine::ScopedLogCapture log;
  GlobalUtil::Seed(5);
  int level = RandomLvController::Instance().GetRanodmLv(3);
  EXPECT_EQ(log.Count("直接获取随机关卡：" + std::to_string(level), engine::LogLevel::Warning), 1u);
  EXPECT_EQ(RandomLvController::Instance().GetRanodmLv(13), 1);
  EXPECT_EQ(log.Count("no grade 13", engine::LogLevel::Error), 1u);
}

// The upper bound is exclusive: 6 and 9 give grades 6, 7 and 8. The callback runs once per call,
// hence 600.
TEST(RandomLvController, KingLevelGradesComeFromSixToEight) {
  GlobalUtil::Seed(9);
  std::set<int> grades;
  int calls = 0;
  for (int i = 0; i < 600; ++i) {
    RandomLvController::Instance().GetRandomLevel(6, 9, [&](int grade, int level) {
      ++calls;
      grades.insert(grade);
      EXPECT_GE(level, 1);
      EXPECT_LE(level, 40);
    });
  }
  EXPECT_EQ(calls, 600);
  EXPECT_EQ(grades, (std::set<int>{6, 7, 8}));
  engine::ScopedLogCapture log;
  RandomLvController::Instance().GetRandomLevel(6, 9, nullptr);  // no callback: no draw, no log
  EXPECT_EQ(log.Lines().size(), 0u);
}

}  // namespace
}  // namespace brelm
