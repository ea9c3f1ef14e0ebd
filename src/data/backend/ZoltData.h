#pragma once
// The data-service client, one per process: one websocket per signed-in player, requests as
// encrypted CmdReq frames, every reply handed to its handler on the main thread by the pump of
// WebSocketManager, exactly once. Failed sends, closes and errors answer code 101.
//
// Threads: everything public is for the main thread, except that the connection flags may be
// read anywhere. The socket's worker only decrypts and queues replies, queues the 101 answers,
// sets the flags and stamps backSendTime. One lock guards the pending map and the reply queue
// and is held only to add, look up or remove an entry.
//
// The protocol names the player by the id in the socket's address and signs requests with an
// unkeyed digest: that is what the data service speaks.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "engine/json/json.h"
#include "engine/net/websocket.h"
#include "src/data/backend/CmdDto.h"
#include "src/data/backend/SERVICE_ENV.h"
#include "src/data/backend/Singleton.h"

namespace brelm {

class WebSocketManager;

class ZoltData : public backend::Singleton<ZoltData> {
 public:
  using Handler = std::function<void(const CmdDto&)>;
  static constexpr const char* kSendError = "send Error";
  static constexpr const char* kHeartCommand = "keep_heart";

  // The signed-in player's user id at the back end; 0 until a sign-in gives one.
  int64_t uid = 0;
  std::string appId;
  std::string appKey;
  std::optional<std::string> SocketUrl;
  std::atomic<bool> IsConnect{false};
  std::atomic<bool> IsConnectOk{false};
  // Whole seconds of the device clock at the last attempt, opening or send completion.
  std::atomic<int64_t> backSendTime{0};
  engine::Handle<WebSocketManager> manager;

  // Raised on the socket's worker; set them before Init. Nothing in the game subscribes.
  std::function<void()> ConnectOk;
  std::function<void(int, const std::string&)> ConnectClose;
  std::function<void(const std::string&)> ConnectError;

  // Opens the service for `uid`: makes the manager, takes the credentials, builds the socket
  // address from the environment's endpoint (a setting) and connects. An editor run never opens
  // FORMAL (its ids are made up on this machine): it takes LOCAL instead. FORMAL needs wss.
  void Init(int64_t uid, std::string appId, std::string appKey, SERVICE_ENV env);

  // True when the socket is open; otherwise a reconnect is started and the answer is false.
  bool CheckConnect();
  // One connection attempt at a time; nothing before Init.
  void Connect();

  // One request with a parameter table (none is written as null). The handler receives exactly
  // one CmdDto on the main thread: at once for a socket that is not open, else from the pump.
  void Send(std::string_view cmd, const std::optional<engine::json::Json>& params, Handler handler,
            int page = 1);
  // The same with the parameters as JSON text of an object; empty text sends {}.
  void SendJson(std::string_view cmd, std::string_view json, Handler handler, int page = 1);

  // Listeners per command (called after the request's own handler); the token removes one.
  uint64_t AddListener(const std::string& cmd, Handler handler);
  void UnListener(const std::string& cmd, uint64_t token);

  // Pending requests and the reply queue (see WebSocketManager).
  void AddCall(const std::string& reqId, Handler handler);
  void DelCall(const std::string& reqId);
  // A request that gets no answer within the reply time-out (the setting
  // "backend.reply_timeout_seconds", 30 s when unset) is answered (101, "time out") by the pump,
  // so a server that takes requests and never answers cannot hold a caller for ever. The time-out
  // is queued like a reply and runs on the loop's steady clock: setting the device time neither
  // expires nor extends it.
  static constexpr const char* kTimeOut = "time out";
  // Queues a reply when its request is pending; anything else is dropped.
  void AddMessage(CmdDto reply);
  // Drops every queued reply and queues one (101, text) per pending request.
  void CallAllMessage(const std::string& text);

  // The pump's step: the first queued reply to its handler, then to the command's listeners.
  // False when nothing was queued.
  bool CallMessage();
  // The heartbeat's tick.
  void Heart();
  // The app came back to the foreground.
  void OnResume();
  // The manager is going away: close an open socket.
  void CloseSocket();

  // Tests and a restart in place: drops the sockets (no callback runs after this returns), the
  // pending requests (unanswered), the address and the figures. The manager object stays.
  void Reset();
  // The socket's options (connect time-out, an extra trusted certificate for tests).
  void SetSocketOptions(engine::WebSocketOptions options) { options_ = std::move(options); }

  // Tests: runs on the worker inside a current socket's close, between its generation check and
  // its flag writes.
  std::function<void()> closeCheckedForTests;

  // Figures for tests and logs.
  uint64_t SentCount() const { return sent_; }
  uint64_t ReconnectCount() const { return reconnects_; }
  size_t PendingCount() const;
  size_t QueuedCount() const;
  SERVICE_ENV Environment() const { return env_; }

  static int64_t NowSeconds();
  // Seconds of the loop's steady clock (virtual in tests).
  static double SteadySeconds();

 private:
  friend class backend::Singleton<ZoltData>;
  ZoltData();

  struct Retired {
    std::unique_ptr<engine::WebSocketClient> socket;
    std::shared_ptr<std::atomic<bool>> closed;
  };

  void SendRequest(std::string_view cmd, std::optional<engine::json::Json> param, Handler handler,
                   int page);
  void Answer(const Handler& handler, const CmdDto& reply);
  void RetireSocket();
  void OnOpen(uint64_t gen);
  void OnMessage(uint64_t gen, const std::string& text, const std::string& iv,
                 const std::string& key);
  void OnClose(uint64_t gen, int code, const std::string& reason);
  void OnError(uint64_t gen, const std::string& message);
  // A new attempt's generation; every older callback is stale from here on.
  uint64_t NextGeneration();

  SERVICE_ENV env_ = SERVICE_ENV::FORMAL;
  engine::WebSocketOptions options_;
  std::unique_ptr<engine::WebSocketClient> socket_;
  std::atomic<uint64_t> socket_gen_{0};
  // Held by a worker from its generation check to its last flag write, and by every generation
  // change: a stale close can no longer clear a newer attempt's flags.
  std::mutex conn_mutex_;
  std::vector<Retired> retired_;

  mutable std::mutex mutex_;  // guards Calls and CallData
  struct Pending {
    Handler handler;
    double deadline = 0;    // steady seconds after which it is answered (101, "time out")
    bool timedOut = false;  // its time-out is queued; a late reply is dropped
  };
  std::unordered_map<std::string, Pending> Calls;
  std::deque<CmdDto> CallData;

  void ExpireOverdue();
  int64_t reply_timeout_ = 30;
  uint64_t next_listener_ = 1;
  uint64_t sent_ = 0;
  uint64_t reconnects_ = 0;
};

}  // namespace brelm
