#pragma once
// The ten-win progress wherever a layout places it: wins since the last bonus against the wins
// a bonus takes, as a count and a bar that fills over a second each time it shows.
//
// Template fields: "LvWinProg" (filled Image), "lvWinNum" (Text).
#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace brelm {

class LvWinGift : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "LvWinGift";
  static constexpr float kFillSeconds = 1.0f;

  engine::Handle<engine::Image> LvWinProg;
  engine::Handle<engine::Text> lvWinNum;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::TweenRef fill_;
};

}  // namespace brelm
