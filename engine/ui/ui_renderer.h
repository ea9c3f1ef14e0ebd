#pragma once
// Draws the UI trees through the drawing layer, and only when something visible changed.
#include <cstdint>
#include <memory>
#include <unordered_map>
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
  // The graphic's own draw hash, and the key of the pixels its mesh lands on worked out from it
  // and the place: a move or scale below the back-end's pixel steps keeps the key.
  uint64_t look = 0, shape = 0;
  bool covers = false;  // an opaque picture over the whole output: nothing beneath shows
};

// A region frame's step with kept pixels: saved or put back when the drawing reaches the piece
// at `from` (this frame's drawing order).
struct RegionUnderStep {
  size_t from = 0;
  size_t region = 0;
  bool restore = false;
  int slot = 0;
  RectI rect;
  bool done = false, ok = false;
};

// Where each graphic's piece lies in a frame's pieces, by key: a sorted table that keeps its
// storage from frame to frame.
class PieceIndex {
 public:
  static constexpr size_t kNone = size_t(-1);
  void Build(const std::vector<UiPiece>& pieces);
  size_t Find(uint64_t key) const;

 private:
  std::vector<std::pair<uint64_t, size_t>> by_key_;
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
  // Region frames that started a region from the kept pixels under a graphic changing in place.
  uint64_t underRestores() const { return under_restores_; }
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
  uint64_t drawn_ = 0, skipped_ = 0, region_frames_ = 0, under_restores_ = 0;
  bool drew_last_ = false;
  // A frame's working lists, kept with their storage: a pulse's frames then allocate nothing
  // for them (each big allocation after small frees made the heap fold its free lists).
  std::vector<UiPiece> now_;
  std::vector<size_t> matches_;
  std::vector<bool> changed_, kept_;
  std::vector<RectI> dirty_;
  PieceIndex index_;

  // The pixels under a graphic that changes frame after frame in place (a pulsing tile), kept
  // by the renderer: the region frames after start its region there instead of drawing the
  // stack beneath again. Valid while what lies beneath is exactly as it was.
  struct Under {
    int slot = 0;
    uint64_t boundary = 0;  // the key of the first graphic drawn over the kept pixels
    uint64_t cover = 0;     // the key of the covering graphic then (0: none)
    RectI rect;             // output pixels kept
    std::vector<UiPiece> beneath;  // the pieces drawn before the boundary that meet rect
    uint64_t used = 0;             // the drawn frame it last served
  };
  std::vector<RegionUnderStep> PlanUnder(const std::vector<UiPiece>& now, const PieceIndex& index,
                                         const std::vector<bool>& changed, std::vector<RectI>& regions,
                                         size_t cover);
  bool KeepsAgain(uint64_t key, const RectI& region) const;
  void KeepUnder(const std::vector<RegionUnderStep>& steps);
  void DropUnder();
  std::vector<Under> under_;
  std::vector<Under> pending_under_;  // planned this frame, kept once their pixels are saved
  bool redraw_whole_ = false;         // a kept picture could not be put back: draw all next frame
  // The first changed piece of each region in the last region frame, and where.
  std::vector<std::pair<uint64_t, RectI>> last_changes_;
  int next_slot_ = 1;
};

}  // namespace brelm::engine
