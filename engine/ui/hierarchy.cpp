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
  uint32_t at;  // the root's place in the walk's objects
  int sorting;
  size_t order;
};

// One object of the walk, in tree order; `end` is the place just past its subtree.
struct Node {
  GameObject* obj;
  uint32_t end;
};

constexpr uint32_t kWalkKinds = kUiGraphic | kUiSorting | kUiCanvas | kUiMask | kUiCanvasGroup;

// Appends `o`'s active subtree; returns whether it holds anything a walk acts on. Subtrees
// without it (layout holders, anchors, empty leaves) are left out: about half the objects of a
// level screen, each a cache miss on a frame after an idle wait.
bool CollectNodes(GameObject* o, std::vector<Node>& out, std::vector<uint32_t>& candidates) {
  if (!o->activeSelf()) return false;
  const auto at = uint32_t(out.size());
  out.push_back({o, 0});
  bool useful = o->componentKinds() & kWalkKinds;
  if (o->componentKinds() & (kUiSorting | kUiCanvas)) candidates.push_back(at);
  for (GameObject* child : o->children()) useful |= CollectNodes(child, out, candidates);
  if (!useful) {
    out.resize(at);
    return false;
  }
  out[at].end = uint32_t(out.size());
  return true;
}

// The walk's objects and, among them, those that may start a batch (holding a canvas or a
// sorting group). They stay while the tree's structure does (objects made, destroyed, moved,
// reordered, shown or hidden, components added or removed all change its version); whether each
// candidate starts a batch now is asked on every walk.
struct WalkPlan {
  uint64_t version = 0;
  std::vector<Node> nodes;
  std::vector<uint32_t> candidates;
};

const WalkPlan& Plan() {
  static WalkPlan plan;
  const uint64_t now = World::Get().structureVersion();
  if (now != plan.version) {
    plan.nodes.clear();
    plan.candidates.clear();
    for (GameObject* root : World::Get().Roots()) CollectNodes(root, plan.nodes, plan.candidates);
    plan.version = now;
  }
  return plan;
}

// Visits the batch rooted at nodes[first], depth first, parents before children; a nested
// object that starts a batch of its own is drawn with that batch instead.
// `open` holds the objects entered and not yet exited.
void VisitBatch(const std::vector<Node>& nodes, uint32_t first, UiVisitor& v, int sorting, int& depth,
                std::vector<const Node*>& open) {
  uint32_t i = first;
  const uint32_t last = nodes[first].end;
  while (i < last) {
    while (!open.empty() && i >= open.back()->end) {
      v.Exit(open.back()->obj);
      open.pop_back();
    }
    const Node& n = nodes[i];
    // Objects come from all over the heap: ask for those a few places ahead now.
    if (i + 4 < last) __builtin_prefetch(nodes[i + 4].obj);
    if (i + 2 < last && (nodes[i + 2].obj->componentKinds() & kUiGraphic))
      __builtin_prefetch(nodes[i + 2].obj->components().data());
    GameObject* o = n.obj;
    int own = 0;
    if (!o->activeSelf() || (i != first && StartsBatch(o, own)) || !v.Enter(o)) {
      i = n.end;
      continue;
    }
    if (o->componentKinds() & kUiGraphic)
      for (auto& comp : o->components()) {
        if (!comp->enabled()) continue;
        if (comp->kindBits & kUiGraphic) v.Visit(static_cast<Graphic*>(comp.get()), sorting, depth++);
      }
    open.push_back(&n);
    ++i;
  }
  while (!open.empty()) {
    v.Exit(open.back()->obj);
    open.pop_back();
  }
}

}  // namespace

void UiHierarchy::Walk(UiVisitor& v) {
  const WalkPlan& plan = Plan();
  std::vector<Batch> batches;
  batches.reserve(plan.candidates.size());
  for (uint32_t at : plan.candidates) {
    int sorting = 0;
    if (StartsBatch(plan.nodes[at].obj, sorting)) batches.push_back({at, sorting, batches.size()});
  }
  std::stable_sort(batches.begin(), batches.end(),
                   [](const Batch& a, const Batch& b) { return a.sorting < b.sorting; });
  int depth = 0;
  std::vector<const Node*> open;
  open.reserve(32);
  for (auto& b : batches) {
    GameObject* o = plan.nodes[b.at].obj;
    if (!o->activeInHierarchy()) continue;
    v.BeginBatch(o, b.sorting);
    VisitBatch(plan.nodes, b.at, v, b.sorting, depth, open);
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
