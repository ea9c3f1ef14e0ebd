#pragma once
// Page 1 of the main screen. It has no behaviour of its own: what it shows is template data.
#include <string>

#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIMainCollect : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIMainCollect";

  std::string TypeName() const override { return kName; }

  void OnEnter(const Params& param) override;
  void OnResume(const Params& param) override;
  void OnExit(const Params& param) override;
};

}  // namespace brelm
