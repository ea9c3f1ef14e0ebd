#pragma once
// Frames of the virtual clock against a data service on this machine: before a frame, what the
// last frames started (a connection attempt, requests sent) gets up to two seconds of real time
// to come back, so that on a busy machine an answer still arrives on the same frame of the
// virtual clock (and a time-out of the game's own, such as the gift list's, still sees it in
// time). An attempt or a request the server never answers costs the wait once; a run without a
// service waits for nothing.
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "engine/loop/loop.h"
#include "src/data/backend/ZoltData.h"

namespace brelm::testing {

// Real time for what the service owes the game; no frame runs.
inline void AwaitService() {
  static uint64_t answered_up_to = 0;
  static uint64_t attempts_seen = 0;
  ZoltData& z = ZoltData::Instance();
  const bool sent = z.SentCount() != answered_up_to;
  const bool dialled = z.ReconnectCount() != attempts_seen;
  if (!sent && !dialled) return;
  answered_up_to = z.SentCount();
  attempts_seen = z.ReconnectCount();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  auto owed = [&] { return (dialled && z.IsConnect.load()) || z.PendingCount() > z.QueuedCount(); };
  while (owed() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

inline void ServedFrame() {
  AwaitService();
  engine::Loop::Get().Advance(1.0 / 60);
}

// Served frames until `done` holds or `limit` seconds of virtual time have passed.
inline bool ServedUntil(const std::function<bool()>& done, double limit) {
  for (double t = 0; t < limit; t += 1.0 / 60) {
    if (done()) return true;
    ServedFrame();
  }
  return done();
}

// `seconds` of virtual time in served frames.
inline void ServedSeconds(double seconds) {
  for (double t = 0; t + 1e-9 < seconds; t += 1.0 / 60) ServedFrame();
}

}  // namespace brelm::testing
