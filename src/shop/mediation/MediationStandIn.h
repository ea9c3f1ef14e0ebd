#pragma once
// The in-house mediation SDK's Java classes as a device run of this build meets them: a stand-in
// that records every call (class, method, arguments) and answers as the SDK would. Readiness
// comes from the setting "ads.mediation.ready" (default true); after a network's "Init" it sends
// "AdInitOk", and a shown video or interstitial plays its messages (open, reward, close) to the
// receiver "AdEvent" on the main thread, never inside the call.
#include <string>
#include <vector>

#include "engine/platform/java_bridge.h"

namespace brelm::mediation {

class MediationStandIn : public engine::JavaSide {
 public:
  struct Record {
    std::string target;  // class name, or class name + "#" + object id for an object
    std::string method;
    std::vector<engine::JavaValue> args;
  };

  // Makes it the bridge's Java side (device runs and tests).
  static std::shared_ptr<MediationStandIn> Install();

  bool HasClass(const std::string& className) const override;
  engine::JavaValue CallStatic(const std::string& className, const std::string& method,
                               const std::vector<engine::JavaValue>& args) override;
  engine::JavaObject New(const std::string& className, const std::vector<engine::JavaValue>& args) override;
  engine::JavaValue Call(const engine::JavaObject& object, const std::string& method,
                         const std::vector<engine::JavaValue>& args) override;

  const std::vector<Record>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // The methods called on one target, in order.
  std::vector<std::string> Methods(const std::string& target) const;
  // Classes left out, as on a phone whose build lacks that network.
  std::vector<std::string> missing;

 private:
  static void Send(std::vector<std::string> methods);
  std::vector<Record> calls_;
  int64_t next_id_ = 1;
};

}  // namespace brelm::mediation
