#pragma once
// A slide-in that replays every time the object is shown: it jumps to EndV2 and comes to rest at
// StartV2 along one axis.
//
// Template type "PlayAutoMoveAnim", fields "StartV2", "EndV2", "directionAnim" (0..3),
// "duration", "AnimEase" (name or number).
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "src/ui/DirectionAnim.h"

namespace brelm {

class PlayAutoMoveAnim : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "PlayAutoMoveAnim";
  engine::Vec2 StartV2{};
  engine::Vec2 EndV2{};
  DirectionAnim directionAnim = DirectionAnim::Up;
  float duration = 0.5f;
  engine::Ease AnimEase = engine::Ease::OutBack;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void ToStart();
  void ToEnd();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Slide(engine::Vec2 from, engine::Vec2 to);
  engine::Handle<engine::RectTransform> rectTransform;
};

}  // namespace brelm
