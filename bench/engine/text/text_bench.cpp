// 100 labels of 20 characters each, fonts already open (the service is warmed first).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/text/text.h"

namespace {

using namespace brelm::engine::text;

// Twenty characters each.
const std::vector<std::string> kLatin = {"Level 12: tap tiles!", "Coins 1,250 and more",
                                         "Energy full - play n", "Stufe 12 Größe Ärger",
                                         "Уровень 12 плитки ок"};
// Chinese, Arabic, Thai and Korean lines, then one mixing Latin, emoji and Chinese, so a single
// pass crosses several scripts and both writing directions.
const std::vector<std::string> kMixed = {"体力已满关卡十二开始了朋友们快来玩吧！！",
                                         "المستوى 12 اجمع ثلاث قطع", "สวัสดีชาวโลกผู้เล่นที่ยิ่งใหญ่",
                                         "레벨 12 같은 타일 세 개를 맞춰", "Level 12 🍎🐱 方块 ok!"};

// One service for all benchmarks here, built on the first call. Whatever it keeps, such as open
// fonts, carries over from one benchmark to the next.
TextService& Service() {
  static TextService service;
  return service;
}

// Shared body of three benchmarks: draw chooses between rendering pixels and only measuring the
// layout. The warm-up renders each text in both cases, before timing starts.
void RenderLabels(benchmark::State& state, const std::vector<std::string>& texts, bool draw) {
  TextRequest req;
  req.size = 44;
  req.box_width = 600;
  req.box_height = 70;
  req.alignment = TextAnchor::MiddleCenter;
  for (const std::string& t : texts) {  // open every font once
    req.text = t;
    Service().Render(req);
  }
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      // With five texts, each one comes up 20 times in a pass of 100. Only the text changes, the
      // rest of the request is reused.
      req.text = texts[size_t(i) % texts.size()];
      if (draw) {
        RenderedText r = Service().Render(req);
        benchmark::DoNotOptimize(r.bitmap.pixels.data());
      } else {
        TextLayout l = Service().Measure(req);
        benchmark::DoNotOptimize(l.lines.data());
      }
    }
  }
  // An item is one label, so the reported rate is labels per second.
  state.SetItemsProcessed(state.iterations() * 100);
}

void BM_Render100LatinLabels(benchmark::State& s) {
  RenderLabels(s, kLatin, true);
}
void BM_Render100MixedScriptLabels(benchmark::State& s) {
  RenderLabels(s, kMixed, true);
}
void BM_Measure100LatinLabels(benchmark::State& s) {
  RenderLabels(s, kLatin, false);
}

// Uses the Latin texts with best_fit on, bounds of 12 and 60, and a box 300 wide instead of the
// 600 in RenderLabels.
void BM_Render100BestFitLabels(benchmark::State& state) {
  TextRequest req;
  req.size = 60;
  req.best_fit = true;
  req.best_fit_min = 12;
  req.best_fit_max = 60;
  req.box_width = 300;
  req.box_height = 60;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      req.text = kLatin[size_t(i) % kLatin.size()];
      RenderedText r = Service().Render(req);
      benchmark::DoNotOptimize(r.bitmap.pixels.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * 100);
}

}  // namespace

// Registered in the order they should run, all in the same process and on the same service.
BENCHMARK(BM_Render100LatinLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render100MixedScriptLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Measure100LatinLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render100BestFitLabels)->Unit(benchmark::kMillisecond);
