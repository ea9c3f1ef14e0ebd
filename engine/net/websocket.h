#pragma once
// A websocket client (ws:// and wss://) with its own worker thread. Text frames only.
//
// How a connection ends: every attempt that Connect() starts ends with exactly one onClose, and
// onClose is the only callback that ends one (onError never does). A failed attempt (bad URL,
// refused, TLS refused, handshake declined, connect time-out) gets onClose(kAbnormalClose, what
// failed) without any onOpen. A connection that was open and is lost without a close frame gets
// onError(what happened) and then onClose(kAbnormalClose, same text). A close frame from the server
// gives its code and reason; our own Close() gives the code and reason we passed.
//
// Threads: every callback, per-message completions included, runs on the client's worker thread.
// Connect, Send, Close, SetCallbacks and IsOpen may be called from any thread. Destroying the
// client stops the worker at once (no close frame is sent; call Close() and wait for onClose for
// a clean end); it waits for a callback in progress, and once it returns no callback runs, so a
// callback must not wait on the thread that destroys the client. Destroying it from inside one
// of its own callbacks is allowed.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace brelm::engine {

struct WebSocketOptions {
  // Covers resolve, TCP connect, TLS and the websocket handshake of one attempt; also bounds our
  // close handshake.
  std::chrono::milliseconds connect_timeout{5000};
  // A PEM file of certificates trusted for wss in addition to the system store: for tests and
  // local servers with their own certificate. Empty: the system store only.
  std::string extra_ca_file;

  // Time-out from the "backend.connect_timeout_seconds" setting (5 s when unset or not positive).
  static WebSocketOptions FromSettings();
};

struct WebSocketCallbacks {
  std::function<void()> onOpen{};
  std::function<void(const std::string& text)> onMessage{};
  std::function<void(int code, const std::string& reason)> onClose{};
  std::function<void(const std::string& message)> onError{};
};

class WebSocketClient {
 public:
  // Close code reported for every end that had no close frame (failed attempt, lost connection).
  static constexpr int kAbnormalClose = 1006;
  static constexpr int kNormalClose = 1000;

  // ok is false when the message did not go out; error then says why.
  using SendCompletion = std::function<void(bool ok, const std::string& error)>;

  explicit WebSocketClient(WebSocketOptions options = WebSocketOptions::FromSettings());
  ~WebSocketClient();
  WebSocketClient(const WebSocketClient&) = delete;
  WebSocketClient& operator=(const WebSocketClient&) = delete;

  // Replaces the callbacks; an empty set detaches them. A callback already running on the worker
  // may still finish after this returns (unless called from the worker itself).
  void SetCallbacks(WebSocketCallbacks callbacks);

  // Starts one connection attempt. Ignored, with a warning, while a connection of this client is
  // still under way or open; after its onClose the client may connect again.
  void Connect(const std::string& url);

  // Queues one text frame. Frames sent while the attempt is under way go out, in order, once it
  // opens; one write is in flight at a time. The completion (optional) runs once per message:
  // ok after the frame was written; not ok when there is no connection or it ended first.
  void Send(std::string text, SendCompletion done = {});

  // Starts the close handshake (or abandons an attempt under way); onClose(code, reason) follows.
  // Frames still queued are failed. Nothing happens when there is no connection.
  void Close(int code = kNormalClose, std::string reason = "");

  // True from just before onOpen until just before the onClose of that connection.
  bool IsOpen() const;

 private:
  class Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace brelm::engine
