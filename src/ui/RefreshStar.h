#pragma once
// Keeps a top bar's star count current (a plain number).
#include <cstdint>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace brelm {

class RefreshStar : public engine::Component {
 public:
  static constexpr const char* kName = "RefreshStar";
  engine::Handle<engine::Text> NumText;

  std::string TypeName() const override { return kName; }
  void Refresh(int count);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  uint64_t token_ = 0;
};

}  // namespace brelm
