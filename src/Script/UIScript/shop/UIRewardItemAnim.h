#pragma once
// The idle float of one item of the reward pop-up: its inner rectangle bobs up and down until
// the pop-up closes, then hops once before the item flies away.
//
// Template fields: "ItemRect" (RectTransform), "FloatEase" (ease name or number),
// "SpeedMultiple" (seconds per design unit of the looping float).
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace brelm {

class UIRewardItemAnim : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "UIRewardItemAnim";
  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  engine::Handle<engine::RectTransform> ItemRect;
  engine::Ease FloatEase = engine::Ease::Linear;
  float SpeedMultiple = 0.07f;

  // Scale 0 to 1 in 0.5 s while drifting from startY to rest in `drift` s, then Anim1 forever.
  void FloatIn(float startY, float drift);
  void Anim1();
  void Anim2();
  void Anim3();
  // Stops the float: up 60 and back in 0.4 s.
  void StartUpMove();
  void StopFloat();

 private:
  struct Step {
    float y;
    float time;  // < 0: |y - current| * SpeedMultiple
  };
  void RunSteps(const Step* steps, int count, int index, void (UIRewardItemAnim::*again)());
  // Bumped by StopFloat so that a chain already queued ends quietly.
  int generation_ = 0;
};

}  // namespace brelm
