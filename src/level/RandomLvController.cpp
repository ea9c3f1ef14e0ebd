/*
 * Turns each win, fail and exit of a random level into changes of the record: grade, begin grade,
 * level, counters, played levels and eased text. SetWin updates the counters, lets SetContinueNum
 * choose the grade, then has GetRandomLv draw an unplayed level of it. SetFail raises the fail
 * count and may store an eased level, which GetLevelInfoStr prefers on the next read. While random
 * levels are off, these events leave the record alone and just log. The order inside SetWin
 * matters, since later steps read what earlier ones wrote.
 */
#include "src/level/RandomLvController.h"

#include <algorithm>
#include <string>

#include "engine/platform/log.h"
#include "src/PluginTool/Scripts/TestController.h"
#include "src/app/DebugUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/JsonUtil.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RecordService.h"
#include "src/level/Config.h"
#include "src/level/HardLvController.h"

namespace brelm {

namespace {
constexpr const char* kRule = "==================================================";
}  // namespace

// The parentheses matter: they make 12 entries of 40, while braces would make a list of the two
// numbers 12 and 40. Grade 12 reads index 11.
RandomLvController::RandomLvController() : MaxLvNum(kGradeCount, kLevelsPerGrade) {}

int32_t RandomLvController::DrawLevel(int32_t grade) {
  if (grade < 1 || grade > static_cast<int32_t>(MaxLvNum.size())) {
    engine::Log::Error("RandomLvController: no grade " + std::to_string(grade) +
                       "; level 1 is used");
    return 1;
  }
  // The integer range excludes its upper bound, hence the + 1: every level can be drawn.
  return GlobalUtil::Range(1, MaxLvNum[grade - 1] + 1);
}

int32_t RandomLvController::GetRanodmLv(int32_t grade) {
  int32_t level = DrawLevel(grade);
  engine::Log::Warning("直接获取随机关卡：" + std::to_string(level));
  return level;
}

void RandomLvController::GetRandomLevel(
    int32_t min, int32_t max, const std::function<void(int32_t grade, int32_t level)>& call) {
  if (!call) return;
  int32_t grade = GlobalUtil::Range(min, max);
  call(grade, DrawLevel(grade));
}

int32_t RandomLvController::GetLevelLv() {
  RecordService& record = RecordService::Instance();
  const int32_t lv = GameUserService::Instance().Lv();
  // Level 600 gives 600 and level 601 gives -1. Once the random flag is set, the result is -1 even
  // for a level of 600 or below.
  const int32_t a = lv > kLastNumberedLevel ? -1 : lv;
  int32_t result = a;
  if (record.IsOpenRandom()) {
    result = -1;
  } else if (a == -1) {
    record.SetIsOpenRandom(true);
    record.SynCacheData();
  }
  engine::Log::Warning("获取到的关卡为:" + std::to_string(result));
  return result;
}

int32_t RandomLvController::GetLevelCode() {
  RecordService& record = RecordService::Instance();
  return GetLevelCode(record.LevelGrade(), record.LevelGradeLv());
}

int32_t RandomLvController::GetLevelCode(int32_t grade, int32_t level) {
  const int32_t code = Config::LevelCode(grade, level);
  engine::Log::Warning("获取当前关卡编号:" + std::to_string(code));
  return code;
}

int32_t RandomLvController::GetRandomLv() {
  RecordService& record = RecordService::Instance();
  // Two rounds at most: after a reset grade 1 stands with nothing played.
  for (int round = 0; round < 2; ++round) {
    // A grade above 12 has to be reset before the index below, since MaxLvNum ends at grade 12.
    if (record.LevelGrade() > kGradeCount) record.InitLevelInfo();
    const int32_t grade = record.LevelGrade();
    std::vector<int32_t> pool;
    if (grade >= 1) {
      const std::vector<int32_t>& played = record.PlayLevel();
      for (int32_t lv = 1; lv <= MaxLvNum[grade - 1]; ++lv)
        if (std::find(played.begin(), played.end(), lv) == played.end()) pool.push_back(lv);
    }
    if (pool.empty()) {
      // Every level of the grade was played: start over from grade 1.
      record.InitLevelInfo();
      continue;
    }
    // The pool holds the levels absent from the played list: with levels 3 and 7 played, 38 remain
    // and the index runs from 0 to 37.
    const int32_t level = pool[GlobalUtil::Range(0, static_cast<int>(pool.size()))];
    engine::Log::Warning("获取随机关卡：" + std::to_string(level));
    return level;
  }
  engine::Log::Error("RandomLvController: no level record to draw from; level 1 is used");
  return 1;
}

void RandomLvController::SetWin() {
  RecordService& record = RecordService::Instance();
  if (record.IsOpenRandom()) {
    TestController::TestDebugText1.clear();
    TestController::TestDebugText2.clear();
    // Clean() reads this copy in the grade rules below, so it is taken before the record's count
    // goes back to 0.
    LevelFaliNum = record.LevelFailNum();
    record.SetLevelFailNum(0);
    record.SetLevelWinContinue(record.LevelWinContinue() + 1);
    record.SetLevelWinNum(record.LevelWinNum() + 1);
    // The won level joins the played list before GetRandomLv reads that list for the next draw.
    record.AddPlayLevel(record.LevelGradeLv());
    record.SetLevelFailConfig("");
    LastBeginGrade = record.BeginGrade();
    SetContinueNum();
    // A changed begin grade means a band was entered, and the band rules count wins from that
    // entry. Three straight wins from grade 1 move the begin grade from 1 to 8; without this reset
    // the next win would count as the fourth and match no step of that path.
    if (record.BeginGrade() != LastBeginGrade) {
      record.SetLevelWinContinue(0);
      record.SetLevelWinNum(0);
    }
    // Drawn after the grade rules, because the pool depends on the new grade.
    record.SetLevelGradeLv(GetRandomLv());
    record.SynCacheData();
  }
  DebugLog();
}

void RandomLvController::SetFail() {
  RecordService& record = RecordService::Instance();
  if (record.IsOpenRandom()) {
    record.SetLevelFailNum(record.LevelFailNum() + 1);
    record.SetLevelWinContinue(0);
    TestController::TestDebugText2 = record.LevelFailConfig();
    TestController::TestDebugText1.clear();
    FailLevelInfo();
    record.SynCacheData();
  }
  DebugLog();
}

// An exit also spoils a clean win and brings a later fail closer to easing: four exits and then
// one fail give SetFail a count of 5.
void RandomLvController::InitiativeExit() {
  RecordService& record = RecordService::Instance();
  if (record.IsOpenRandom()) {
    // Counts toward the fails but never eases a random level.
    record.SetLevelFailNum(record.LevelFailNum() + 1);
    record.SetLevelWinContinue(0);
    record.SynCacheData();
  }
  DebugLog();
}

// Writing the begin grade is what lets SetWin notice the new band and restart both win counters.
void RandomLvController::EnterGrade(int32_t grade) {
  RecordService::Instance().SetBeginGrade(grade);
  RecordService::Instance().SetLevelGrade(grade);
}

// The current grade picks the band and, in the upper two, the begin grade picks the path; the win
// that completes a path enters the next band. A streak equal to the win count means no fail or
// exit came between those wins. A fail before the first win does not spoil it, as the streak is
// still 0 then.
void RandomLvController::SetContinueNum() {
  RecordService& record = RecordService::Instance();
  const int32_t wins = record.LevelWinNum();
  const int32_t streak = record.LevelWinContinue();
  const int32_t grade = record.LevelGrade();
  const int32_t begin = record.BeginGrade();
  if (HardLv1.Belong(grade)) {
    if (wins == 3)
      EnterGrade(streak == 3 ? 8 : 6);
    else
      HardGradient1();
  } else if (HardLv2.Belong(grade)) {
    if (begin == 6) {
      if (wins == 4)
        EnterGrade(streak == 4 ? 12 : 10);
      else
        HardGradient2();
    } else if (begin == 8) {
      if (wins == 2)
        EnterGrade(streak == 2 ? 12 : 10);
      else
        HardGradient3();
    }
  } else if (HardLv3.Belong(grade)) {
    if (begin == 10) {
      if (wins == 2)
        EnterGrade(1);
      else
        HardGradient4();
    } else if (begin == 12) {
      if (wins == 2)
        EnterGrade(1);
      else
        HardGradient5();
    }
  } else {
    engine::Log::Error("SetContinueNum错误:" + std::to_string(begin));
  }
}

// A clean win climbs two grades, another win one. Clean wins are played in grades 1, 3, 5, and
// wins that each follow a fail in 1, 2, 3; the third win then leaves the band.
void RandomLvController::HardGradient1() {
  RecordService& record = RecordService::Instance();
  const int32_t wins = record.LevelWinNum();
  const int32_t grade = record.LevelGrade();
  if (wins == 1) {
    if (grade == 1)
      record.SetLevelGrade(Clean() ? 3 : 2);
    else
      engine::Log::Error("错误=====1");
  } else if (wins == 2) {
    if (grade == 2)
      record.SetLevelGrade(Clean() ? 4 : 3);
    else if (grade == 3)
      record.SetLevelGrade(Clean() ? 5 : 4);
    else
      engine::Log::Error("错误=====2");
  } else {
    engine::Log::Error("错误=====3");
  }
}

// Fails steer the grade just at the first win: the four wins are played in grades 6, 8, 9, 9 when
// it was clean and in 6, 7, 8, 9 otherwise.
void RandomLvController::HardGradient2() {
  RecordService& record = RecordService::Instance();
  const int32_t wins = record.LevelWinNum();
  const int32_t grade = record.LevelGrade();
  if (wins == 1) {
    if (grade == 6)
      record.SetLevelGrade(Clean() ? 8 : 7);
    else
      engine::Log::Error("错误=====4");
  } else if (wins == 2) {
    if (grade == 7)
      record.SetLevelGrade(8);
    else if (grade == 8)
      record.SetLevelGrade(9);
    else
      engine::Log::Error("错误=====5");
  } else if (wins == 3) {
    if (grade == 8 || grade == 9)
      record.SetLevelGrade(9);
    else
      engine::Log::Error("错误=====6");
  } else {
    engine::Log::Error("错误=====7");
  }
}

// This shorter path has two wins, so just the first is handled here: the second is played in grade
// 9 after a clean win, else in grade 8 again.
void RandomLvController::HardGradient3() {
  RecordService& record = RecordService::Instance();
  if (record.LevelWinNum() != 1) {
    engine::Log::Error("错误=====9");
  } else if (record.LevelGrade() != 8) {
    engine::Log::Error("错误=====8");
  } else {
    record.SetLevelGrade(Clean() ? 9 : 8);
  }
}

void RandomLvController::HardGradient4() {
  RecordService& record = RecordService::Instance();
  if (record.LevelWinNum() != 1) {
    engine::Log::Error("错误=====11");
  } else if (record.LevelGrade() != 10) {
    engine::Log::Error("错误=====10");
  } else {
    record.SetLevelGrade(11);
  }
}

void RandomLvController::HardGradient5() {
  RecordService& record = RecordService::Instance();
  if (record.LevelWinNum() != 1) {
    engine::Log::Error("错误=====13");
  } else if (record.LevelGrade() != 12) {
    engine::Log::Error("错误=====12");
  } else {
    record.SetLevelGrade(12);
  }
}

void RandomLvController::FailLevelInfo() {
  const int32_t grade = RecordService::Instance().LevelGrade();
  if (!HardLv2.Belong(grade) && !HardLv3.Belong(grade)) return;
  const int32_t n = RecordService::Instance().LevelFailNum();
  if (n < 5) {
    DebugUtil::LogWarning("失败次数为=====" + std::to_string(n));
    return;
  }
  switch (HardLvController::StepFor(n)) {
    case 1:
      FailFun1();
      break;
    case 2:
      FailFun2();
      break;
    default:
      break;
  }
}

// Preferring the eased text makes easing cumulative: a later step starts from the last stored
// result. SetWin empties that text, and a text that fails to parse falls back to the configured
// level.
std::optional<LevelInfoCnf> RandomLvController::GetLevelInfoStr() {
  const std::string eased = RecordService::Instance().LevelFailConfig();
  if (!eased.empty()) {
    if (std::optional<LevelInfoCnf> info =
            HardLvController::ParseInfo(eased, "stored eased level information"))
      return info;
  }
  return HardLvController::ParseInfo(Config::Instance().GetLevelInfoStr(GetLevelCode()),
                                     "cached level information");
}

void RandomLvController::FailFun1() {
  std::optional<LevelInfoCnf> info = GetLevelInfoStr();
  if (!info) return;
  // Keeps the level as it was before this step, unless SetFail has already put an earlier eased
  // text here.
  if (TestController::TestDebugText2.empty())
    TestController::TestDebugText2 = JsonUtil::ToJson(*info);
  if (std::optional<std::string> text = HardLvController::EaseStep1(*info))
    RecordService::Instance().SetLevelFailConfig(*text);
}

void RandomLvController::FailFun2() {
  std::optional<LevelInfoCnf> info = GetLevelInfoStr();
  if (!info) return;
  const int32_t min_faces =
      HardLv3.Belong(RecordService::Instance().LevelGrade()) ? kMinFacesBand3 : kMinFacesBand2;
  if (std::optional<std::string> text = HardLvController::EaseStep2(*info, min_faces))
    RecordService::Instance().SetLevelFailConfig(*text);
}

void RandomLvController::DebugLog() {
  RecordService& record = RecordService::Instance();
  DebugUtil::LogWarning(kRule);
  DebugUtil::LogWarning("失败数:" + std::to_string(record.LevelFailNum()));
  DebugUtil::LogWarning("连续通关数:" + std::to_string(record.LevelWinContinue()));
  DebugUtil::LogWarning("通关数:" + std::to_string(record.LevelWinNum()));
  DebugUtil::LogWarning("初始等级:" + std::to_string(record.BeginGrade()));
  DebugUtil::LogWarning("难度等级:" + std::to_string(record.LevelGrade()));
  DebugUtil::LogWarning("难度关卡:" + std::to_string(record.LevelGradeLv()));
  DebugUtil::LogWarning("失败配置:-->" + record.LevelFailConfig());
  DebugUtil::LogWarning(kRule);
}

}  // namespace brelm
