#pragma once
// Pointer and key input from SDL: the mouse acts as the one touch (first finger only), the
// wheel scrolls, Escape is the phone's back key, closing the window quits the loop. Text input
// goes to the focused input field.
#include <functional>
#include <string>

#include "engine/render/render.h"

namespace brelm::engine {

class SdlInput {
 public:
  // Drains SDL's queue and feeds the event system; positions via the renderer's mapping.
  static void Poll(Renderer& renderer);
  // Where typed text and IME composition go (the focused input field sets these).
  static void SetTextSink(std::function<void(const std::string&)> onText,
                          std::function<void(const std::string&)> onComposition,
                          std::function<void(int key)> onKey);
  static void ClearTextSink();
  enum Key { kBackspace = 1, kEnter = 2, kEscape = 3, kDelete, kLeft, kRight, kHome, kEnd, kPaste };
};

}  // namespace brelm::engine
