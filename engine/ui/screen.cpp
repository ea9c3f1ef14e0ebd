/*
 * Holds the design screen's size, top inset and output pixels in one static state and keeps root
 * canvases fitted to it. Set stores new values, raises the version and refits the root canvases;
 * MakeRootCanvas fits a single one when it is set up.
 */
#include "engine/ui/screen.h"

#include "engine/ui/graphic.h"
#include "engine/ui/hierarchy.h"

namespace brelm::engine {
namespace {
struct ScreenState {
  float height = 1920;
  float safe_top = 0;
  int px_w = 1080, px_h = 1920;
  uint64_t version = 1;
};
ScreenState& S() {
  static ScreenState s;
  return s;
}
void FitCanvas(Canvas* c) {
  RectTransform* rt = c->transform();
  Vec2 size{UiScreen::kWidth, S().height};
  // A canvas that already fits is not marked changed.
  if (rt->pivot == Vec2{0, 0} && rt->anchoredPosition == Vec2{0, 0} && rt->sizeDelta == size &&
      rt->anchorMin == Vec2{0, 0} && rt->anchorMax == Vec2{0, 0})
    return;
  rt->anchorMin = {0, 0};
  rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->anchoredPosition = {0, 0};
  rt->sizeDelta = size;
  rt->localScale = {1, 1, 1};
  rt->localRotationZ = 0;
  rt->MarkChanged();
}
}  // namespace

float UiScreen::Height() { return S().height; }
float UiScreen::SafeAreaTop() { return S().safe_top; }
int UiScreen::PixelWidth() { return S().px_w; }
int UiScreen::PixelHeight() { return S().px_h; }
uint64_t UiScreen::version() { return S().version; }

void UiScreen::Set(float designHeight, float safeTop, int pw, int ph) {
  auto& s = S();
  // Repeating the same values leaves the version alone, so it moves only on a real change.
  if (s.height == designHeight && s.safe_top == safeTop && s.px_w == pw && s.px_h == ph) return;
  s.height = designHeight;
  s.safe_top = safeTop;
  s.px_w = pw;
  s.px_h = ph;
  ++s.version;
  // Comes after the stores, because FitCanvas reads the new height from the state.
  FitRootCanvases();
}

Canvas* UiScreen::MakeRootCanvas(GameObject* o, int sortingOrder) {
  Canvas* c = o->GetComponent<Canvas>();
  if (!c) c = o->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  FitCanvas(c);
  return c;
}

void UiScreen::FitRootCanvases() {
  // Looks at root objects alone; a canvas deeper in the tree keeps its size.
  for (GameObject* root : World::Get().Roots())
    if (Canvas* c = root->GetComponent<Canvas>()) FitCanvas(c);
}

}  // namespace brelm::engine
