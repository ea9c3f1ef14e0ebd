#pragma once
// The random-level picker of the graded random levels: twelve grades of random levels, drawn
// from with the game's integer random range. (The grade rules that move a player between
// grades build on this class.)
#include <cstdint>
#include <functional>
#include <vector>

#include "src/app/BaseController.h"

namespace brelm {

class RandomLvController : public BaseController<RandomLvController> {
 public:
  static constexpr int kGradeCount = 12;
  static constexpr int kLevelsPerGrade = 40;

  // Levels per grade, index = grade - 1.
  std::vector<int32_t> MaxLvNum;

  RandomLvController();

  // A random level 1 ... MaxLvNum of `grade`, each equally likely; logs it as a warning.
  // A grade outside 1 ... 12 logs an error and gives level 1.
  int32_t GetRanodmLv(int32_t grade);
  // Draws a grade in [min, max) and a level of it, and hands both to `call` at once; without a
  // callback the draw has no effect.
  void GetRandomLevel(int32_t min, int32_t max,
                      const std::function<void(int32_t grade, int32_t level)>& call);

 private:
  int32_t DrawLevel(int32_t grade);
};

}  // namespace brelm
