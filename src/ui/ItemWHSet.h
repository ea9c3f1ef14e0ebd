#pragma once
// Sizes the grid of the home screen's pages so that one cell is one full screen less the top
// safe-area inset.
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/layout.h"

namespace brelm {

class ItemWHSet : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ItemWHSet";

  std::string TypeName() const override { return kTypeName; }
  std::unique_ptr<engine::Component> Clone() const override;
  engine::GridLayoutGroup* grid() const { return grid_.Get(); }

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::GridLayoutGroup> grid_;
};

}  // namespace brelm
