#pragma once
// An endless clockwise spin of its own object, one turn every two seconds while shown.
#include <string>

#include "engine/core/core.h"

namespace brelm {

class CircleAnim : public engine::Component {
 public:
  static constexpr const char* kName = "CircleAnim";
  static constexpr float kTurnSeconds = 2;
  std::string TypeName() const override { return kName; }
  void ReLoad();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Handle<engine::RectTransform> Circle;
};

}  // namespace brelm
