#pragma once
// Moves its element up by the top safe-area inset, once, when it is created (portrait only).
#include <string>

#include "engine/core/core.h"

namespace brelm {

class AreaTop : public engine::Component {
 public:
  std::string TypeName() const override { return "AreaTop"; }
  // The inset these components use, in design units; 0 or less means none.
  static float Inset();

 protected:
  void Awake() override;
};

}  // namespace brelm
