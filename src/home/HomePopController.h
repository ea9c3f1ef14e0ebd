#pragma once
// The arrival pop-up chain: once the home page has decided its event buttons, at most one home
// offer pops up by itself, and only while the main screen is the top panel.
#include "src/app/BaseController.h"

namespace brelm {

class HomePopController : public BaseController<HomePopController> {
 public:
  static constexpr const char* kMainControl = "UIMainControl";
  static constexpr const char* kLastFail = "UIGameFail3";

  void JudgePop();
  // The main screen is the top panel (no panel above it, none opening).
  bool JudgeIsPop();
  // The last fail panel is the top panel.
  bool JudgeUI2();

 private:
  friend class Singleton<HomePopController>;
  HomePopController() = default;
};

}  // namespace brelm
