#pragma once
// Keeps a top bar's coin count current; also the target the coin flight looks for. The counter
// holds "NumText" (the count) and "CoinIcon" (where flying coins land).
#include <cstdint>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace brelm {

class RefreshCoin : public engine::Component {
 public:
  static constexpr const char* kName = "RefreshCoin";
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
