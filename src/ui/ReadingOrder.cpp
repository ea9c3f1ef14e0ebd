/*
 * Turns a left-to-right row into its mirror image in two passes: the rects of all descendants,
 * then the alignment of the texts. The row's own rect stays as it is. Both passes undo themselves
 * when repeated, so a second call brings back the left-to-right layout.
 */
#include "src/ui/ReadingOrder.h"

#include "engine/ui/text.h"

namespace brelm {

namespace {

engine::TextAnchor Mirrored(engine::TextAnchor a) {
  using A = engine::TextAnchor;
  switch (a) {
    case A::UpperLeft: return A::UpperRight;
    case A::UpperRight: return A::UpperLeft;
    case A::MiddleLeft: return A::MiddleRight;
    case A::MiddleRight: return A::MiddleLeft;
    case A::LowerLeft: return A::LowerRight;
    case A::LowerRight: return A::LowerLeft;
    default: return a;
  }
}

void MirrorChildren(engine::GameObject* obj) {
  for (engine::GameObject* child : obj->children()) {
    if (engine::RectTransform* rt = child->transform()) {
      // Saved because the next line overwrites it. Anchors 0 to 0.25 become 0.75 to 1: the two
      // ends trade places, which keeps min below max.
      const float minX = rt->anchorMin.x;
      rt->anchorMin.x = 1 - rt->anchorMax.x;
      rt->anchorMax.x = 1 - minX;
      rt->pivot.x = 1 - rt->pivot.x;
      rt->anchoredPosition.x = -rt->anchoredPosition.x;
      rt->MarkChanged();
    }
    MirrorChildren(child);
  }
}

}  // namespace

void MirrorForRightToLeft(engine::GameObject* row) {
  if (!row) return;
  MirrorChildren(row);
  for (engine::Text* t : row->GetComponentsInChildren<engine::Text>(true)) {
    t->alignment = Mirrored(t->alignment);
    t->SetVerticesDirty();
  }
}

}  // namespace brelm
