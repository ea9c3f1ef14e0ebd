#pragma once
// An endless linear pulse of its own object between 0.9 and 1.1 while shown.
#include <string>

#include "engine/core/core.h"

namespace brelm {

class ScaleLoopAnim : public engine::Component {
 public:
  static constexpr const char* kName = "ScaleLoopAnim";
  static constexpr float kStepSeconds = 0.6f;
  std::string TypeName() const override { return kName; }
  void ReLoad();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Handle<engine::RectTransform> LoopObj;
};

}  // namespace brelm
