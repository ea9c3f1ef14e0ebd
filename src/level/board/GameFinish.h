#pragma once
// The tray view: the place anchors, the clear particles and the extra-place button. (The view
// builds on this; the tray logic only asks it to refresh the extra-place button.)
#include <string>

#include "engine/core/core.h"

namespace brelm {

class GameFinish : public engine::Component {
 public:
  static constexpr const char* kName = "GameFinish";

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<GameFinish>();
  }

  // Shows the extra-place button again for a new level.
  void ReflashAddPos() { ++refreshes_; }
  int Refreshes() const { return refreshes_; }

 private:
  int refreshes_ = 0;
};

}  // namespace brelm
