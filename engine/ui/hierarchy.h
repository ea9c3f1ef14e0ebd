#pragma once
// Walks the UI trees in drawing order. Every root canvas, every nested canvas with
// overrideSorting and every object with an enabled SortingGroup is one batch; batches draw by sorting order (ties: the order they were met in
// the trees). Inside a batch the tree is walked depth first, parents before children. Drawing and
// hit-testing both use this walk, so what is drawn on top is hit first.
#include <functional>
#include <vector>

#include "engine/ui/graphic.h"

namespace brelm::engine {

class UiVisitor {
 public:
  virtual ~UiVisitor() = default;
  // A batch starts at `root` (the object holding its canvas or sorting group); masks above
  // `root` still clip it.
  virtual void BeginBatch(GameObject* root, int sortingOrder) { (void)root, (void)sortingOrder; }
  virtual void EndBatch(GameObject* root) { (void)root; }
  // An active object inside a batch whose subtree holds a UI component (a graphic, canvas,
  // canvas group, mask or sorting group); false skips its subtree.
  virtual bool Enter(GameObject* o) { (void)o; return true; }
  virtual void Exit(GameObject* o) { (void)o; }
  // An active, enabled graphic, with the running depth (grows in drawing order).
  virtual void Visit(Graphic* g, int sortingOrder, int depth) = 0;
};

class UiHierarchy {
 public:
  static void Walk(UiVisitor& v);
  // fn(graphic, sorting order, depth)
  static void ForEachGraphicInDrawOrder(const std::function<void(Graphic*, int, int)>& fn);
  // Masks (Mask, RectMask2D) on `o`'s strict ancestors, outermost first.
  static std::vector<GameObject*> MaskAncestors(GameObject* o);
};

}  // namespace brelm::engine
