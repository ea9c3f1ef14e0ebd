// Parsing a 200 KB configuration table into records. Run with --benchmark_repetitions=10
// --benchmark_report_aggregates_only=true for the median.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace {

// Measures reading and writing a table of shop rows as JSON. Table builds the text once from
// generated ShopCnf rows, each holding a list of PropsClass entries. The parse benchmark reads
// that text again and again, while the write benchmark parses it once and then serialises the
// resulting rows.
struct PropsClass {
  std::string PropsName;
  int32_t PropsId = 0;
  int32_t PropsNum = 0;
  BRELM_JSON_FIELDS(PropsClass, BRELM_FIELD(PropsName), BRELM_FIELD(PropsId), BRELM_FIELD(PropsNum))
};

struct ShopCnf {
  std::string Name;
  float Discount = 0;
  double OldPrice = 0;
  double NewPrice = 0;
  int64_t Time = 0;
  int32_t InfinityEnergy = 0;
  std::vector<PropsClass> Props;
  BRELM_JSON_FIELDS(ShopCnf, BRELM_FIELD(Name), BRELM_FIELD(Discount), BRELM_FIELD(OldPrice),
                    BRELM_FIELD(NewPrice), BRELM_FIELD(Time), BRELM_FIELD(InfinityEnergy),
                    BRELM_FIELD(Props))
};

// A table of shop rows, written by the layer itself, grown until it is 200 KB.
const std::string& Table() {
  // The static is initialised by the first call, which both benchmarks make before their timed
  // loops.
  static const std::string text = [] {
    std::vector<ShopCnf> rows;
    std::string out;
    for (int i = 0; out.size() < 200 * 1024; ++i) {
      ShopCnf row;
      row.Name = "礼包_" + std::to_string(i);
      row.Discount = 0.05f * static_cast<float>(i % 19);
      row.OldPrice = 4.99 + i % 7;
      row.NewPrice = 1.99 + i % 5;
      row.Time = 1718000000 + i * 3600;
      row.InfinityEnergy = (i % 4) * 1800;
      // Entries are filled by position, so this depends on the field order in PropsClass. Row 6
      // gets the ids 10006, 10007, 10000 and 10001 with the amounts 1, 6, 11 and 16.
      for (int k = 0; k < 4; ++k) row.Props.push_back({"item", 10000 + (i + k) % 8, k * 5 + 1});
      rows.push_back(row);
      // Serialising all rows for each new one would be quadratic, so the size is refreshed at
      // every 64th index. The loop can therefore end only just after a refresh, with 1, 65, 129
      // and so on rows, and the text may overshoot 200 KB by up to 64 rows.
      if (i % 64 == 0) out = brelm::engine::json::ToJson(rows);
    }
    return brelm::engine::json::ToJson(rows);
  }();
  return text;
}

void BM_ParseTable200Kb(benchmark::State& state) {
  const std::string& text = Table();
  size_t rows = 0;
  for (auto _ : state) {
    auto parsed = brelm::engine::json::FromJson<std::vector<ShopCnf>>(text);
    if (!parsed) state.SkipWithError("parse failed");
    rows = parsed->size();
    benchmark::DoNotOptimize(parsed);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["kb"] = static_cast<double>(text.size()) / 1024.0;
  // Lets the library report throughput in bytes of JSON text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseTable200Kb)->Unit(benchmark::kMillisecond);

void BM_WriteTable200Kb(benchmark::State& state) {
  auto rows = *brelm::engine::json::FromJson<std::vector<ShopCnf>>(Table());
  for (auto _ : state) {
    std::string text = brelm::engine::json::ToJson(rows);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_WriteTable200Kb)->Unit(benchmark::kMillisecond);

}  // namespace
