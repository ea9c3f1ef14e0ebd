/*
 * Carries requests to the data service over one encrypted websocket and brings each answer back to
 * its handler. SendRequest signs and encrypts a request and enters its handler in Calls; the
 * socket's worker decrypts replies and queues them in CallData; CallMessage, called step by step,
 * hands out one queued answer at a time. Time-outs, send failures and lost connections enter the
 * same queue as local errors. Init must come first, since it sets the address and credentials.
 * Each attempt has a generation number, by which callbacks of a replaced socket are recognised and
 * ignored. Where both locks are needed, conn_mutex_ is taken before mutex_.
 */
#include "src/data/backend/ZoltData.h"

#include <exception>
#include <random>

#include "engine/loop/loop.h"
#include "engine/net/url.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "src/app/DeviceClock.h"
#include "src/app/JsonUtil.h"
#include "src/data/backend/CmdReq.h"
#include "src/data/backend/EncryUtil.h"
#include "src/data/backend/WebSocketManager.h"

namespace brelm {
namespace {
using engine::Log;
using engine::json::Json;

// One generator per thread, so no lock is needed. The salt keeps the ids of equal commands sent in
// the same millisecond apart.
int32_t DrawRequestSalt() {
  thread_local std::mt19937 rng(std::random_device{}());
  return std::uniform_int_distribution<int32_t>(10000, 9999998)(rng);
}

// scheme://host:port of an address: the path carries the ids, so it is never logged.
std::string LoggableAddress(const std::string& url) {
  auto parsed = engine::ParseNetUrl(url);
  if (!parsed) return "(unreadable address)";
  return parsed->scheme + "://" + parsed->HostPort();
}

// The environment this build may open for a request of `asked`.
SERVICE_ENV Permitted(SERVICE_ENV asked) {
  // Only a FORMAL request can be redirected; LOCAL and DEV are taken as asked.
  if (asked != SERVICE_ENV::FORMAL) return asked;
  if (engine::App::IsEditor()) {
    Log::Warning("ZoltData: an editor run signs in with a made-up id; LOCAL stands in for FORMAL");
    return SERVICE_ENV::LOCAL;
  }
  // Any text other than LOCAL or DEV, a misspelt one included, leaves the build on FORMAL.
  std::string configured = engine::Settings::Get().GetString("backend.environment", "FORMAL");
  if (configured == "LOCAL") return SERVICE_ENV::LOCAL;
  if (configured == "DEV") return SERVICE_ENV::DEV;
  return SERVICE_ENV::FORMAL;
}

}  // namespace

ZoltData::ZoltData() : options_(engine::WebSocketOptions::FromSettings()) {}

double ZoltData::SteadySeconds() { return engine::Time::realtimeSinceStartup(); }

// A request expires at the first call at or after its deadline: with a time-out of 30, one sent at
// second 100 expires at 130. Its entry stays in Calls until CallMessage takes the queued error,
// because the handler is still needed. Meanwhile timedOut stops a second error and makes
// AddMessage drop a late reply. The warnings are written after the lock is released.
void ZoltData::ExpireOverdue() {
  const double now = SteadySeconds();
  std::vector<std::string> overdue;
  {
    std::lock_guard lock(mutex_);
    for (auto& [id, pending] : Calls) {
      if (pending.timedOut || pending.deadline > now) continue;
      // Queued like a reply, so the pump still hands out one answer per step.
      pending.timedOut = true;
      CallData.push_back(CmdDto::LocalError(id, kTimeOut));
      overdue.push_back(id);
    }
  }
  for (const std::string& id : overdue)
    Log::Warning("ZoltData: no answer within " + std::to_string(reply_timeout_) + " s; request " +
                 id);
}

int64_t ZoltData::NowSeconds() {
  int64_t ms = DeviceClock::NowUnixMs();
  // Rounds down for times before 1970 too: -1 ms gives -1 and -1001 ms gives -2, where plain
  // division would give 0 and -1.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

// May be called again with other credentials; the manager object is kept and only the address, the
// keys and the connection are renewed.
void ZoltData::Init(int64_t newUid, std::string newAppId, std::string newAppKey, SERVICE_ENV env) {
  if (!manager) {
    engine::GameObject* obj = engine::GameObject::Create(WebSocketManager::kObjectName);
    engine::DontDestroyOnLoad(obj);
    manager = obj->AddComponent<WebSocketManager>();
  }
  uid = newUid;
  appId = std::move(newAppId);
  appKey = std::move(newAppKey);
  env_ = Permitted(env);
  reply_timeout_ = engine::Settings::Get().GetInt("backend.reply_timeout_seconds", 30);
  // A time-out of 0 or less would expire requests as soon as the queue is next pumped.
  if (reply_timeout_ <= 0) reply_timeout_ = 30;

  std::string endpoint =
      engine::Settings::Get().GetString(std::string("backend.endpoints.") + ServiceEnvName(env_));
  auto parsed = engine::ParseNetUrl(endpoint);
  if (endpoint.empty() || !parsed || (parsed->scheme != "ws" && parsed->scheme != "wss")) {
    Log::Error(std::string("ZoltData: the endpoint setting of ") + ServiceEnvName(env_) +
               " is missing or not a websocket address; the data service stays closed");
    // Without an address Connect returns at once, so later calls of Heart or CheckConnect cannot
    // start an attempt either.
    SocketUrl.reset();
    return;
  }
  if (env_ == SERVICE_ENV::FORMAL && parsed->scheme != "wss") {
    Log::Error("ZoltData: the FORMAL endpoint must be wss; the data service stays closed");
    SocketUrl.reset();
    return;
  }
  // One closing slash is dropped so that the path gets no empty part: "x/" with app id "a" and uid
  // 7 becomes "x/a/7".
  if (!endpoint.empty() && endpoint.back() == '/') endpoint.pop_back();
  SocketUrl = endpoint + "/" + appId + "/" + std::to_string(uid);
  Connect();
}

// False means not ready yet, not failed: an attempt has been started if none was running, and the
// caller has to ask again later.
bool ZoltData::CheckConnect() {
  if (socket_ && IsConnectOk) return true;
  Connect();
  return false;
}

// Takes the current socket out of use. One that is open gets a normal close and waits in retired_
// until that has ended; any other is destroyed at once. Ended sockets are removed here, on a later
// call, and not in their own close callback, which would destroy a socket from inside its worker.
void ZoltData::RetireSocket() {
  // Sockets whose close has ended can go now.
  std::erase_if(retired_, [](const Retired& r) { return r.closed->load(); });
  if (!socket_) return;
  NextGeneration();  // callbacks still running on the old worker see they are stale
  bool was_open = IsConnectOk && socket_->IsOpen();
  // Shared by the callback and the retired_ entry, so the flag lives as long as either needs it.
  auto closed = std::make_shared<std::atomic<bool>>(!was_open);
  if (was_open) {
    // Replaces all the callbacks, so the old socket reports nothing but the end of its close.
    socket_->SetCallbacks({.onClose = [closed](int, const std::string&) { *closed = true; }});
    socket_->Close(engine::WebSocketClient::kNormalClose, "reconnect");
    retired_.push_back({std::move(socket_), closed});
    // Their socket is gone: nothing else would ever answer them.
    CallAllMessage("socket replaced");
  }
  socket_.reset();
}

void ZoltData::Connect() {
  // IsConnect means an attempt is under way, not that the socket is open; that is IsConnectOk.
  // This check keeps repeated calls from Heart or CheckConnect from cutting off an attempt before
  // it ends.
  if (IsConnect) return;
  if (!SocketUrl) return;
  IsConnect = true;
  RetireSocket();
  Log::Info("ZoltData: connecting to " + LoggableAddress(*SocketUrl));
  // Taken after RetireSocket, which raises the number itself. The callbacks below capture this
  // value and compare it with the current one.
  const uint64_t gen = NextGeneration();
  socket_ = std::make_unique<engine::WebSocketClient>(options_);
  // The worker decrypts with the credentials of its own attempt.
  std::string iv = appId;
  std::string key = appKey;
  socket_->SetCallbacks({
      .onOpen = [this, gen] { OnOpen(gen); },
      .onMessage = [this, gen, iv, key](const std::string& text) { OnMessage(gen, text, iv, key); },
      .onClose = [this, gen](int code, const std::string& reason) { OnClose(gen, code, reason); },
      .onError = [this, gen](const std::string& message) { OnError(gen, message); },
  });
  ++reconnects_;
  backSendTime = NowSeconds();
  // Comes last, since the worker may call back right away and needs the callbacks and the
  // generation in place.
  socket_->Connect(*SocketUrl);
}

void ZoltData::Send(std::string_view cmd, const std::optional<Json>& params, Handler handler,
                    int page) {
  SendRequest(cmd, params ? std::optional<Json>(*params) : std::optional<Json>(),
              std::move(handler), page);
}

// Empty text sends an empty object, the text "null" sends no parameters, and an object is sent as
// it is. Broken JSON or another kind such as [1] is refused, and the handler gets the error before
// this returns, with an empty request id.
void ZoltData::SendJson(std::string_view cmd, std::string_view json, Handler handler, int page) {
  std::optional<Json> param = Json::object();
  if (!json.empty()) {
    std::string error;
    std::optional<Json> parsed = engine::json::Parse(json, &error);
    if (!parsed || !(parsed->is_object() || parsed->is_null())) {
      // Sending {} in its place would overwrite the server's copy with nothing.
      Log::Error("ZoltData: the parameters of " + std::string(cmd) +
                 " are not a JSON object; not sent");
      Answer(handler, CmdDto::LocalError("", kSendError));
      return;
    }
    if (parsed->is_null()) {
      param.reset();
    } else {
      param = std::move(*parsed);
    }
  }
  SendRequest(cmd, std::move(param), std::move(handler), page);
}

// Errors found here answer the handler inside this call, while later ones come through
// CallMessage. A caller must therefore be ready for its handler to run before Send returns.
void ZoltData::SendRequest(std::string_view cmd, std::optional<Json> param, Handler handler,
                           int page) {
  CmdReq req;
  req.cmd = std::string(cmd);
  req.page = page;
  req.param = std::move(param);
  req.time = DeviceClock::NowUnixMs();
  const std::string time = std::to_string(req.time);
  // The id is a hash of time, command and salt, and the signature a hash of command, id and the
  // same time. Both use the one text made above, so they agree with the time in the request.
  req.reqId = EncryUtil::MD5Encrypt(time + "_" + req.cmd + "_" + std::to_string(DrawRequestSalt()));
  req.sign = EncryUtil::MD5Encrypt(req.cmd + req.reqId + time);
  const std::string json = JsonUtil::ToJson(req);
  // Only the command and the id are logged, not the parameters.
  Log::Info("WebSocket请求数据===》" + req.cmd + " " + req.reqId);

  std::string error;
  std::optional<std::string> frame = EncryUtil::Encrypt(json, appId, appKey, &error);
  if (!IsConnectOk || !socket_ || !frame) {
    if (IsConnectOk && !frame) Log::Error("ZoltData: a request does not encrypt: " + error);
    Answer(handler, CmdDto::LocalError(req.reqId, kSendError));
    return;
  }
  // Entered before sending, because a reply can arrive on the worker before Send returns and
  // AddMessage drops ids it does not know. The handler is copied, so the error path below still
  // has it.
  AddCall(req.reqId, handler);
  try {
    const std::string id = req.reqId;
    // Captures the id and not the handler: a failed send is queued like a reply, and the handler
    // runs from CallMessage. The time set here postpones the next heartbeat.
    socket_->Send(std::move(*frame), [this, id](bool ok, const std::string&) {
      backSendTime = NowSeconds();
      if (!ok) AddMessage(CmdDto::LocalError(id, kSendError));
    });
    ++sent_;
  } catch (const std::exception& e) {
    Log::Error(std::string("======================>>>") + e.what());
    // Removed before answering, or the entry would later time out and answer the same handler a
    // second time.
    DelCall(req.reqId);
    Answer(handler, CmdDto::LocalError(req.reqId, kSendError));
  }
}

// An exception ends here, so a failing handler stops neither the pump nor the listeners that run
// after it.
void ZoltData::Answer(const Handler& handler, const CmdDto& reply) {
  if (!handler) return;
  try {
    handler(reply);
  } catch (const std::exception& e) {
    Log::Error(std::string("ZoltData: a reply handler failed: ") + e.what());
  } catch (...) {
    Log::Error("ZoltData: a reply handler failed");
  }
}

// The token is what UnListener needs to find this one registration again; adding the same handler
// twice gives two tokens and two calls.
uint64_t ZoltData::AddListener(const std::string& cmd, Handler handler) {
  WebSocketManager* m = manager.Get();
  if (!m) {
    Log::Warning("ZoltData: a listener of " + cmd + " before Init is not kept");
    return 0;
  }
  uint64_t token = next_listener_++;
  m->ListenerCall[cmd].push_back({token, std::move(handler)});
  return token;
}

void ZoltData::UnListener(const std::string& cmd, uint64_t token) {
  WebSocketManager* m = manager.Get();
  if (!m) return;
  auto it = m->ListenerCall.find(cmd);
  if (it == m->ListenerCall.end()) return;
  std::erase_if(it->second,
                [token](const WebSocketManager::Listener& l) { return l.token == token; });
  // A command without listeners keeps no empty list behind.
  if (it->second.empty()) m->ListenerCall.erase(it);
}

void ZoltData::AddCall(const std::string& reqId, Handler handler) {
  std::lock_guard lock(mutex_);
  // The deadline uses time since start-up, so setting the device clock does not expire requests or
  // keep them waiting.
  Calls[reqId] = Pending{std::move(handler), SteadySeconds() + double(reply_timeout_)};
}

void ZoltData::DelCall(const std::string& reqId) {
  std::lock_guard lock(mutex_);
  Calls.erase(reqId);
}

void ZoltData::AddMessage(CmdDto reply) {
  std::lock_guard lock(mutex_);
  auto it = Calls.find(reply.reqId);
  // Listeners are served from the same queue, so they too see only answers to requests made here;
  // a message with an unknown id goes to nobody.
  if (it == Calls.end() || it->second.timedOut) return;  // unasked or already answered
  CallData.push_back(std::move(reply));
}

void ZoltData::CallAllMessage(const std::string& text) {
  std::lock_guard lock(mutex_);
  // Replies that had arrived but were not handed out are discarded as well; their requests are
  // still in Calls and get the error instead. With three requests open and one reply queued, the
  // queue ends up with three errors.
  CallData.clear();
  for (auto& [id, pending] : Calls) {
    pending.timedOut = false;  // its queued time-out went with the queue
    CallData.push_back(CmdDto::LocalError(id, text));
  }
}

// True means one answer was handed out and more may be waiting; false means the queue is empty.
bool ZoltData::CallMessage() {
  ExpireOverdue();
  CmdDto reply;
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    if (CallData.empty()) return false;
    reply = std::move(CallData.front());
    CallData.pop_front();
    auto it = Calls.find(reply.reqId);
    if (it != Calls.end()) {
      // The handler is moved out and run after the lock is released, since it may send another
      // request, and AddCall takes the same lock.
      handler = std::move(it->second.handler);
      Calls.erase(it);
    }
  }
  Answer(handler, reply);
  // Listeners run after the request's own handler and also get local errors such as time-outs.
  if (WebSocketManager* m = manager.Get()) m->RunListeners(reply);
  return true;
}

void ZoltData::Heart() {
  if (socket_ && IsConnectOk) {
    // Only a quiet connection is kept alive: with the last send at second 1000, a call at 1029
    // does nothing and one at 1030 sends.
    if (NowSeconds() >= backSendTime + 30) {
      Send(kHeartCommand, std::nullopt, [](const CmdDto& reply) {
        Log::Info("===========keep_heart=========" + std::to_string(reply.time));
      });
    }
    return;
  }
  Connect();
}

void ZoltData::OnResume() {
  if (!socket_ || !IsConnectOk) Connect();
}

void ZoltData::CloseSocket() {
  // The socket object stays, so its close callback can still run and fail the open requests.
  if (socket_ && socket_->IsOpen()) socket_->Close(engine::WebSocketClient::kNormalClose, "quit");
}

void ZoltData::Reset() {
  // The order matters: first callbacks become stale, then the sockets go, and only then are the
  // tables cleared, so no worker can refill them. conn_mutex_ is free again by the time the socket
  // is destroyed, because a callback being waited for may need it. Open requests are dropped
  // without an answer.
  NextGeneration();
  socket_.reset();  // waits for a callback in progress; none runs afterwards
  retired_.clear();
  closeCheckedForTests = nullptr;
  {
    std::lock_guard lock(mutex_);
    Calls.clear();
    CallData.clear();
  }
  IsConnect = false;
  IsConnectOk = false;
  backSendTime = 0;
  SocketUrl.reset();
  uid = 0;
  sent_ = 0;
  reconnects_ = 0;
}

size_t ZoltData::PendingCount() const {
  std::lock_guard lock(mutex_);
  return Calls.size();
}

size_t ZoltData::QueuedCount() const {
  std::lock_guard lock(mutex_);
  return CallData.size();
}

// ---- the socket's worker ----

uint64_t ZoltData::NextGeneration() {
  std::lock_guard lock(conn_mutex_);
  return ++socket_gen_;
}

void ZoltData::OnOpen(uint64_t gen) {
  {
    // The check and the flags in one step: a newer attempt cannot start in between.
    std::lock_guard lock(conn_mutex_);
    if (gen != socket_gen_) return;
    IsConnect = false;
    IsConnectOk = true;
    backSendTime = NowSeconds();
  }
  Log::Info("WebSocket连接已打开。");
  // Called on the worker and outside the lock, so the hook may itself start something that needs
  // conn_mutex_.
  if (ConnectOk) ConnectOk();
}

void ZoltData::OnMessage(uint64_t gen, const std::string& text, const std::string& iv,
                         const std::string& key) {
  if (gen != socket_gen_) return;
  std::string error;
  std::optional<std::string> json = EncryUtil::Decrypt(text, iv, key, &error);
  if (!json) {
    // An unreadable frame does not tell which request it answers, so OnError fails all open
    // requests instead of leaving them to time out.
    OnError(gen, "a frame that does not decrypt (" + error + ")");
    return;
  }
  std::optional<Json> parsed = engine::json::Parse(*json, &error);
  if (!parsed || !parsed->is_object()) {
    OnError(gen, "a frame that is not a reply (" + (parsed ? std::string("not an object") : error) +
                     ")");
    return;
  }
  CmdDto reply;
  if (!engine::json::ReadInto(*parsed, reply, {.ignore_nulls = true})) {
    OnError(gen, "a frame that is not a reply");
    return;
  }
  auto code = parsed->find("code");
  if (code == parsed->end() || !(code->is_number_integer() || code->is_number_unsigned())) {
    // Without a code the reply cannot be taken for a success.
    Log::Warning("ZoltData: a reply of " + reply.cmd + " without a readable code counts as failed");
    reply.code = CmdDto::kClientErrorCode;
    if (reply.msg.empty()) reply.msg = "reply without a code";
  }
  Log::Info("WebSocket从服务器收到====解密后数据==>：OK");
  AddMessage(std::move(reply));
}

// The check, the flags and the failing of open requests form one step under conn_mutex_. A newer
// attempt has to wait for it in NextGeneration, so an old socket's close cannot clear the new
// one's flags or fail its requests.
void ZoltData::OnClose(uint64_t gen, int code, const std::string& reason) {
  {
    std::lock_guard lock(conn_mutex_);
    if (gen != socket_gen_) return;
    if (closeCheckedForTests) closeCheckedForTests();
    IsConnect = false;
    IsConnectOk = false;
    CallAllMessage(reason);
  }
  Log::Info("WebSocket连接已关闭，代码：" + std::to_string(code) + ", 原因：" + reason);
  if (ConnectClose) ConnectClose(code, reason);
}

// Fails the open requests but leaves the connection flags alone; those change in OnClose.
void ZoltData::OnError(uint64_t gen, const std::string& message) {
  {
    std::lock_guard lock(conn_mutex_);
    if (gen != socket_gen_) return;
    CallAllMessage(message);
  }
  Log::Error("WebSocket错误：" + message);
  if (ConnectError) ConnectError(message);
}

}  // namespace brelm
