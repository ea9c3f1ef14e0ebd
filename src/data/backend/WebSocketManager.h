#pragma once
// The data service's pump, on its own object "WebSocketManager" kept across scene loads: the
// heartbeat (every 30 s, the first 30 s after it starts) and the reply pump (at most one reply
// per fixed step, first in first out). It also holds the per-command listeners.
//
// The pending requests and the reply queue sit with ZoltData, behind its one lock, because the
// socket's worker reaches them and must never touch a component that a scene change may free;
// AddCall, DelCall, AddMessage and CallAllMessage here are the manager's doors to them.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "src/data/backend/CmdDto.h"

namespace brelm {

class WebSocketManager : public engine::Component {
 public:
  using Handler = std::function<void(const CmdDto&)>;
  static constexpr const char* kObjectName = "WebSocketManager";
  static constexpr double kHeartSeconds = 30.0;

  std::string TypeName() const override { return "WebSocketManager"; }

  struct Listener {
    uint64_t token = 0;
    Handler handler;
  };
  // Command -> handlers, in the order they were added (main thread only).
  std::map<std::string, std::vector<Listener>> ListenerCall;

  void AddCall(const std::string& reqId, Handler handler);
  void DelCall(const std::string& reqId);
  void AddMessage(CmdDto reply);
  void CallAllMessage(const std::string& text);

  // The app went to the background (true) or came back (false); the host calls this.
  void OnApplicationPause(bool pause);

  // Runs the listeners of `reply.cmd`, each guarded.
  void RunListeners(const CmdDto& reply);

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  engine::Routine Heart();
  engine::RoutineId heart_{};
};

}  // namespace brelm
