/*
 * Plays the Java side of the bridge with recorded calls and canned answers. Once Install has
 * plugged an instance into JavaBridge, New, Call and CallStatic append to one shared list, which
 * Methods filters by target. Calls that start a network or show an ad also queue messages through
 * Send, which come back through AdEvent::SendMessage.
 */
#include "src/shop/mediation/MediationStandIn.h"

#include <algorithm>

#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/platform/settings.h"
#include "src/shop/mediation/AdEvent.h"

namespace brelm::mediation {

namespace {

const std::vector<std::string>& KnownClasses() {
  static const std::vector<std::string> classes = {
      "com.qeld.sdk.mediation.util.AdConfig", "com.qeld.sdk.mediation.Admob.AdmobConfig",
      "com.qeld.sdk.mediation.IronSource.ISUtil", "com.qeld.sdk.mediation.Applovin.ApplovinClient",
      "com.qeld.sdk.mediation.Admob.AdmobClient", "com.qeld.sdk.mediation.MediationUtil"};
  return classes;
}

bool Ready() { return engine::Settings::Get().GetBool("ads.mediation.ready", true); }

}  // namespace

std::shared_ptr<MediationStandIn> MediationStandIn::Install() {
  auto side = std::make_shared<MediationStandIn>();
  engine::JavaBridge::SetSide(side);
  // The caller gets the same instance the bridge was given, so it can read Calls or fill missing
  // afterwards.
  return side;
}

bool MediationStandIn::HasClass(const std::string& className) const {
  // missing is read at each query, so it can change during a run. It affects this answer alone:
  // New, Call and CallStatic do not look at it.
  const auto& known = KnownClasses();
  return std::find(known.begin(), known.end(), className) != known.end() &&
         std::find(missing.begin(), missing.end(), className) == missing.end();
}

void MediationStandIn::Send(std::vector<std::string> methods) {
  engine::PostToMainThread([methods = std::move(methods)] {
    // The receiver is looked up when the task runs, not when it is queued, so one created in
    // between is still found; without one the whole batch is dropped.
    engine::GameObject* obj = engine::FindObject(AdEvent::kName);
    AdEvent* receiver = obj ? obj->GetComponent<AdEvent>() : nullptr;
    if (!receiver) return;
    for (const std::string& m : methods) receiver->SendMessage(m, "");
  });
}

engine::JavaValue MediationStandIn::CallStatic(const std::string& className, const std::string& method,
                                               const std::vector<engine::JavaValue>& args) {
  // Recorded before any answer is chosen, so methods without a canned answer show up too. Answers
  // go by method name alone, whatever the class: isPlayVideo and CheckReward share one readiness
  // setting.
  calls_.push_back({className, method, args});
  if (method == "Init") {
    Send({"AdInitOk"});
    return {};
  }
  static const std::vector<std::string> kReadiness = {"isPlayVideo", "isIntersReady", "CheckBanner", "CheckReward",
                                                      "CheckInters"};
  if (std::find(kReadiness.begin(), kReadiness.end(), method) != kReadiness.end()) return Ready();
  if (method == "isRewardedVideoCapped" || method == "isIntersCapped" || method == "isBannerCapped") return false;
  if (method == "BannerHeight") return 100;
  if (method == "showVideo" || method == "ShowReward") {
    // When not ready, the call is recorded but no message follows. The reward is sent before the
    // close, so a close handler can already count on it.
    if (Ready()) Send({"VideoOpen", "VideoStarted", "VideoEnd", "VideoRewarded", "VideoClose"});
    return {};
  }
  if (method == "showInters" || method == "ShowInters") {
    if (Ready()) Send({"IntersOpen", "IntersShowSuc", "IntersClose"});
    return {};
  }
  return {};
}

engine::JavaObject MediationStandIn::New(const std::string& className, const std::vector<engine::JavaValue>& args) {
  // Ids start at 1 and go on rising after ClearCalls. The creation is recorded under the bare
  // class name, later calls under the name plus "#1", so Methods needs a separate query for each.
  engine::JavaObject obj{className, next_id_++};
  calls_.push_back({className, "<new>", args});
  return obj;
}

engine::JavaValue MediationStandIn::Call(const engine::JavaObject& object, const std::string& method,
                                         const std::vector<engine::JavaValue>& args) {
  calls_.push_back({object.className + "#" + std::to_string(object.id), method, args});
  if (method == "Init") return true;
  return {};
}

std::vector<std::string> MediationStandIn::Methods(const std::string& target) const {
  std::vector<std::string> out;
  for (const Record& c : calls_) {
    if (c.target == target) out.push_back(c.method);
  }
  return out;
}

}  // namespace brelm::mediation
