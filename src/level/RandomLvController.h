#pragma once
// The graded random levels above level 600: twelve grades of 40 levels in three bands (1-5, 6-9,
// 10-12). Wins move the player up through the grades and bands, a clean streak to the harder
// entry of the next band; after band 3 the cycle starts again at grade 1. Repeated fails in
// grades 6 to 12 ease the level with the numbered levels' two steps.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "src/app/BaseController.h"
#include "src/level/LevelInfoCnf.h"

namespace brelm {

class RandomLvController : public BaseController<RandomLvController> {
 public:
  static constexpr int kGradeCount = 12;
  static constexpr int kLevelsPerGrade = 40;
  static constexpr int32_t kLastNumberedLevel = 600;
  // Step 2 needs more faces in the harder bands.
  static constexpr int32_t kMinFacesBand2 = 10;
  static constexpr int32_t kMinFacesBand3 = 14;

  // A closed range of grades.
  struct HardLv {
    int32_t Down = 0;
    int32_t Up = 0;
    bool Belong(int32_t grade) const { return Down <= grade && grade <= Up; }
  };
  static constexpr HardLv HardLv1{1, 5};
  static constexpr HardLv HardLv2{6, 9};
  static constexpr HardLv HardLv3{10, 12};

  // Levels per grade, index = grade - 1.
  std::vector<int32_t> MaxLvNum;
  // Fail count of the random level just won.
  int32_t LevelFaliNum = 0;
  // The begin grade before the band rules of the current win.
  int32_t LastBeginGrade = 0;

  RandomLvController();

  // The level to start: the player's level up to 600 with random levels off, else -1 (the
  // random level the record names); switches random levels on above 600.
  int32_t GetLevelLv();
  int32_t GetLevelCode();
  int32_t GetLevelCode(int32_t grade, int32_t level);
  // The next level of the current grade, never one already won in it.
  int32_t GetRandomLv();

  // A random level 1 ... MaxLvNum of `grade`, each equally likely; logs it as a warning.
  // A grade outside 1 ... 12 logs an error and gives level 1.
  int32_t GetRanodmLv(int32_t grade);
  // Draws a grade in [min, max) and a level of it, and hands both to `call` at once; without a
  // callback the draw has no effect.
  void GetRandomLevel(int32_t min, int32_t max,
                      const std::function<void(int32_t grade, int32_t level)>& call);

  void SetWin();
  void SetFail();
  void InitiativeExit();

  // The band rules of a win and the steps inside the bands.
  void SetContinueNum();
  void HardGradient1();
  void HardGradient2();
  void HardGradient3();
  void HardGradient4();
  void HardGradient5();

  void FailLevelInfo();
  void FailFun1();
  void FailFun2();
  std::optional<LevelInfoCnf> GetLevelInfoStr();
  void DebugLog();

 private:
  int32_t DrawLevel(int32_t grade);
  // Enter grade X: begin grade and grade both X.
  void EnterGrade(int32_t grade);
  bool Clean() const { return LevelFaliNum == 0; }
};

}  // namespace brelm
