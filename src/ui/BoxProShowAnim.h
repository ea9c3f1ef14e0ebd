#pragma once
// The milestone bar: each box owns an equal share of the width and the fill grows through the
// share of the box being worked on in proportion to the progress inside it.
//
// Template type "BoxProShowAnim", fields "ProRect" (rect), "MinMaxWidth" (x: the least width
// shown, y: the full width), "ProHeight".
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"

namespace brelm {

class BoxProShowAnim : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "BoxProShowAnim";
  static constexpr float kGrowSpeed = 700;
  static constexpr float kLeastTime = 0.5f;

  engine::Handle<engine::RectTransform> ProRect;
  engine::Vec2 MinMaxWidth{40, 800};
  float ProHeight = 40;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void SetBoxNum(int progress, const std::vector<int>& thresholds);
  void StartAnim(bool reset);
  void RestorePro() {}

  // The fill's target width for the stored progress.
  float TargetWidth() const;
  const std::vector<int>& Thresholds() const { return BoxNum; }
  int Progress() const { return TargetNum; }

 private:
  void SetWidthNow(float width);
  std::vector<int> BoxNum;
  int TargetNum = 0;
};

}  // namespace brelm
