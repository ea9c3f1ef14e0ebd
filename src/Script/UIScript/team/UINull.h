#pragma once
// An empty full-screen panel that swallows every tap on the screens below it, shown for the
// length of a presentation (a shuffle, a colour ball).
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UINull : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UINull";
  std::string TypeName() const override { return kName; }
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
};

}  // namespace brelm
