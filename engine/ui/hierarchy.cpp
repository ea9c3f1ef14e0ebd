#include "engine/ui/hierarchy.h"

#include <algorithm>

namespace brelm::engine {
namespace {

Canvas* CanvasOn(GameObject* o) {
  if (!(o->componentKinds() & kUiCanvas)) return nullptr;
  for (auto& comp : o->components())
    if (comp->kindBits & kUiCanvas) return static_cast<Canvas*>(comp.get());
  return nullptr;
}

SortingGroup* SortingOn(GameObject* o) {
  if (!(o->componentKinds() & kUiSorting)) return nullptr;
  for (auto& comp : o->components())
    if ((comp->kindBits & kUiSorting) && comp->enabled()) return static_cast<SortingGroup*>(comp.get());
  return nullptr;
}

// Whether `o` starts a batch of its own, and at which order. A sorting group wins over a
// canvas on the same object: it is the later, more specific request.
bool StartsBatch(GameObject* o, int& sorting) {
  if (!(o->componentKinds() & (kUiSorting | kUiCanvas))) return false;
  if (SortingGroup* g = SortingOn(o)) {
    sorting = g->sortingOrder;
    return true;
  }
  Canvas* c = CanvasOn(o);
  if (!c || !c->enabled()) return false;
  if (c->isRootCanvas() || c->overrideSorting) {
    sorting = c->sortingOrder;
    return true;
  }
  return false;
}

struct Batch {
  GameObject* root;
  int sorting;
  size_t order;
};

void CollectCandidates(GameObject* o, std::vector<GameObject*>& out) {
  if (!o->activeSelf()) return;
  if (o->componentKinds() & (kUiSorting | kUiCanvas)) out.push_back(o);
  for (GameObject* child : o->children()) CollectCandidates(child, out);
}

// The objects that may start a batch, in tree order: those of active subtrees holding a canvas
// or a sorting group. A walk every frame need not visit the whole tree to find them: they stay
// while the tree's structure does (objects made, destroyed, moved, shown or hidden, components
// added all change its version). Whether each starts a batch now is asked on every walk.
const std::vector<GameObject*>& BatchCandidates() {
  static uint64_t version = 0;
  static std::vector<GameObject*> list;
  const uint64_t now = World::Get().structureVersion();
  if (now != version) {
    list.clear();
    for (GameObject* root : World::Get().Roots()) CollectCandidates(root, list);
    version = now;
  }
  return list;
}

void VisitTree(GameObject* o, GameObject* batch_root, UiVisitor& v, int sorting, int& depth) {
  if (!o->activeSelf()) return;
  // After an idle wait the tree is cold in the caches and the walk chases one pointer after
  // another: every child, and this object's components, are asked for up front so that their
  // loads overlap; the next sibling's component list is asked for before this child's subtree.
  const std::vector<GameObject*>& kids = o->children();
  for (GameObject* child : kids) {
    const char* at = reinterpret_cast<const char*>(child);
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
    __builtin_prefetch(at + 128);
  }
  const bool graphics = o->componentKinds() & kUiGraphic;
  if (graphics)
    for (auto& comp : o->components()) __builtin_prefetch(comp.get());
  int own = 0;
  if (o != batch_root && StartsBatch(o, own)) return;  // drawn with its own batch
  if (!v.Enter(o)) return;
  if (graphics)
    for (auto& comp : o->components()) {
      if (!comp->enabled()) continue;
      if (comp->kindBits & kUiGraphic) v.Visit(static_cast<Graphic*>(comp.get()), sorting, depth++);
    }
  for (size_t i = 0; i < kids.size(); ++i) {
    if (i + 1 < kids.size()) __builtin_prefetch(kids[i + 1]->components().data());
    VisitTree(kids[i], batch_root, v, sorting, depth);
  }
  v.Exit(o);
}

}  // namespace

void UiHierarchy::Walk(UiVisitor& v) {
  std::vector<Batch> batches;
  for (GameObject* o : BatchCandidates()) {
    int sorting = 0;
    if (StartsBatch(o, sorting)) batches.push_back({o, sorting, batches.size()});
  }
  std::stable_sort(batches.begin(), batches.end(),
                   [](const Batch& a, const Batch& b) { return a.sorting < b.sorting; });
  int depth = 0;
  for (auto& b : batches) {
    GameObject* o = b.root;
    if (!o->activeInHierarchy()) continue;
    v.BeginBatch(o, b.sorting);
    VisitTree(o, o, v, b.sorting, depth);
    v.EndBatch(o);
  }
}

void UiHierarchy::ForEachGraphicInDrawOrder(const std::function<void(Graphic*, int, int)>& fn) {
  struct V : UiVisitor {
    const std::function<void(Graphic*, int, int)>* fn;
    void Visit(Graphic* g, int s, int d) override { (*fn)(g, s, d); }
  } v;
  v.fn = &fn;
  Walk(v);
}

std::vector<GameObject*> UiHierarchy::MaskAncestors(GameObject* o) {
  std::vector<GameObject*> out;
  for (GameObject* p = o ? o->parent() : nullptr; p; p = p->parent()) {
    bool mask = false;
    if (p->componentKinds() & kUiMask)
      for (auto& c : p->components())
        if (c->enabled() && (dynamic_cast<Mask*>(c.get()) || dynamic_cast<RectMask2D*>(c.get())))
          mask = true;
    if (mask) out.push_back(p);
  }
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace brelm::engine
