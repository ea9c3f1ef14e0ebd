// Frame encode and decode of a 4 KB reply, and one command from Send to its handler through the
// fake data service on 127.0.0.1 (the pump's fixed step included).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "src/data/backend/EncryUtil.h"
#include "src/data/backend/ZoltData.h"
#include "tests/fakes/fake_backend.h"

namespace {
using namespace brelm;

// Measures encrypting and decrypting a 4 KB message, and a command's round trip through a fake
// backend. The first two call EncryUtil directly on the text from Payload4k, with this IV and key
// on both sides. The third connects ZoltData to the fake service and drives the engine loop by
// hand until the handler has run.
const std::string kIv = "B0oLKq4gk5O6fbcN";
const std::string kKey = "1fM05rOP1esfjJuRA9Xg4FZYkTGidd4G";

std::string Payload4k() {
  // The escaped quotes keep data a JSON string that itself contains JSON. Filling stops at 4056
  // characters or more, and the closing part brings the total just over 4096.
  std::string json = R"({"reqId":"0123456789abcdef0123456789abcdef","cmd":"BadgeService.Rank","data":")";
  while (json.size() < 4096 - 40) json += R"([{\"id\":1,\"nickName\":\"Ann\"}])";
  json += R"(","count":0,"code":0,"msg":"ok","time":1})";
  return json;
}

void BM_EncodeFrame4k(benchmark::State& state) {
  const std::string json = Payload4k();
  for (auto _ : state) benchmark::DoNotOptimize(EncryUtil::Encrypt(json, kIv, kKey));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_EncodeFrame4k);

void BM_DecodeFrame4k(benchmark::State& state) {
  // Encrypted once before the loop. The throughput below counts the bytes of this frame, not of
  // the JSON inside it.
  const std::string frame = *EncryUtil::Encrypt(Payload4k(), kIv, kKey);
  for (auto _ : state) benchmark::DoNotOptimize(EncryUtil::Decrypt(frame, kIv, kKey));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_DecodeFrame4k);

void BM_CommandRoundTrip(benchmark::State& state) {
  auto& settings = engine::Settings::Get();
  settings.LoadDefaults();
  engine::App::SetMode(engine::PlatformMode::Editor);
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
  fakes::FakeBackend backend;
  backend.Start();
  // The address is taken from the started backend and must be in the settings before Init
  // connects.
  settings.Set("backend.endpoints.LOCAL", backend.Endpoint());
  auto& zd = ZoltData::Instance();
  zd.Init(1, settings.GetString("app.id"), settings.GetString("app.secret"), SERVICE_ENV::LOCAL);
  while (!zd.IsConnectOk) engine::Loop::Get().Advance(1.0 / 60);
  for (auto _ : state) {
    bool done = false;
    zd.Send("BadgeService.Get", std::nullopt, [&](const CmdDto&) { done = true; });
    // The handler writes to done by reference, so the pass may not end before it has run. The loop
    // is advanced only when something is queued, which avoids paying for empty steps.
    while (!done) {
      if (zd.QueuedCount() > 0) engine::Loop::Get().Advance(engine::Time::kFixedDeltaTime);
    }
  }
  zd.Reset();
}
BENCHMARK(BM_CommandRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
