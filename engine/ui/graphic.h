#pragma once
// Drawable UI elements. Every Graphic builds a mesh in its RectTransform's local space (design
// units, y up); the UI renderer transforms it to the canvas and hands it to the drawing layer.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/bitmap.h"
#include "engine/ui/events.h"

namespace brelm::engine {

class Texture;   // engine/render
class Renderer;  // engine/render

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

// A picture region of a texture: `rect` in texture pixels (origin top-left), nine-slice
// `border` in pixels (left, bottom, right, top), and the design units one pixel covers.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;
  Vec4 border;
  float pixelsPerUnit = 1.0f;
  float textureWidth = 0, textureHeight = 0;  // pixels of the whole texture
  // The decoded pixels, kept so a grey copy can be made for the grey-out material.
  std::shared_ptr<const Bitmap> pixels;
  mutable std::shared_ptr<Texture> greyTexture;
  // Every pixel has full alpha (known when decoded): drawn over the whole screen it hides
  // everything beneath.
  bool opaque = false;
  Vec2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

struct UIVertex {
  Vec2 position;  // local space
  Color color;
  Vec2 uv;  // 0..1 across the texture, v down
};

// Collects vertices and triangles for one graphic.
class VertexHelper {
 public:
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  int AddVert(Vec2 pos, Color color, Vec2 uv = {}) {
    vertices.push_back({pos, color, uv});
    return int(vertices.size()) - 1;
  }
  void AddTriangle(int a, int b, int c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }
  // Quad from lower-left (p0) to upper-right (p1) with uvs uv0 (lower-left) .. uv1 (upper-right).
  void AddQuad(Vec2 p0, Vec2 p1, Color color, Vec2 uv0 = {0, 1}, Vec2 uv1 = {1, 0});
  int currentVertCount() const { return int(vertices.size()); }

  std::vector<UIVertex> vertices;
  std::vector<int> indices;
};

// Kind bits of the UI's components (Component::kindBits), for walks that run every frame.
enum UiKind : uint32_t {
  kUiGraphic = 1,
  kUiCanvas = 2,
  kUiCanvasGroup = 4,
  kUiMask = 8,
  kUiSorting = 16,
  // Set by the layout pass once it has asked what a component is for layout.
  kUiLayoutChecked = 32,
  kUiLayoutElement = 64,
  kUiLayoutSource = 128
};

// The root of a UI tree, or a nested canvas that changes the sorting order of its subtree.
class Canvas : public Component {
 public:
  Canvas() { kindBits |= kUiCanvas; }
  int sortingOrder = 0;
  bool overrideSorting = false;  // nested canvases: use sortingOrder instead of the parent's
  std::string TypeName() const override { return "Canvas"; }
  std::unique_ptr<Component> Clone() const override;
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The order the subtree draws and hit-tests with.
  int effectiveSortingOrder() const;
};

// Gives one object (an effect, a lifted control) its own sorting order without a canvas: the
// object and its subtree draw and hit-test as a batch at `sortingOrder`, above or below the
// screens around it, while layout and masks above it still apply.
class SortingGroup : public Component {
 public:
  SortingGroup() { kindBits |= kUiSorting; }
  int sortingOrder = 0;
  std::string TypeName() const override { return "SortingGroup"; }
  std::unique_ptr<Component> Clone() const override;
};

// Fades and gates a subtree.
class CanvasGroup : public Component {
 public:
  CanvasGroup() { kindBits |= kUiCanvasGroup; }
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  std::string TypeName() const override { return "CanvasGroup"; }
  std::unique_ptr<Component> Clone() const override;
};

class Graphic : public Component, public ICanvasRaycastFilter {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  // Draws the graphic in grey (the grey-out material of disabled buttons).
  bool grey = false;
  // Multiplied into `color` when drawing; selectables set it by state so game code keeps `color`.
  Color stateTint{1, 1, 1, 1};

  Graphic();
  // Builds the mesh in local space. The default is one quad over the rect in `color`.
  virtual void OnPopulateMesh(VertexHelper& vh);
  // The texture the mesh samples; null draws untextured.
  virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
  // Called before drawing: make textures that do not exist yet (sprites decoded without a
  // renderer, text pictures).
  virtual void PrepareTextures(Renderer& renderer) { (void)renderer; }
  // Default filter: takes every touch inside its rect.
  bool IsRaycastLocationValid(Vec2 screenPoint) override;
  // Asks for a new mesh before the next drawing.
  void SetVerticesDirty() { ++mesh_version_; }
  uint64_t meshVersion() const { return mesh_version_; }
  // Changes whenever what this graphic draws changes (fields included), so unchanged frames skip.
  virtual uint64_t DrawHash() const;
  // Alpha multiplied down the canvas groups above, for drawing.
  float InheritedAlpha() const { return InheritedAlphaAt(gameObject()); }
  // The same for any object: what a graphic on `o` inherits.
  static float InheritedAlphaAt(const GameObject* o);
  void CrossFadeAlpha(float alpha, float duration);

 protected:
  void RemapReferences(const std::function<Object*(const Object*)>& map) override;
  uint64_t mesh_version_ = 1;
};

// A sprite drawn simple, nine-sliced, tiled or filled.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;
  bool fillCenter = true;
  // For raycasts: a touch on a pixel with alpha below this passes through (0 = rect test).
  float alphaHitTestMinimumThreshold = 0;

  std::string TypeName() const override { return "Image"; }
  std::unique_ptr<Component> Clone() const override;
  void OnPopulateMesh(VertexHelper& vh) override;
  std::shared_ptr<Texture> mainTexture() const override;
  void PrepareTextures(Renderer& renderer) override;
  uint64_t DrawHash() const override;
  void SetSprite(std::shared_ptr<Sprite> s) {
    sprite = std::move(s);
    SetVerticesDirty();
  }
  void SetNativeSize();
  // True when the picture lands wholly outside the canvas (a page beside the one shown).
  bool OffCanvas() const;
  // Its sprite's texture was let go while it lies off the canvas: no picture is made for it
  // again until its place changes.
  void ParkOffCanvas();

 private:
  bool parked_ = false;
  uint64_t parked_chain_ = 0;
  float parked_height_ = 0;
};

// Clips its children to its rect (a rectangular mask). With `showMaskGraphic` off the graphic on
// the same object is not drawn.
class Mask : public Component {
 public:
  Mask() { kindBits |= kUiMask; }
  bool showMaskGraphic = true;
  std::string TypeName() const override { return "Mask"; }
  std::unique_ptr<Component> Clone() const override;
};
class RectMask2D : public Component {
 public:
  RectMask2D() { kindBits |= kUiMask; }
  std::string TypeName() const override { return "RectMask2D"; }
  std::unique_ptr<Component> Clone() const override;
};

}  // namespace brelm::engine
