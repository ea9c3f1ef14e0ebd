#pragma once
// The home page's tutorial owner: steps 0 and 10 before the first level, 90 and 100 after it,
// and 120 or 121 after the first estate purchase. While one of its steps shows, the pager does
// not swipe, so the player stays on the home page.
//
// Template type "UIHomeGuide", fields "Guide1" ... "Guide6" (the overlays of 0, 10, 90, 100, 120
// and 121).
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"

namespace brelm {

class UIHomeGuide : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "UIHomeGuide";
  engine::Handle<engine::GameObject> Guide1, Guide2, Guide3, Guide4, Guide5, Guide6;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void JudgeGuide();
  void Guide0();
  void Guide10();
  void Guide90();
  void Guide100();
  void Guide120();
  void Guide121();

 protected:
  void Awake() override;

 private:
  // Hides `overlay` and lets the pager swipe again.
  static void Close(const engine::Handle<engine::GameObject>& overlay);
};

}  // namespace brelm
