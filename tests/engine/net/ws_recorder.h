/*
 * Gathers a client's callbacks and send completions into one ordered list under a mutex, which a
 * test can wait on, count and search. Everything enters through Add, which also notes whether a
 * call came on the thread that built the recorder. The handlers it gives out hold its address, so
 * it must outlive the clients that use them. Events are never removed, so counts keep growing over
 * several connections.
 */
#pragma once
// Records what a WebSocketClient reports, from its worker thread, for the test thread to wait on.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/websocket.h"

namespace brelm::test {

struct WsEvent {
  enum Kind { Open, Message, Close, Error, Sent, SendFailed } kind;
  std::string text;  // message text, close reason, error message or send error
  int code = 0;      // close code
};

class WsRecorder {
 public:
  engine::WebSocketCallbacks Callbacks() {
    return {
        .onOpen =
            [this] {
              Add({WsEvent::Open, "", 0});
            },
        .onMessage =
            [this](const std::string& text) {
              Add({WsEvent::Message, text, 0});
            },
        .onClose =
            [this](int code, const std::string& reason) {
              Add({WsEvent::Close, reason, code});
            },
        .onError =
            [this](const std::string& message) {
              Add({WsEvent::Error, message, 0});
            },
    };
  }

  // The event does not tell which send it belongs to; tests go by count and order.
  engine::WebSocketClient::SendCompletion Completion() {
    return [this](bool ok, const std::string& error) {
      Add({ok ? WsEvent::Sent : WsEvent::SendFailed, error, 0});
    };
  }

  // Waits until `count` events of `kind` were seen; false on time-out.
  bool WaitFor(WsEvent::Kind kind, size_t count = 1,
               std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    // The predicate is checked before the first wait, so events recorded earlier count and the
    // call may return at once.
    return changed_.wait_for(lock, timeout, [&] { return CountLocked(kind) >= count; });
  }

  size_t Count(WsEvent::Kind kind) const {
    std::lock_guard lock(mutex_);
    return CountLocked(kind);
  }

  std::vector<WsEvent> Events() const {
    std::lock_guard lock(mutex_);
    // A copy, so the test can read it while the worker thread goes on adding.
    return events_;
  }

  std::vector<std::string> Texts(WsEvent::Kind kind) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : events_) {
      if (e.kind == kind) out.push_back(e.text);
    }
    return out;
  }

  // Index of the first event of `kind`, or -1.
  int IndexOf(WsEvent::Kind kind) const {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < events_.size(); ++i) {
      if (events_[i].kind == kind) return static_cast<int>(i);
    }
    return -1;
  }

  bool AllOnOtherThread() const {
    std::lock_guard lock(mutex_);
    // Also true when nothing was recorded, so check it after events have arrived.
    return !on_test_thread_;
  }

 private:
  void Add(WsEvent event) {
    std::lock_guard lock(mutex_);
    if (std::this_thread::get_id() == test_thread_) on_test_thread_ = true;
    events_.push_back(std::move(event));
    changed_.notify_all();
  }

  // The caller must hold mutex_. WaitFor uses this instead of Count, which would lock the same
  // non-recursive mutex again.
  size_t CountLocked(WsEvent::Kind kind) const {
    size_t n = 0;
    for (const auto& e : events_) n += e.kind == kind;
    return n;
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<WsEvent> events_;
  // Taken at construction, so build the recorder on the thread that runs the test.
  std::thread::id test_thread_ = std::this_thread::get_id();
  bool on_test_thread_ = false;
};

}  // namespace brelm::test
