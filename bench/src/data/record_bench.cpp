// One record save end to end (JSON, AES, Base64, store commit on a WAL file), and loading every
// record at start. Targets: a save under 0.3 ms median, loading all records under 5 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/storage/storage.h"
#include "src/app/DeviceClock.h"
#include "src/app/TimeUtil.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/AreaService.h"
#include "src/data/service/BagService.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/HomeGiftService.h"
#include "src/data/service/PassService.h"
#include "src/data/service/RecordService.h"
#include "src/data/service/SaveKingModel.h"
#include "src/data/service/SetService.h"
#include "src/data/service/TreasureService.h"

namespace brelm {
namespace {

std::filesystem::path BenchDir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() /
             ("brelm-record-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Settings::Get().LoadDefaults();
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::Prefs::Open(BenchDir() / engine::Prefs::kFileName);
  TimeUtil::SetInitUtil(DeviceClock::LocalNow());
}

void UnloadAll() {
  GameUserService::Instance().Unload();
  BagService::Instance().Unload();
  RecordService::Instance().Unload();
  ActivityService::Instance().Unload();
  AreaService::Instance().Unload();
  PassService::Instance().Unload();
  CollectService::Instance().Unload();
  TreasureService::Instance().Unload();
  SetService::Instance().Unload();
  HomeGiftService::Instance().Unload();
  SaveKingModel::Instance().Unload();
  AchiService::Instance().Unload();
}

void LoadAll() {
  SetService::Instance().Get(nullptr);
  GameUserService::Instance().GetCurUser("China", "cn", "Ann", nullptr);
  PassService::Instance().Get(nullptr);
  AreaService::Instance().Get(nullptr);
  ActivityService::Instance().Get(nullptr);
  TreasureService::Instance().Get(nullptr);
  BagService::Instance().Get(nullptr);
  CollectService::Instance().GetCollect(nullptr);
  RecordService::Instance().Get(nullptr);
  AchiService::Instance().Get(nullptr);
  HomeGiftService::Instance().Init(nullptr);
  SaveKingModel::Instance().Init();
}

// The largest everyday record: the profile, saved by a coin change.
void BM_SaveProfile(benchmark::State& state) {
  Setup();
  UnloadAll();
  LoadAll();
  auto& user = GameUserService::Instance();
  int sign = 1;
  for (auto _ : state) {
    user.AddCoin(sign, "bench");
    sign = -sign;
  }
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// The statistics record with full per-day lists: the heaviest record to save.
void BM_SaveFullStatistics(benchmark::State& state) {
  Setup();
  UnloadAll();
  LoadAll();
  auto& achi = AchiService::Instance();
  for (int i = 0; i < 100; ++i) achi.AddEveryOnlineTime("1/" + std::to_string(i) + "/2024__30");
  for (int i = 0; i < 200; ++i) achi.AddUnlockAreaRecord(i / 20, i % 20);
  for (auto _ : state) achi.AddEveryOnlineTime(1);
}
BENCHMARK(BM_SaveFullStatistics)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// Start-up: every record read, decrypted and parsed from the store in memory.
void BM_LoadAllRecords(benchmark::State& state) {
  Setup();
  UnloadAll();
  LoadAll();  // every entry exists now
  for (auto _ : state) {
    UnloadAll();
    LoadAll();
  }
}
BENCHMARK(BM_LoadAllRecords)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
}  // namespace brelm
