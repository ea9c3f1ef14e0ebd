#pragma once
// The tutorials' typing: one more whole code point per step, so a character outside the 16-bit
// range never shows half of itself.
#include <string>

#include "engine/ui/text.h"

namespace brelm {

class TypeWriter {
 public:
  // Shows one more code point of `all` in `text` (which may be null); false once all were shown.
  static bool Step(engine::Text* text, const std::u32string& all, int& index);
};

}  // namespace brelm
