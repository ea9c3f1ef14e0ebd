#pragma once
// A websocket server on 127.0.0.1 for tests and local play: text frames in and out, hooks for a
// protocol on top (the fake data service grows from here), and knobs that misbehave on purpose
// (stall or refuse the handshake, delay or garble replies, close with a code, drop, restart).
//
// It runs one thread of its own; every hook runs there, one at a time. All public calls are
// thread-safe and may also be made from inside a hook.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brelm::fakes {

struct FakeWsServerOptions {
  uint16_t port = 0;  // 0: any free port (see Port())
  // Both set: serve wss with this PEM certificate and key.
  std::string cert_file;
  std::string key_file;
};

class FakeWsServer {
 public:
  using ConnectionId = uint64_t;

  struct Hooks {
    // After the websocket handshake; `target` is the request path (with its query).
    std::function<void(ConnectionId, const std::string& target)> onConnect{};
    // One received text frame; returns the frames to answer with, in order. Unset: echo.
    std::function<std::vector<std::string>(ConnectionId, const std::string& text)> onMessage{};
    // When a connection is gone, however it ended.
    std::function<void(ConnectionId)> onDisconnect{};
  };

  enum class HandshakeMode {
    Accept,  // normal
    Stall,   // take the TCP connection and never answer: the client's connect time-out fires
    Refuse,  // answer the upgrade request with HTTP 403
  };

  explicit FakeWsServer(FakeWsServerOptions options = {});
  ~FakeWsServer();
  FakeWsServer(const FakeWsServer&) = delete;
  FakeWsServer& operator=(const FakeWsServer&) = delete;

  // Listens on 127.0.0.1. False (and a log line) when the port cannot be bound.
  bool Start();
  // Closes the listener and drops every connection without a close frame.
  void Stop();
  // Stop, then Start on the same port: a server that went away and came back.
  bool Restart();

  uint16_t Port() const;
  // "ws://127.0.0.1:<port><path>" ("wss://" when serving TLS). Wss tests that check host names
  // use "localhost" instead via UrlFor().
  std::string Url(std::string_view path = "/") const;
  std::string UrlFor(std::string_view host, std::string_view path = "/") const;

  void SetHooks(Hooks hooks);
  void SetHandshakeMode(HandshakeMode mode);
  // Every frame the server sends waits this long first (order is kept).
  void SetReplyDelay(std::chrono::milliseconds delay);
  // The next `count` frames the server sends are mangled so that they cannot be decoded.
  void GarbleNextFrames(int count);

  // Sends one text frame on a connection (unsolicited, or later than its hook).
  void Send(ConnectionId id, std::string text);
  // Close handshake with this code and reason, after the frames already queued.
  void Close(ConnectionId id, int code, std::string reason);
  void CloseAll(int code, std::string reason);
  // Shuts the TCP connection without a close frame.
  void Drop(ConnectionId id);
  void DropAll();

  std::vector<ConnectionId> OpenConnections() const;
  // Connections that completed the websocket handshake since construction.
  uint64_t AcceptedCount() const;
  // TCP connections taken by the listener since construction (stalled ones included).
  uint64_t TcpAcceptedCount() const;
  // Every text frame received since construction, in order.
  std::vector<std::string> Received() const;
  // Request paths of accepted connections, in order.
  std::vector<std::string> Targets() const;

  // Mangles a frame the way GarbleNextFrames does: the result is never valid Base64 or JSON.
  static std::string Garble(std::string_view text);

  // Polls `condition` until it holds or `timeout` passes; returns its last value.
  static bool WaitFor(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5));

 private:
  class Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace brelm::fakes
