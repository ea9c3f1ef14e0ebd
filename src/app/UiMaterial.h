#pragma once
// A drawing material as the game knows it: the grey-out look. The engine's graphics draw grey
// through a flag, so a material here is that flag, read from a small JSON asset
// ({"grey": true}), kind "material" (built-in resources "Other/ColorGrayMat", "Other/ZTZGray").
#include <memory>
#include <optional>

#include "engine/assets/asset.h"
#include "engine/core/core.h"
#include "src/app/ResManager.h"

namespace brelm {

class UiMaterial : public engine::Asset {
 public:
  bool grey = false;
  // A font material's face colour ("fontColor": "#RRGGBB"), for texts that take the material.
  std::optional<engine::Color> fontColor;
  // The look of an element that has no grey material on it.
  static std::shared_ptr<const UiMaterial> Plain();
  // Registers the asset kind "material"; idempotent.
  static void RegisterKind();
};

template <>
struct ResKind<UiMaterial> {
  static constexpr const char* kName = "material";
};

}  // namespace brelm
