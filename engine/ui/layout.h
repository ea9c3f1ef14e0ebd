#pragma once
// Layout groups and fitters. Layout runs once per frame before drawing (a frame hook), on every
// active group whose children or sizes changed, children before parents for fitters.
#include <memory>
#include <string>

#include "engine/core/core.h"

namespace brelm::engine {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
};

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

// Overrides the sizes a layout group reads from a child.
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  std::string TypeName() const override { return "LayoutElement"; }
  std::unique_ptr<Component> Clone() const override;
};

// Anything that reports a preferred size (texts, images, layout groups).
struct ILayoutSource {
  virtual ~ILayoutSource() = default;
  virtual float preferredWidth() const = 0;
  virtual float preferredHeight() const = 0;
};

class LayoutGroup : public Component, public ILayoutSource {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = false, childForceExpandHeight = false;
  bool reverseArrangement = false;

  // Positions (and, when controlled, sizes) the active children now.
  virtual void SetLayout() = 0;
  void MarkDirty() { dirty_ = true; }

 protected:
  void CopyLayout(const LayoutGroup& o);
  void OnEnable() override { dirty_ = true; }
  bool dirty_ = true;
  friend class LayoutSystem;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  std::string TypeName() const override { return "HorizontalLayoutGroup"; }
  std::unique_ptr<Component> Clone() const override;
  void SetLayout() override;
  float preferredWidth() const override;
  float preferredHeight() const override;
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  std::string TypeName() const override { return "VerticalLayoutGroup"; }
  std::unique_ptr<Component> Clone() const override;
  void SetLayout() override;
  float preferredWidth() const override;
  float preferredHeight() const override;
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vec2 cellSize{100, 100};
  Vec2 spacing2{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  std::string TypeName() const override { return "GridLayoutGroup"; }
  std::unique_ptr<Component> Clone() const override;
  void SetLayout() override;
  float preferredWidth() const override;
  float preferredHeight() const override;
  int ColumnCount() const;
};

// Sizes its own rect to the preferred size of what it holds.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  std::string TypeName() const override { return "ContentSizeFitter"; }
  std::unique_ptr<Component> Clone() const override;
  void Fit();
};

// Runs every layout group and fitter in the tree now (the frame hook calls it each frame).
class LayoutSystem {
 public:
  static void RunAll();
  static void Rebuild(GameObject* root);  // immediate, like a forced layout rebuild
  static float PreferredWidth(const GameObject* o);
  static float PreferredHeight(const GameObject* o);
};

}  // namespace brelm::engine
