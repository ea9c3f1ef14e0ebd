#include "src/data/backend/WebSocketManager.h"

#include <exception>

#include "engine/core/frame_work.h"
#include "engine/platform/log.h"
#include "src/data/backend/ZoltData.h"

namespace brelm {

void WebSocketManager::AddCall(const std::string& reqId, Handler handler) {
  ZoltData::Instance().AddCall(reqId, std::move(handler));
}

void WebSocketManager::DelCall(const std::string& reqId) {
  ZoltData::Instance().DelCall(reqId);
}

void WebSocketManager::AddMessage(CmdDto reply) {
  ZoltData::Instance().AddMessage(std::move(reply));
}

void WebSocketManager::CallAllMessage(const std::string& text) {
  ZoltData::Instance().CallAllMessage(text);
}

void WebSocketManager::OnApplicationPause(bool pause) {
  engine::Log::Info(std::string("WebSocketManager: application pause ") +
                    (pause ? "true" : "false"));
  if (!pause) ZoltData::Instance().OnResume();
}

void WebSocketManager::RunListeners(const CmdDto& reply) {
  auto it = ListenerCall.find(reply.cmd);
  if (it == ListenerCall.end()) return;
  // A copy: a listener may add or remove listeners.
  std::vector<Listener> chain = it->second;
  for (const Listener& l : chain) {
    if (!l.handler) continue;
    try {
      l.handler(reply);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("WebSocketManager: a listener of ") + reply.cmd +
                         " failed: " + e.what());
    } catch (...) {
      engine::Log::Error("WebSocketManager: a listener of " + reply.cmd + " failed");
    }
  }
}

void WebSocketManager::Start() {
  if (gameObject() && !gameObject()->parent()) engine::DontDestroyOnLoad(gameObject());
  // Replies are only queued for waiting requests, and those are made on this thread: with none
  // waiting and none queued the pump has nothing to do until a frame sends one.
  engine::SetFrameWorkProbe(this, [] {
    const ZoltData& data = ZoltData::Instance();
    return data.PendingCount() > 0 || data.QueuedCount() > 0;
  });
  if (heart_) engine::StopCoroutine(heart_);
  heart_ = engine::StartCoroutine(this, Heart());
}

engine::Routine WebSocketManager::Heart() {
  // Real seconds: a paused game (time scale 0) still keeps its socket alive.
  co_await engine::WaitForSecondsRealtime{kHeartSeconds};
  while (true) {
    ZoltData::Instance().Heart();
    co_await engine::WaitForSecondsRealtime{kHeartSeconds};
  }
}

void WebSocketManager::FixedUpdate() {
  ZoltData::Instance().CallMessage();
}

void WebSocketManager::OnDestroy() {
  ZoltData::Instance().CloseSocket();
}

}  // namespace brelm
