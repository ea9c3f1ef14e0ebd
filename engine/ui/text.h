#pragma once
// The UI text component: shaped, wrapped, aligned text in any of the game's languages through
// the text service, drawn as one texture. Inline sprites (<sprite=N>) come from `spriteSet`.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace brelm::engine {

class Text : public Graphic, public ILayoutSource {
 public:
  enum class Direction { Auto, LeftToRight, RightToLeft, Visual };
  float fontSize = 44;  // design units
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool truncate = false;  // cut lines that do not fit the rect instead of letting them run over
  bool bestFit = false;
  float bestFitMin = 10, bestFitMax = 60;
  float lineSpacing = 1.0f;
  // Off for text that comes from other players: tags are shown as typed.
  bool richText = true;
  Direction direction = Direction::Auto;
  std::vector<std::shared_ptr<Sprite>> spriteSet;

  Text();
  std::string TypeName() const override { return "Text"; }
  std::unique_ptr<Component> Clone() const override;

  const std::string& text() const { return text_; }
  virtual void SetText(const std::string& t);

  void OnPopulateMesh(VertexHelper& vh) override;
  std::shared_ptr<Texture> mainTexture() const override { return texture_; }
  void PrepareTextures(Renderer& renderer) override;
  uint64_t DrawHash() const override;
  float preferredWidth() const override;
  float preferredHeight() const override;
  // The size best fit chose in the last drawing (design units), or fontSize.
  float resolvedFontSize() const { return resolved_size_; }
  // Lets go of the picture of a label drawn wholly outside the canvas (a page beside the one
  // shown); it is made again once the label, its text or its place changes. Returns the bytes.
  int64_t ReleaseIfOffCanvas();

 protected:
  void CopyText(const Text& from);
  // The string handed to the text service (subclasses shape it first).
  virtual const std::string& shownText() const { return text_; }
  virtual Direction shownDirection() const { return direction; }
  std::string text_;

 private:
  // What the picture was made from, besides the text (kept apart: no copy of it per frame).
  struct Key {
    int size = 0, box_w = 0, box_h = 0, align = 0, best_min = 0, best_max = 0, dir = 0;
    bool wrap = false, truncate = false, best = false, rich = false, bold = false;
    float spacing = 0;
    uint8_t r = 0, g = 0, b = 0;
    size_t sprites = 0;
    bool operator==(const Key&) const = default;
  };
  Key MakeKey(float scale) const;
  bool DrawnTexelForPixel() const;
  // Both pictures' corners land on exact places (see text.cpp).
  bool CutFits(const Rect& whole, const Rect& cut) const;
  std::shared_ptr<Texture> texture_;
  Key key_;
  std::string key_text_;
  float scale_ = 1;
  Rect bitmap_local_{};  // where the picture sits in local space
  Rect whole_local_{};   // where the whole box's picture would sit
  bool plain_ = false;   // drawn texel for pixel when last made
  bool cut_ = false;     // the picture holds only the ink
  float resolved_size_ = 0;
  uint64_t text_version_ = 1;
  // The checks of where the picture lands, as of transform chain `placed_chain_` (0: none).
  uint64_t placed_chain_ = 0;
  float placed_scale_ = 0;
  bool placed_plain_ = false, placed_fits_ = false;
  // Released off the canvas, with its transform chain and the canvas height of that moment.
  bool parked_ = false;
  uint64_t parked_chain_ = 0;
  float parked_height_ = 0;
};

}  // namespace brelm::engine
