#pragma once
// Draws the UI trees through the drawing layer, and only when something visible changed.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/render.h"

namespace brelm::engine {

// One drawn graphic as the last frame saw it: a hash of what its pixels depend on and the output
// pixels it can touch.
struct UiPiece {
  uint64_t key = 0;  // the graphic's id
  uint64_t hash = 0;
  RectI box;
  // The transform's chain version and the hash of the graphic's place worked out from it: an
  // unchanged chain keeps the place without working it out again.
  uint64_t chain = 0, place = 0;
  bool covers = false;  // an opaque picture over the whole output: nothing beneath shows
};

class UiRenderer {
 public:
  explicit UiRenderer(Renderer& renderer);
  // Walks every canvas; draws when anything visible changed since the last drawn frame (or
  // when `force`): only the screen regions that changed when they are a small part of it
  // (pixels as a whole frame's), else the whole frame. Returns true when it drew.
  bool Draw(bool force = false);
  Renderer& renderer() { return renderer_; }
  uint64_t framesDrawn() const { return drawn_; }
  uint64_t framesSkipped() const { return skipped_; }
  uint64_t regionFrames() const { return region_frames_; }  // drawn frames that drew by regions
  // True when the last Draw call drew (the loop keeps a full frame rate while things change).
  bool drewLastFrame() const { return drew_last_; }
  ColorF clearColor{0.55f, 0.78f, 0.93f, 1};

 private:
  Renderer& renderer_;
  static constexpr size_t kNoCover = size_t(-1);
  std::vector<UiPiece> pieces_;  // of the last Draw, in drawing order
  size_t cover_ = kNoCover;      // the last of pieces_ that covers the whole output
  uint64_t screen_version_ = 0;
  ColorF drawn_clear_;
  uint64_t drawn_ = 0, skipped_ = 0, region_frames_ = 0;
  bool drew_last_ = false;
};

}  // namespace brelm::engine
