// Building a screen-sized template: 200 objects with rects, components with fields and references.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/core.h"

using namespace brelm::engine;

namespace {

// Measures parsing a 200-object screen description into a template and instantiating that
// template. MakeScreen builds the JSON, and Template::Parse turns it into a template or leaves a
// message in the reason string. BenchWidget is the component named in that JSON: it reads three
// plain fields and binds two references, so both kinds of field are exercised. It must be
// registered under the same name that the JSON gives as its type.
class BenchWidget : public Component, public TemplateFields {
 public:
  std::string label;
  Color color;
  float value = 0;
  Handle<GameObject> target;
  Handle<BenchWidget> peer;
  std::string TypeName() const override { return "BenchWidget"; }
  void ReadFields(const Json& f, TemplateContext& ctx) override {
    ctx.Read(f, "label", label);
    ctx.Read(f, "color", color);
    ctx.Read(f, "value", value);
    // References are bound rather than read: the context gets the JSON value together with the
    // handle to fill. The two cover different forms, a plain path for target and an object with
    // ref and component for peer.
    ctx.BindRef(TemplateContext::Field(f, "target"), target);
    ctx.BindRef(TemplateContext::Field(f, "peer"), peer);
  }
};
BRELM_REGISTER_COMPONENT(BenchWidget);

// 1 root, 9 rows of (row, title, 20 cells), 1 footer: 1 + 9 * 22 + 1 = 200 objects; every cell a
// widget that refers to its row's title and to the root's widget.
Json MakeScreen() {
  Json root = {{"name", "Screen"},
               {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
               {"components", Json::array({{{"type", "BenchWidget"}, {"label", "root"}}})},
               {"children", Json::array()}};
  for (int r = 0; r < 9; ++r) {
    // Rows step down by 120 with a height of 110, so row 8 sits at -960 and neighbours leave a gap
    // of 10. Title is the first child, and the cells reach it as ../Title.
    Json row = {{"name", "Row" + std::to_string(r)},
                {"rect", {{"anchoredPosition", {0, -120 * r}}, {"sizeDelta", {1000, 110}}}},
                {"children", Json::array({{{"name", "Title"}}})}};
    for (int c = 0; c < 20; ++c) {
      row["children"].push_back(
          {{"name", "Cell" + std::to_string(c)},
           {"rect",
            {{"anchoredPosition", {c * 48, 0}}, {"sizeDelta", {44, 44}}, {"scale", {1, 1, 1}}}},
           {"components", Json::array({{{"type", "BenchWidget"},
                                        {"label", "cell"},
                                        {"color", "#FFCC00FF"},
                                        {"value", c},
                                        {"target", "../Title"},
                                        {"peer",
                                         {{
                                              "ref",
                                              "/",
                                          },
                                          {"component", "BenchWidget"}}}}})}});
    }
    // The row is added once its 20 cells are in place, because push_back takes it as it stands at
    // that moment.
    root["children"].push_back(row);
  }
  root["children"].push_back({{"name", "Footer"}});
  return root;
}

void BM_InstantiateTemplate200(benchmark::State& state) {
  std::string reason;
  auto tpl =
      Template::Parse(MakeScreen(), "Assets/UIPrefab/BenchScreen", "BenchScreen", {}, reason);
  // The count is checked because the benchmark's name promises 200. A failed parse reports its
  // reason, a wrong size reports the number found, and both return before the timed loop.
  if (!tpl || tpl->objectCount() != 200) {
    state.SkipWithError(
        ("bench template: " + (tpl ? std::to_string(tpl->objectCount()) + " objects" : reason))
            .c_str());
    return;
  }
  GameObject* parent = GameObject::Create("UICanvas");
  for (auto _ : state) {
    GameObject* o = tpl->Instantiate(parent);
    benchmark::DoNotOptimize(o);
    // Destroying the copy is kept out of the measured time, yet done in each pass so that copies
    // do not pile up under the parent.
    state.PauseTiming();
    DestroyImmediate(o);
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(tpl->objectCount());
  DestroyImmediate(parent);
}
BENCHMARK(BM_InstantiateTemplate200)->Unit(benchmark::kMicrosecond);

void BM_ParseTemplate200(benchmark::State& state) {
  // The document is built once, outside the loop, so the time covers parsing alone.
  const Json doc = MakeScreen();
  for (auto _ : state) {
    std::string reason;
    auto tpl = Template::Parse(doc, "Assets/UIPrefab/BenchScreen", "BenchScreen", {}, reason);
    benchmark::DoNotOptimize(tpl);
  }
}
BENCHMARK(BM_ParseTemplate200)->Unit(benchmark::kMicrosecond);

}  // namespace
