/*
 * Counts wins, fails and exits in the level record and makes a level easier after repeated fails.
 * SetFail and InitiativeExit go through CountFail, which raises the counter and lets FailLevelInfo
 * choose an easing step; the step edits a parsed copy of the level information and stores it in
 * the record as JSON text. Later steps start from that stored copy, so easing builds up until
 * SetWin clears it. Both steps move counts between faces and keep their sum. Counting is skipped
 * while IsOpenRandom is true.
 */
#include "src/level/HardLvController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "src/PluginTool/Scripts/TestController.h"
#include "src/app/DebugUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/JsonUtil.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RecordService.h"
#include "src/level/Config.h"

namespace brelm {

namespace {
constexpr const char* kRule = "==================================================";
}  // namespace

// Counts 5, 10, 15 and so on give step 1, while 6, 16, 26 give step 2. So 11 gives 0, because (11
// - 5) % 10 is 6, not 1.
int HardLvController::StepFor(int32_t n) {
  if (n < 5) return 0;
  if ((n - 5) % 5 == 0) return 1;
  if ((n - 5) % 10 == 1) return 2;
  return 0;
}

void HardLvController::SetWin() {
  RecordService& record = RecordService::Instance();
  if (!record.IsOpenRandom()) {
    TestController::TestDebugText1.clear();
    TestController::TestDebugText2.clear();
    record.SetLevelFailOrExitNum(0);
    record.SetLevelWinContinue(record.LevelWinContinue() + 1);
    record.SetLevelWinNum(record.LevelWinNum() + 1);
    // Config prefers this text to the level file, so if it were kept the next level would be
    // played with this level's eased information.
    record.SetLevelFailConfig("");
    record.SynCacheData();
  }
  DebugLog();
}

void HardLvController::CountFail() {
  RecordService& record = RecordService::Instance();
  // Must be raised before FailLevelInfo runs, which reads the counter back from the record to
  // choose the step.
  record.SetLevelFailOrExitNum(record.LevelFailOrExitNum() + 1);
  record.SetLevelWinContinue(0);
  TestController::TestDebugText2 = record.LevelFailConfig();
  TestController::TestDebugText1.clear();
  FailLevelInfo();
}

void HardLvController::SetFail() {
  if (!RecordService::Instance().IsOpenRandom()) {
    CountFail();
    RecordService::Instance().SynCacheData();
  }
  DebugLog();
}

void HardLvController::InitiativeExit() {
  // An exit counts like a fail for easing, but only the local save happens.
  if (!RecordService::Instance().IsOpenRandom()) CountFail();
  DebugLog();
}

void HardLvController::FailLevelInfo() {
  const int32_t n = RecordService::Instance().LevelFailOrExitNum();
  if (n < 5) {
    DebugUtil::LogWarning("正常失败次数为=====" + std::to_string(n));
    return;
  }
  switch (StepFor(n)) {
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

std::optional<LevelInfoCnf> HardLvController::ParseInfo(const std::string& text, const char* what) {
  if (text.empty()) return std::nullopt;
  std::string error;
  std::optional<LevelInfoCnf> info = JsonUtil::GetObject<LevelInfoCnf>(text, &error);
  if (!info) DebugUtil::LogError(std::string(what) + " does not read: " + error);
  return info;
}

std::optional<LevelInfoCnf> HardLvController::GetLevelInfoStr() {
  const std::string eased = RecordService::Instance().LevelFailConfig();
  if (!eased.empty()) {
    // A stored copy that does not read is eased afresh from the level's own information.
    if (std::optional<LevelInfoCnf> info = ParseInfo(eased, "stored eased level information"))
      return info;
  }
  // The player's level is the cache key, so its information must already have been loaded from
  // file; otherwise the text is empty and no easing happens.
  return ParseInfo(Config::Instance().GetLevelInfoStr(GameUserService::Instance().Lv()),
                   "cached level information");
}

// Cuts one face to 1 and gives its surplus to another. With counts 4, 1, 3 the candidates are
// positions 0 and 2; if k is 0 and j is 1, the result is 1, 4, 3, still 8 in all. Returns nothing,
// with info untouched, when no move is possible.
std::optional<std::string> HardLvController::EaseStep1(LevelInfoCnf& info) {
  std::vector<TargetCnf>& targets = info.LevelTargetCnf;
  std::vector<size_t> candidates;
  for (size_t i = 0; i < targets.size(); ++i)
    if (targets[i].num > 1) candidates.push_back(i);
  if (candidates.empty()) {
    DebugUtil::LogError("随机1种方块减少到1对 配置错误");
    return std::nullopt;
  }
  // With a single face there is nobody to take the surplus; cutting it would lose tiles.
  if (targets.size() < 2) {
    DebugUtil::LogWarning("FailFun1: only one face, nothing to move");
    return std::nullopt;
  }
  const size_t k = candidates[GlobalUtil::Range(0, static_cast<int>(candidates.size()))];
  const int32_t surplus = targets[k].num - 1;
  // Draw among the other positions: index r of the list without k.
  size_t j = static_cast<size_t>(GlobalUtil::Range(0, static_cast<int>(targets.size()) - 1));
  // With three faces and k = 1 the draw is 0 or 1: 0 stays 0 and 1 becomes 2, so j never equals k.
  if (j >= k) ++j;
  targets[k].num = 1;
  targets[j].num += surplus;
  TestController::TestDebugText1 += std::to_string(targets[k].id) + ":-" + std::to_string(surplus) +
                                    "," + std::to_string(targets[j].id) + ":+" +
                                    std::to_string(surplus);
  std::string text = JsonUtil::ToJson(info);
  DebugUtil::LogWarning("失败后修改的配置表FailFun1:" + text);
  return text;
}

// Removes the face with the highest count and deals that count out one by one to the rest. Counts
// 2, 5, 3 lose the 5; the first remaining face gets 3 and the second 2, giving 5, 5 and the same
// total of 10.
std::optional<std::string> HardLvController::EaseStep2(LevelInfoCnf& info, int32_t min_faces) {
  std::vector<TargetCnf>& targets = info.LevelTargetCnf;
  // Two faces at the least: one to remove and one to take its triples.
  if (static_cast<int32_t>(targets.size()) < std::max<int32_t>(min_faces, 2)) {
    TestController::TestDebugText1 += "无减少";
    DebugUtil::LogWarning("已经不能再减少了");
    return std::nullopt;
  }
  size_t best = 0;
  int32_t most = 0;
  // The strict comparison keeps the first face on a tie, and most stays 0 if no count is positive.
  for (size_t i = 0; i < targets.size(); ++i)
    if (targets[i].num > most) {
      most = targets[i].num;
      best = i;
    }
  if (most == 0) {
    DebugUtil::LogError("移除方块数量最多的种类 配置错误");
    return std::nullopt;
  }
  TestController::TestDebugText1 += std::to_string(targets[best].id) + ":Remove";
  targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(best));
  // Receivers in the order they first got a triple, with how many each got.
  std::vector<std::pair<int32_t, int32_t>> given;
  for (int32_t i = 0; i < most; ++i) {
    TargetCnf& t = targets[static_cast<size_t>(i) % targets.size()];
    t.num += 1;
    // Entries are added only in the first round, so given is shorter than targets when most is
    // smaller than the number of receivers.
    if (static_cast<size_t>(i) < targets.size()) given.emplace_back(t.id, 0);
    given[static_cast<size_t>(i) % targets.size()].second += 1;
  }
  for (const auto& [id, count] : given)
    TestController::TestDebugText1 += "," + std::to_string(id) + ":+" + std::to_string(count);
  std::string text = JsonUtil::ToJson(info);
  DebugUtil::LogWarning("失败后修改的配置表FailFun2:" + text);
  return text;
}

void HardLvController::FailFun1() {
  std::optional<LevelInfoCnf> info = GetLevelInfoStr();
  if (!info) return;
  // Must come before EaseStep1, which changes info in place; the text is to show the values before
  // easing.
  if (TestController::TestDebugText2.empty())
    TestController::TestDebugText2 = JsonUtil::ToJson(*info);
  if (std::optional<std::string> text = EaseStep1(*info))
    RecordService::Instance().SetLevelFailConfig(*text);
}

void HardLvController::FailFun2() {
  std::optional<LevelInfoCnf> info = GetLevelInfoStr();
  if (!info) return;
  // Without a result the copy already stored stays as it was.
  if (std::optional<std::string> text = EaseStep2(*info, kMinFaces))
    RecordService::Instance().SetLevelFailConfig(*text);
}

void HardLvController::DebugLog() {
  RecordService& record = RecordService::Instance();
  DebugUtil::LogWarning(kRule);
  DebugUtil::LogWarning("正常 失败数:" + std::to_string(record.LevelFailOrExitNum()));
  DebugUtil::LogWarning("正常 连续通关数:" + std::to_string(record.LevelWinContinue()));
  DebugUtil::LogWarning("正常 通关数:" + std::to_string(record.LevelWinNum()));
  DebugUtil::LogWarning("正常 失败配置:-->" + record.LevelFailConfig());
  DebugUtil::LogWarning(kRule);
}

}  // namespace brelm
