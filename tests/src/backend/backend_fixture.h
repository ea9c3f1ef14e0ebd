#pragma once
// Shared set-up of the back-end tests: a fake data service on 127.0.0.1, the loop on a virtual
// clock with the device clock tied to it, and helpers that run frames while the socket's worker
// does its real work.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "engine/storage/storage.h"
#include "src/app/DeviceClock.h"
#include "src/app/TimeUtil.h"
#include "src/data/backend/ZoltData.h"
#include "tests/fakes/fake_backend.h"

namespace brelm::testing {

// 2024-03-01 12:00:00 UTC.
inline constexpr int64_t kBaseMs = 1709294400000;
// Read by the socket's worker too, hence atomic.
inline std::atomic<int64_t> g_device_ms{kBaseMs};
// A test's change of the device time (the player setting their clock), in milliseconds.
inline std::atomic<int64_t> g_device_shift{0};

inline void SyncDeviceClock() {
  g_device_ms = kBaseMs + g_device_shift +
                static_cast<int64_t>(engine::Loop::Get().clock().Now() * 1000.0);
}

class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& settings = engine::Settings::Get();
    if (!settings.Has("app.id")) settings.LoadDefaults();
    engine::App::SetMode(engine::PlatformMode::Editor);
    engine::Prefs::Open(":memory:");
    clock_ = std::make_shared<engine::VirtualClock>();
    engine::Loop::Get().SetClock(clock_);
    engine::Loop::Get().Reset();
    engine::World::Get().Reset();
    ZoltData::Instance().Reset();
    g_device_shift = 0;
    SyncDeviceClock();
    DeviceClock::Override([] { return g_device_ms.load(); });
    settings.Set("backend.connect_timeout_seconds", 2);
    settings.Set("backend.reply_timeout_seconds", 30);
    ZoltData::Instance().SetSocketOptions(engine::WebSocketOptions::FromSettings());
    backend_ = std::make_unique<fakes::FakeBackend>();
    ASSERT_TRUE(backend_->Start());
    settings.Set("backend.endpoints.LOCAL", backend_->Endpoint());
    appId_ = settings.GetString("app.id");
    appKey_ = settings.GetString("app.secret");
    TimeUtil::NowTime = kBaseMs / 1000;
  }

  void TearDown() override {
    ZoltData::Instance().Reset();
    backend_.reset();
    engine::World::Get().Reset();
    engine::Loop::Get().Reset();
    DeviceClock::Override(nullptr);
    engine::Settings::Get().Set("backend.endpoints.LOCAL", "ws://127.0.0.1:5801/websocket");
  }

  // One frame of 1/60 s of game time.
  void Frame() {
    engine::Loop::Get().Advance(1.0 / 60.0);
    SyncDeviceClock();
  }
  // Game time in frames, the device clock following.
  void Advance(double seconds) {
    int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) Frame();
  }
  // Frames (and short real waits) until `done` holds; false after `real` time.
  bool RunUntil(const std::function<bool()>& done,
                std::chrono::milliseconds real = std::chrono::seconds(5)) {
    auto deadline = std::chrono::steady_clock::now() + real;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return done();
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Real waits without frames: the pump does not run.
  static bool WaitReal(const std::function<bool()>& done,
                       std::chrono::milliseconds real = std::chrono::seconds(5)) {
    return fakes::FakeWsServer::WaitFor(done, real);
  }

  // Signs in as `uid` and waits until both ends count the socket open: the client may hear the
  // handshake's answer before the server's thread has taken the connection in.
  void Open(int64_t uid = 4242) {
    ZoltData::Instance().Init(uid, appId_, appKey_, SERVICE_ENV::LOCAL);
    ASSERT_TRUE(RunUntil([] { return ZoltData::Instance().IsConnectOk.load(); }));
    ASSERT_TRUE(WaitReal([this] { return !backend_->Server().OpenConnections().empty(); }));
  }

  std::shared_ptr<engine::VirtualClock> clock_;
  std::unique_ptr<fakes::FakeBackend> backend_;
  std::string appId_;
  std::string appKey_;
};

}  // namespace brelm::testing
