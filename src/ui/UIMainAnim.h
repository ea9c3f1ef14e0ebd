#pragma once
// Slides one heads-up part of a screen on and off; the screen drives it. ToStart hands back its
// tween so a screen can chain the parts in one sequence.
//
// Template type "UIMainAnim", fields "AnimCom" (object), "StartV2", "EndV2", "directionAnim"
// (0..3), "duration".
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "src/ui/DirectionAnim.h"

namespace brelm {

class UIMainAnim : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "UIMainAnim";
  engine::Handle<engine::GameObject> AnimCom;
  engine::Vec2 StartV2{};
  engine::Vec2 EndV2{};
  DirectionAnim directionAnim = DirectionAnim::Up;
  float duration = 0.5f;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  // The slide's tween; empty for a direction outside 0..3 or without AnimCom.
  engine::TweenRef ToStart();
  void ToEnd();

 protected:
  void Awake() override;

 private:
  engine::TweenRef Slide(engine::Vec2 from, engine::Vec2 to);
  engine::Handle<engine::RectTransform> rectTransform;
};

}  // namespace brelm
