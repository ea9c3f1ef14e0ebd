#pragma once
// A panel that opens fully opaque with a pop of its body and deactivates when it closes. A panel
// without a canvas group neither pops nor deactivates.
//
// Template fields: those of UIPanel, and "StartPopupScale", "StartMaxPopupSacle",
// "StartMaxScaleTime", "StartScaleTime".
#include "src/app/UIPanel.h"

namespace brelm {

class UIEffectPanel : public UIPanel {
 public:
  float StartPopupScale = 0.7f;
  float StartMaxPopupSacle = 1.02f;
  float StartMaxScaleTime = 0.2f;
  float StartScaleTime = 0.1f;

  void OnEnter(const Params& param) override;
  void OnResume(const Params& param) override { (void)param; }
  void OnExit(const Params& param) override;

  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
};

}  // namespace brelm
