/*
 * Sizes a grid's cells for a canvas 1080 units wide as soon as the component awakes, leaving the
 * cell size alone when the grid or the screen width is missing.
 */
#include "src/ui/ItemWHSet.h"

#include <cstdio>

#include "engine/platform/log.h"
#include "src/app/GameUtil.h"

namespace brelm {

std::unique_ptr<engine::Component> ItemWHSet::Clone() const {
  auto c = std::make_unique<ItemWHSet>();
  c->SetEnabled(enabled());
  return c;
}

void ItemWHSet::Awake() {
  grid_ = engine::Handle<engine::GridLayoutGroup>(gameObject()->GetComponent<engine::GridLayoutGroup>());
  engine::GridLayoutGroup* g = grid_.Get();
  if (!g) {
    engine::Log::Error("ItemWHSet: no GridLayoutGroup on " + gameObject()->name() + "; pages keep their size");
    return;
  }
  const float w = GameUtil::width();
  const float h = GameUtil::height();
  if (w <= 0) {
    engine::Log::Error("ItemWHSet: screen width unknown; pages keep their size");
    return;
  }
  // Screen pixels are scaled by 1080 / w, so a 540 by 1200 screen gives a cell of 1080 by 2400 -
  // SafeAreaH. The width check above keeps this division from meeting zero.
  g->cellSize = {1080 / w * w, 1080 / w * h - GameUtil::SafeAreaH};
  g->MarkDirty();
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f)", g->cellSize.x, g->cellSize.y);
  engine::Log::Info(std::string("grid.cellSize:") + text);
}

}  // namespace brelm
