#pragma once
// Draws the UI trees through the drawing layer, and only when something visible changed.
#include <cstdint>
#include <memory>

#include "engine/render/render.h"

namespace brelm::engine {

class UiRenderer {
 public:
  explicit UiRenderer(Renderer& renderer);
  // Walks every canvas; draws a frame when anything visible changed since the last drawn frame
  // (or when `force`). Returns true when it drew.
  bool Draw(bool force = false);
  Renderer& renderer() { return renderer_; }
  uint64_t framesDrawn() const { return drawn_; }
  uint64_t framesSkipped() const { return skipped_; }
  ColorF clearColor{0.55f, 0.78f, 0.93f, 1};

 private:
  uint64_t Signature();
  Renderer& renderer_;
  uint64_t last_signature_ = 0;
  uint64_t drawn_ = 0, skipped_ = 0;
};

}  // namespace brelm::engine
