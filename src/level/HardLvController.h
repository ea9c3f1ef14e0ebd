#pragma once
// Easing of the numbered levels: a player who keeps failing one level gets a copy of it with the
// tiles concentrated into fewer faces (same tile count). The copy lives in the level record and
// replaces the level's information until the level is won. The two easing steps are shared with
// the graded random levels, which only differ in where the information comes from and in how
// many faces step 2 needs.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "src/app/BaseController.h"
#include "src/level/LevelInfoCnf.h"

namespace brelm {

class HardLvController : public BaseController<HardLvController> {
 public:
  // Numbered levels ease step 2 only with at least this many faces.
  static constexpr int32_t kMinFaces = 6;

  // The level was won (after the player's level number was raised).
  void SetWin();
  // The level was lost (last fail panel).
  void SetFail();
  // The player left the running level through the exit confirmation.
  void InitiativeExit();

  // Runs the step the fail-or-exit count asks for.
  void FailLevelInfo();
  void FailFun1();
  void FailFun2();
  // A fresh copy of what to ease: the stored eased copy, else the cached information of the
  // player's level. nullopt when neither can be read.
  std::optional<LevelInfoCnf> GetLevelInfoStr();
  void DebugLog();

  // The easing schedule: 0 no step, 1 or 2 the step for fail-or-exit count `n`.
  static int StepFor(int32_t n);

  // The two easing steps on `info`, shared with the random levels. Each returns the eased JSON
  // text, or nullopt when it changed nothing (the reason logged, the developer text updated).
  static std::optional<std::string> EaseStep1(LevelInfoCnf& info);
  static std::optional<std::string> EaseStep2(LevelInfoCnf& info, int32_t min_faces);
  // Reads an eased or cached text; a text that cannot be read is logged under `what`.
  static std::optional<LevelInfoCnf> ParseInfo(const std::string& text, const char* what);

 private:
  friend class Singleton<HardLvController>;
  HardLvController() = default;
  // Fail and exit share everything but the push.
  void CountFail();
};

}  // namespace brelm
