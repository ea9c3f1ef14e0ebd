#pragma once
// A reward shown in place: the item rises by 160 units (times its scale), its icon fades in and
// then both fade out, and it is gone. Children "Icon" and "NumText".
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace brelm {

class RewardItemAnim : public engine::Component {
 public:
  static constexpr const char* kName = "RewardItemAnim";
  static constexpr float kRise = 160;
  std::string TypeName() const override { return kName; }
  // Screens keep a hidden item as their template and copy it; SetInfo finds the parts again.
  std::unique_ptr<engine::Component> Clone() const override {
    auto c = std::make_unique<RewardItemAnim>();
    c->Time = Time;
    c->Alpha = Alpha;
    c->SetEnabled(enabled());
    return c;
  }

  void SetInfo(engine::Vec2 point, float scale, engine::RectTransform* parent,
               const std::string& icon, const std::string& text);

  engine::Handle<engine::Image> Icon;
  engine::Handle<engine::Text> NumText;
  engine::Handle<engine::RectTransform> ThisRect;
  float StartY = 0;
  float EndY = 0;
  float Time = 1;
  float Alpha = 0;
};

}  // namespace brelm
