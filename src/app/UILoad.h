#pragma once
// A loading panel with its own dots and version; it closes itself once ProgNum reaches 1 and
// runs Completed. Nothing opens it today: the loading scene does this work.
//
// Template type "UILoad", fields those of UIEffectPanel and "Bg" (image), "DotObj" (three
// objects), "version" and "Desc" (texts).
#include <functional>
#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UILoad : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UILoad";

  engine::Handle<engine::Image> Bg;
  std::vector<engine::Handle<engine::GameObject>> DotObj;
  engine::Handle<engine::Text> version;
  engine::Handle<engine::Text> Desc;
  float ProgNum = 0;
  std::function<void()> Completed;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  void ShowDot(int num);

 private:
  engine::Routine UpDot();
  engine::Routine UpdProg();
};

}  // namespace brelm
