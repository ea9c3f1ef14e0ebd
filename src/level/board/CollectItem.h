#pragma once
// One collect counter of the level screen: its target and how many collectibles it still waits
// for. (The counter's view builds on this.)
#include <string>

#include "engine/core/core.h"
#include "src/level/TargetCnf.h"

namespace brelm {

class CollectItem : public engine::Component {
 public:
  static constexpr const char* kName = "CollectItem";

  TargetCnf Tcnf;
  int CurNum = 0;

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override {
    auto c = std::make_unique<CollectItem>();
    c->Tcnf = Tcnf;
    c->CurNum = CurNum;
    return c;
  }

  void Init(const TargetCnf& target) {
    Tcnf = target;
    CurNum = target.num;
  }
  // One collectible arrived.
  void AddTarget() { CurNum -= 1; }
};

}  // namespace brelm
