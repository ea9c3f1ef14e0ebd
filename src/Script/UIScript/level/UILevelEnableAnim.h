#pragma once
// Drops a heads-up object in from below and pops its listed children in once the drop lands.
// Plays each time the object becomes active while IsAuto is on.
//
// Template type "UILevelEnableAnim", fields "IsAuto", "RunEase" (name or number), "Time",
// "StartVal", "EndVal", "EnableObject" (list of objects).
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace brelm {

class UILevelEnableAnim : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "UILevelEnableAnim";

  bool IsAuto = true;
  engine::Ease RunEase = engine::Ease::OutBack;
  float Time = 0.6f;
  float StartVal = -1800;
  float EndVal = 0;
  std::vector<engine::Handle<engine::GameObject>> EnableObject;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void PlayAnim();
  void HideObject();
  void ShowObject();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Handle<engine::RectTransform> rect_;
  bool awake_ = false;
};

}  // namespace brelm
