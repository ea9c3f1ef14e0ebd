#include "src/level/RandomLvController.h"

#include <string>

#include "engine/platform/log.h"
#include "src/app/GlobalUtil.h"

namespace brelm {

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

}  // namespace brelm
