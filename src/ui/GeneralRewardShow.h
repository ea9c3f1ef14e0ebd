#pragma once
// The reward preview bubble over a tapped reward box: up to six items in one or two rows, a
// pointer towards the box, a pop out of the pointer's side; the next touch anywhere closes it.
//
// Template type "GeneralRewardShow", fields "ThisRect", "BGRect", "Navi" (rects), "Item",
// "Grid2", "Grid" (objects; each grid holds places "Item0".."Item2" with an image and a label
// "Num"), "NaviPos" (three numbers), "W_H", "Time", "EaseIndex" (name or number).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/tween/tween.h"
#include "src/Script/Config/model/PropsClass.h"

namespace brelm {

class GeneralRewardShow : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "GeneralRewardShow";
  static constexpr int kUnlimitedEnergy = 10005;
  static constexpr float kOneRowHeight = 168;
  static constexpr float kTwoRowHeight = 278;
  static constexpr float kNaviY = -92;

  engine::Handle<engine::RectTransform> ThisRect;
  engine::Handle<engine::RectTransform> BGRect;
  engine::Handle<engine::RectTransform> Navi;
  engine::Handle<engine::GameObject> Item;
  engine::Handle<engine::GameObject> Grid2;
  engine::Handle<engine::GameObject> Grid;
  std::array<float, 3> NaviPos{-140, 0, 140};
  std::vector<PropsClass> ShowReward;
  engine::Vec2 W_H{458, 168};
  engine::Vec2 PivotV{0.5f, 0.5f};
  float Time = 0.2f;
  engine::Ease EaseIndex = engine::Ease::OutBack;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  // Keeps the list and lays it out at the next fixed step; a layout not yet run is dropped.
  void SetReward(const std::vector<PropsClass>& rewards);
  // Pops the bubble at `point` (anchored position) with its pointer at index 0..2.
  void SetPos(engine::Vec2 point, int naviIndex);
  void SetPos(engine::Vec2 point, int naviIndex, engine::Vec2 startPivot);

  // "+30m" for 1800 s of unlimited energy, "x5" for five of anything else.
  static std::string NumLabel(const PropsClass& item);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine LayoutRoutine();
  void Layout();
  void FillRow(engine::GameObject* grid, size_t first, size_t count);
  uint64_t touch_token_ = 0;
};

}  // namespace brelm
