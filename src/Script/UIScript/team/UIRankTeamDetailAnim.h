#pragma once
// The team row's details bubble: each time it becomes active it pops from a tenth of its size.
//
// Template type "UIRankTeamDetailAnim", no fields.
#include <memory>
#include <string>

#include "engine/core/core.h"

namespace brelm {

class UIRankTeamDetailAnim : public engine::Component {
 public:
  static constexpr const char* kName = "UIRankTeamDetailAnim";
  static constexpr float kStartScale = 0.1f;
  static constexpr float kPopSeconds = 0.2f;

  engine::Handle<engine::RectTransform> ThisRect;

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<UIRankTeamDetailAnim>();
  }
  void SetPos();

 protected:
  void Awake() override;
  void OnEnable() override { SetPos(); }
};

}  // namespace brelm
