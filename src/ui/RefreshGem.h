#pragma once
// The gem counter of older layouts: it holds its label and does nothing with it.
#include <string>

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace brelm {

class RefreshGem : public engine::Component {
 public:
  static constexpr const char* kName = "RefreshGem";
  engine::Handle<engine::Text> NumText;
  std::string TypeName() const override { return kName; }
};

}  // namespace brelm
