#pragma once
#include "engine/host/host.h"

namespace brelm {

// A showcase of the platform's widgets (images, nine-slice cards, texts in every language,
// buttons, a scrolling list, sound) shown until the game's own start-up takes over.
class DemoScreen {
 public:
  static void Show(engine::Host& host);
};

}  // namespace brelm
