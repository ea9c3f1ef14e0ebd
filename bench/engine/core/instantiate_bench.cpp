#include <benchmark/benchmark.h>

#include "engine/core/core.h"

namespace brelm::engine {
namespace {

// Two small components of the kind a panel template carries: plain fields and a reference into
// the tree that Instantiate has to remap.
class Label : public Component {
 public:
  std::string text = "label";
  Color color{};
  std::unique_ptr<Component> Clone() const override {
    auto c = std::make_unique<Label>();
    c->text = text;
    c->color = color;
    return c;
  }
};

class Pointer : public Component {
 public:
  Handle<GameObject> target;
  int value = 3;
  std::unique_ptr<Component> Clone() const override {
    auto c = std::make_unique<Pointer>();
    c->target = target;
    c->value = value;
    return c;
  }
  void RemapReferences(const std::function<Object*(const Object*)>& map) override {
    if (auto* o = map(target.Get())) target = static_cast<GameObject*>(o);
  }
};

// 1 root, 9 groups of 10 rows with an icon each (190 objects), then footers up to 200.
GameObject* BuildTree() {
  GameObject* root = GameObject::Create("Panel");
  int count = 1;
  for (int g = 0; g < 9; ++g) {
    GameObject* group = GameObject::Create("Group" + std::to_string(g), root);
    ++count;
    for (int r = 0; r < 10; ++r) {
      GameObject* row = GameObject::Create("Row" + std::to_string(r), group);
      GameObject* icon = GameObject::Create("Icon", row);
      count += 2;
      for (GameObject* o : {row, icon}) {
        o->AddComponent<Label>();
        o->AddComponent<Pointer>()->target = group;
      }
    }
  }
  while (count < 200) {
    GameObject::Create("Footer" + std::to_string(count), root)->AddComponent<Label>();
    ++count;
  }
  return root;
}

void BM_Instantiate200(benchmark::State& state) {
  World::Get().Reset();
  GameObject* original = BuildTree();
  original->SetActive(false);  // a template stays hidden; copies wake when shown
  for (auto _ : state) {
    GameObject* copy = Instantiate(original);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    DestroyImmediate(copy);
    state.ResumeTiming();
  }
  World::Get().Reset();
}
BENCHMARK(BM_Instantiate200)->Unit(benchmark::kMicrosecond);

void BM_Instantiate200Active(benchmark::State& state) {
  World::Get().Reset();
  GameObject* original = BuildTree();
  for (auto _ : state) {
    GameObject* copy = Instantiate(original);  // with Awake and OnEnable on every component
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    DestroyImmediate(copy);
    state.ResumeTiming();
  }
  World::Get().Reset();
}
BENCHMARK(BM_Instantiate200Active)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brelm::engine
