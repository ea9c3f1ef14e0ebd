#pragma once
// The endless breathing pulse of a layout object: down to MinVal, up to MaxVal, again.
//
// Template type "PlayAutoScaleAnim", fields "IsAuto", "MinEase", "MaxEase" (name or number),
// "Time", "MinVal", "MaxVal".
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace brelm {

class PlayAutoScaleAnim : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "PlayAutoScaleAnim";
  bool IsAuto = true;
  engine::Ease MinEase = engine::Ease::OutQuad;
  engine::Ease MaxEase = engine::Ease::InQuad;
  float Time = 1.2f;
  float MinVal = 0.95f;
  float MaxVal = 1.05f;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void PlayAnim();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Handle<engine::RectTransform> ThisRect;
};

}  // namespace brelm
