#pragma once
// Frames of the virtual clock against a local data service: before a frame, whatever the last
// frames sent gets up to two seconds of real time to be answered, so that on a busy machine an
// answer still arrives on the same frame of the virtual clock (and a time-out of the game's own,
// such as the gift list's, still sees it in time). A request the server never answers costs the
// wait once.
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "engine/loop/loop.h"
#include "src/data/backend/ZoltData.h"

namespace brelm::testing {

inline void ServedFrame() {
  static uint64_t answered_up_to = 0;
  ZoltData& z = ZoltData::Instance();
  if (z.SentCount() != answered_up_to) {
    answered_up_to = z.SentCount();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (z.PendingCount() > z.QueuedCount() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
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
