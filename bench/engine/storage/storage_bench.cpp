// One save of a 4 KB stored record (target: under 0.3 ms median). Run with
// --benchmark_repetitions=10 --benchmark_report_aggregates_only=true for the median.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/crypto/crypto.h"
#include "engine/json/json.h"
#include "engine/storage/storage.h"

namespace {

namespace fs = std::filesystem;

// Measures saving to a preferences store on disk, once with a plain 4096-byte value and once with
// a record that is serialised, encrypted and encoded first. BenchFile supplies a temporary
// directory named after the process id, emptied at the start and removed at the end. In both
// benchmarks it is declared before the store, so the store is destroyed before its directory is
// deleted.
struct BenchFile {
  BenchFile() {
    dir = fs::temp_directory_path() / ("brelm_storage_bench_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~BenchFile() { fs::remove_all(dir); }
  fs::path dir;
};

struct Stats {
  int64_t RegistTime = 1718000000;
  int32_t UserDayNum = 12;
  std::vector<std::string> EveryDayADNum;
  std::vector<std::string> UnlockAreaRecord;
  BRELM_JSON_FIELDS(Stats, BRELM_FIELD(RegistTime), BRELM_FIELD(UserDayNum),
                    BRELM_LIST(EveryDayADNum, everyDayADNum),
                    BRELM_LIST(UnlockAreaRecord, unlockAreaRecord))
};

// A statistics-like record whose stored text is about 4 KB.
Stats MakeRecord() {
  Stats s;
  for (int i = 0; s.EveryDayADNum.size() < 60; ++i) {
    s.EveryDayADNum.push_back("2024-06-" + std::to_string(10 + i % 20) + "__" + std::to_string(i));
  }
  // Gives 0_0 up to 6_5, nine entries for each leading number: 59 / 9 is 6 and 59 % 9 is 5.
  for (int i = 0; i < 60; ++i)
    s.UnlockAreaRecord.push_back(std::to_string(i / 9) + "_" + std::to_string(i % 9));
  return s;
}

void BM_SaveOne4KbValue(benchmark::State& state) {
  BenchFile file;
  brelm::engine::PrefsStore store;
  store.Open(file.dir / "prefs.db");
  std::string value(4096, 'x');
  int64_t n = 0;
  for (auto _ : state) {
    // One byte changes per pass, moving along the value and wrapping at 4096. Pass 0 writes 'a' at
    // index 0, and pass 4096 returns there with 'o', since 4096 % 26 is 14. The counter below
    // advances n.
    value[n % value.size()] = static_cast<char>('a' + n % 26);
    store.SetString("AchievementData_", value);
    store.SetInt("counter", ++n);
    if (!store.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveOne4KbValue)->Unit(benchmark::kMicrosecond);

// The whole write of a stored record: JSON, AES-256-CBC, Base64, one save.
void BM_SaveEncryptedRecord(benchmark::State& state) {
  BenchFile file;
  brelm::engine::PrefsStore store;
  store.Open(file.dir / "prefs.db");
  Stats record = MakeRecord();
  // 32 characters for the key and 16 for the IV, the byte lengths that AES-256 in CBC mode
  // requires.
  const std::string key = "0123456789abcdef0123456789abcdef";
  const std::string iv = "abcdef9876543210";
  size_t stored_size = 0;
  for (auto _ : state) {
    // Changes the record so that each pass encrypts and stores different text.
    ++record.UserDayNum;
    auto cipher =
        brelm::engine::crypto::AesCbcEncrypt(brelm::engine::json::ToJson(record), key, iv);
    std::string text = brelm::engine::crypto::Base64Encode(*cipher);
    stored_size = text.size();
    store.SetString("AchievementData_", text);
    if (!store.Save()) state.SkipWithError("save failed");
  }
  state.counters["stored_bytes"] = static_cast<double>(stored_size);
}
BENCHMARK(BM_SaveEncryptedRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
