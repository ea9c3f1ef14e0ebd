#pragma once
// A tinted overlay over its whole rect with a rectangular hole over one target element: the
// tutorials darken the screen, leave the highlighted element lit and let touches reach it only.
// Drawn as four bands around the hole; the hole covers the target and everything under it,
// while touches pass only inside the target's own rect.
//
// Template type "ImageMask", fields "color", "raycastTarget", "inner_trans" (a rect transform),
// "realtimeRefresh" (follow a moving target every frame).
#include <string>

#include "engine/assets/template.h"
#include "engine/ui/graphic.h"

namespace brelm {

class ImageMask : public engine::Graphic, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "ImageMask";

  engine::Handle<engine::RectTransform> inner_trans;
  engine::Handle<engine::RectTransform> outer_trans;
  engine::Vec2 inner_rt{}, inner_lb{};
  engine::Vec2 outer_rt{}, outer_lb{};
  bool realtimeRefresh = false;

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  // Recomputes the four corners from the target and the mask's own rect (no target: unchanged).
  void CalcBounds();
  void OnPopulateMesh(engine::VertexHelper& vh) override;
  // True when the mask takes the touch: everywhere on its rect but inside the target's own rect.
  bool IsRaycastLocationValid(engine::Vec2 screenPoint) override;
  // Points the hole at `target` (null: no hole) and recomputes it at once.
  void SetTarget(engine::RectTransform* target);
  uint64_t DrawHash() const override;

 protected:
  void RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) override;
  void Awake() override;
  void Update() override;

 private:
  // What the hole depends on: this mask's, the target's and the target's children's places.
  uint64_t Placement() const;
  uint64_t placed_ = 0;  // Placement() at the last refresh
};

}  // namespace brelm
