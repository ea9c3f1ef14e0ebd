#pragma once
// The slide-in of an item of the in-level shop: from 400 units to the right back to its place,
// later items a little slower so that the list ripples in.
#include <string>

#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace brelm {

class ShopItemAnim : public engine::Component {
 public:
  static constexpr const char* kName = "ShopItemAnim";
  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override {
    auto c = std::make_unique<ShopItemAnim>();
    c->SetEnabled(enabled());
    return c;
  }

  void PlayAnimItem1(engine::Ease ease, int index);
  static float Duration(int index) { return 0.41f + 0.05f * static_cast<float>(index); }
};

}  // namespace brelm
