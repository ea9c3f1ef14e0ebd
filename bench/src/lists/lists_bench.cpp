// Scrolling a 1,000-row recycling list: a frame of the loop after the content moved (the scroll
// view's value notice runs the refresh, which rotates the pool and re-fills the rows that changed
// index), a long jump that re-fills the whole pool, and a frame with the content at rest.
// Virtual clock, so the time is the work.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/tween/tween.h"
#include "engine/ui/screen.h"
#include "src/ui/ListTypes.h"
#include "src/ui/VirtualScroll.h"

using namespace brelm;

namespace {

struct ListScene {
  VirtualScroll* list = nullptr;
  int renders = 0;

  ListScene() {
    engine::Loop::Get().Reset();
    engine::Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
    engine::World::Get().Reset();
    engine::Tweens::Reset();
    RegisterListTypes();
    engine::UiScreen::Set(1920, 0, 1080, 1920);
    auto* canvas = engine::GameObject::Create("UICanvas");
    engine::UiScreen::MakeRootCanvas(canvas);
    auto* go = engine::GameObject::Create("List", canvas);
    go->SetActive(false);
    go->transform()->sizeDelta = {1080, 1600};
    auto* content = engine::GameObject::Create("Content", go);
    content->transform()->pivot = {0.5f, 1};
    auto* row = engine::GameObject::Create("Row", go);
    row->SetActive(false);
    row->transform()->sizeDelta = {1000, 150};
    list = go->AddComponent<VirtualScroll>();
    list->horizontal = false;
    list->movementType = engine::ScrollRect::MovementType::Unrestricted;
    list->inertia = false;
    list->content = engine::Handle<engine::RectTransform>(content->transform());
    list->Item = engine::Handle<engine::RectTransform>(row->transform());
    list->ItemSize = {1000, 150};
    list->Spacing = 12;
    list->Padding = engine::RectOffset{0, 0, 20, 20};
    list->itemRenderer = [this](int index, engine::GameObject* item) {
      renders += index & 1;
      benchmark::DoNotOptimize(item);
    };
    go->SetActive(true);
    list->SetNumItems(1000);
    engine::Loop::Get().Advance(1.0 / 60);
  }
  ~ListScene() {
    engine::World::Get().Reset();
    engine::Tweens::Reset();
    engine::Loop::Get().Reset();
  }
  void MoveTo(float y) {
    list->content->anchoredPosition.y = y;
    list->content->MarkChanged();
  }
};

// A steady fling: 40 units a frame, wrapping at the end of the list.
void BM_ScrollFrame(benchmark::State& state) {
  ListScene scene;
  float y = 0;
  const float end = 1000 * 162.f - 1600;
  for (auto _ : state) {
    y += 40;
    if (y > end) y = 0;
    scene.MoveTo(y);
    engine::Loop::Get().Advance(1.0 / 60);
  }
  state.counters["rows"] = double(scene.list->Pool().size());
}
BENCHMARK(BM_ScrollFrame);

// The content at rest: the frame cost that the list adds is nothing.
void BM_RestFrame(benchmark::State& state) {
  ListScene scene;
  scene.MoveTo(50000);
  engine::Loop::Get().Advance(1.0 / 60);
  for (auto _ : state) engine::Loop::Get().Advance(1.0 / 60);
}
BENCHMARK(BM_RestFrame);

// Set positions far apart: every pool row is re-filled on each refresh.
void BM_JumpRefresh(benchmark::State& state) {
  ListScene scene;
  int index = 0;
  for (auto _ : state) {
    index = (index + 397) % 990;
    scene.list->ScrollToView(index, false);
    scene.list->RefreshItemInfo();
  }
  state.counters["rows"] = double(scene.list->Pool().size());
}
BENCHMARK(BM_JumpRefresh);

}  // namespace
