// Per-frame cost of the tween driver, and of starting and stopping motions.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/tween/tween.h"

namespace brelm::engine {
namespace {

void Fresh() {
  World::Get().Reset();
  Loop::Get().Reset();
  Loop::Get().SetClock(std::make_shared<VirtualClock>());
  Tweens::Reset();
}

// N rect transforms each pulsing for ever, as the breathing buttons of a busy screen do.
void BM_UpdateRunningTweens(benchmark::State& state) {
  Fresh();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    RectTransform* rt = GameObject::Create("Item")->transform();
    Tweens::Scale(rt, 1.05f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) Tweens::Update(1.0 / 60, 1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
  Fresh();
}
BENCHMARK(BM_UpdateRunningTweens)->Arg(100)->Arg(1000)->Arg(10000);

// A sequence of slides and callbacks, like a screen's parts coming in one after another.
void BM_UpdateSequences(benchmark::State& state) {
  Fresh();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto seq = Tweens::Sequence();
    for (int k = 0; k < 4; ++k) {
      RectTransform* rt = GameObject::Create("Part")->transform();
      seq.Append(Tweens::AnchorPosY(rt, 300, 0.5f).SetEase(Ease::OutBack)).AppendCallback([] {});
    }
    seq.SetLoops(-1, LoopType::Restart);
  }
  for (auto _ : state) Tweens::Update(1.0 / 60, 1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
  Fresh();
}
BENCHMARK(BM_UpdateSequences)->Arg(100)->Arg(1000);

// Kill what runs on an object and start a new motion: every tap on a button does this.
void BM_KillAndRestartOnTarget(benchmark::State& state) {
  Fresh();
  const int others = static_cast<int>(state.range(0));
  for (int i = 0; i < others; ++i) {
    RectTransform* rt = GameObject::Create("Other")->transform();
    Tweens::Scale(rt, 2, 100);
  }
  RectTransform* button = GameObject::Create("Button")->transform();
  for (auto _ : state) {
    Tweens::Kill(button);
    Tweens::Scale(button, 0.95f, 0.05f);
    Tweens::Update(1.0 / 60, 1.0 / 60);
  }
  Fresh();
}
BENCHMARK(BM_KillAndRestartOnTarget)->Arg(0)->Arg(1000);

}  // namespace
}  // namespace brelm::engine
