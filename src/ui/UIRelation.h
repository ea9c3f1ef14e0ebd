#pragma once
// Keeps one layout element placed relative to another whose position or size changes at run
// time. UIListenerRectChange watches a rectangle and reports moves and resizes on the next
// fixed step; UIRelation moves its owner by as much as the followed edge or centre line of its
// target moved. The owner's own size never changes.
//
// Template types "UIListenerRectChange" and "UIRelation" (fields "Target", "RelationTypeXY1",
// "RelationTypeXY2": the relation numbers 0..14).
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"

namespace brelm {

enum class RelationType {
  Left_Left, Left_Center, Left_Right, Center_Center, Right_Left, Right_Center, Right_Right,
  Top_Top, Top_Middle, Top_Bottom, Middle_Middle, Bottom_Top, Bottom_Middle, Bottom_Bottom, None
};

class UIListenerRectChange : public engine::Component {
 public:
  static constexpr const char* kName = "UIListenerRectChange";
  using ChangeRect = std::function<void()>;
  std::vector<std::pair<uint64_t, ChangeRect>> OnChangeXY, OnChangeSize;
  engine::Vec2 PosXY{}, SizeXY{};

  std::string TypeName() const override { return kName; }
  // Each key is present once: adding it again moves it to the end.
  void AddChangeRectXY(uint64_t key, ChangeRect handler);
  void AddChangeRectSize(uint64_t key, ChangeRect handler);
  void Check();

 protected:
  void Awake() override;
  void FixedUpdate() override { Check(); }
};

class UIRelation : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "UIRelation";
  engine::Handle<engine::RectTransform> Target;
  RelationType RelationTypeXY1 = RelationType::None;
  RelationType RelationTypeXY2 = RelationType::None;
  engine::Vec2 RelationXY{}, RelationSize{};

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void Setup();
  void OnXYChanged();
  void OnSizeChanged();
  void ApplyOnXYChanged(RelationType type);
  void ApplyOnSizeChanged(RelationType type);

 protected:
  void Awake() override { Setup(); }
};

}  // namespace brelm
