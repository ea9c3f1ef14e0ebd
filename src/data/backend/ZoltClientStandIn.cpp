/*
 * Plays the SDK's side of the bridge: a call is recorded, worked out from the settings and the
 * process-wide state, and answered either by its return value or by a posted message. Handles hold
 * nothing but their flag, so two of them see the same user, counters and used codes. Requests end
 * in Deliver, which finds the receiving component by object name and passes it a method name and a
 * text. One mutex guards the shared state, and each function takes it for short stretches, because
 * it cannot be locked twice by the same thread.
 */
#include "src/data/backend/ZoltClientStandIn.h"

#include <map>
#include <mutex>
#include <set>

#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "src/app/JsonUtil.h"
#include "src/data/backend/ZoltClient.h"
#include "src/data/backend/zolt/CashCode.h"
#include "src/data/backend/zolt/GameVer.h"
#include "src/data/backend/zolt/InitDto.h"

namespace brelm {
namespace {
using engine::json::Json;

// What the SDK holds for the whole process, whichever handle reached it.
struct SdkState {
  // Guards the fields below. It is not recursive, so code holding it must not call anything that
  // locks it again.
  std::mutex mutex;
  std::vector<std::string> calls;
  Json properties = Json::object();
  std::string accountId;
  int64_t uid = 0;
  std::string token;
  // Last number handed out per serial name, not the next one.
  std::map<std::string, int64_t> serials;
  std::map<std::string, int64_t> counters;
  // Codes that were exchanged. Codes that were refused as invalid are not entered, so they can
  // still be tried again.
  std::set<std::string> usedCodes;
};

SdkState& State() {
  static SdkState* state = new SdkState();  // outlives every scene and test
  return *state;
}

const engine::Settings& Config() { return engine::Settings::Get(); }

// A failed attempt returns before the state is touched, so the id and token of an earlier sign-in
// stay readable.
void SignIn(const std::string& secretId, const std::string& secretKey, const std::string& store) {
  auto& s = State();
  if (secretId.size() != 16 || secretKey.size() != 32 || store.empty()) {
    ZoltClientStandIn::Deliver("initFailure", "bad credentials");
    return;
  }
  int64_t user = Config().GetInt("backend.client.user_id", 0);
  // A user id of 0 or below fails even when the mode is "ok", because XId uses 0 for nobody signed
  // in.
  if (Config().GetString("backend.client.sign_in", "fail") != "ok" || user <= 0) {
    ZoltClientStandIn::Deliver("initFailure", "sign-in failed");
    return;
  }
  zolt::InitDto dto;
  dto.uid = user;
  dto.token = Config().GetString("backend.client.token", "");
  {
    // The state is filled before the answer is posted, so XId and Token already give the new
    // values when initFinish runs, and even a frame earlier.
    std::lock_guard lock(s.mutex);
    s.uid = dto.uid;
    s.token = dto.token;
  }
  ZoltClientStandIn::Deliver("initFinish", JsonUtil::ToJson(dto));
}

// A property's number, 0 when it has none (or a text).
double NumberOf(const Json& props, const std::string& key) {
  auto it = props.find(key);
  return it != props.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

// Opens a void call: a handle without an SDK leaves the whole function here, any other has the
// name recorded. The inner braces release the lock before the body goes on, which lets the body
// lock the mutex again. The getters return values, so they write the same steps out by hand.
#define BRELM_SDK_CALL(name)                  \
  if (!reaches_sdk_) return;                  \
  {                                           \
    std::lock_guard lock(State().mutex);      \
    State().calls.push_back(name);            \
  }

void ZoltClientStandIn::Deliver(const std::string& method, std::string text) {
  // The component is looked up when the task runs, not when it is posted. If a scene change
  // removed it in between, the answer is dropped with a warning instead of reaching a dead
  // pointer. The texts are captured by value because the caller's are gone by then.
  engine::PostToMainThread([method, text = std::move(text)] {
    engine::GameObject* obj = engine::FindObject(ZoltClient::kObjectName);
    ZoltClient* target = obj ? obj->GetComponent<ZoltClient>() : nullptr;
    if (!target) {
      engine::Log::Warning("ZoltClientStandIn: no component for " + method);
      return;
    }
    engine::Guard(("ZoltClient." + method).c_str(), [&] { target->SendMessage(method, text); });
  });
}

void ZoltClientStandIn::Init(const std::string& secretId, const std::string& secretKey,
                             const std::string& store) {
  BRELM_SDK_CALL("Init");
  SignIn(secretId, secretKey, store);
}

void ZoltClientStandIn::Init(const std::string& secretId, const std::string& secretKey,
                             const std::string& store, const std::string& otherId) {
  BRELM_SDK_CALL("Init");
  // This check comes before those of the credentials, so an empty other id is the reported reason
  // even when the keys are wrong too. Its value is not used beyond that.
  if (otherId.empty()) {
    Deliver("initFailure", "no other id");
    return;
  }
  SignIn(secretId, secretKey, store);
}

int64_t ZoltClientStandIn::XId() {
  if (!reaches_sdk_) return 0;
  std::lock_guard lock(State().mutex);
  State().calls.push_back("XId");
  return State().uid;
}

std::string ZoltClientStandIn::DerviceId() {
  if (!reaches_sdk_) return "";
  {
    std::lock_guard lock(State().mutex);
    State().calls.push_back("DerviceId");
  }
  // Read from the settings and not from the shared state, so it needs no sign-in and Reset does
  // not change it.
  return Config().GetString("backend.client.device_id", "");
}

std::string ZoltClientStandIn::Token() {
  if (!reaches_sdk_) return "";
  std::lock_guard lock(State().mutex);
  State().calls.push_back("Token");
  return State().token;
}

std::string ZoltClientStandIn::PushToken() {
  if (!reaches_sdk_) return "";
  {
    std::lock_guard lock(State().mutex);
    State().calls.push_back("PushToken");
  }
  return Config().GetString("backend.client.push_token", "");
}

void ZoltClientStandIn::SetUserProperty(const std::string& mapJson) {
  BRELM_SDK_CALL("SetUserProperty");
  auto map = engine::json::Parse(mapJson);
  if (!map || !map->is_object()) {
    engine::Log::Warning("ZoltClientStandIn: SetUserProperty wants a JSON object; ignored");
    return;
  }
  std::lock_guard lock(State().mutex);
  // Merges into what is there: keys the map does not name keep their values, and a named key takes
  // the new value whatever its former type.
  for (const auto& [key, value] : map->items()) State().properties[key] = value;
}

void ZoltClientStandIn::SetUserProperty(const std::string& key, const std::string& value) {
  BRELM_SDK_CALL("SetUserProperty");
  std::lock_guard lock(State().mutex);
  // Stored as a text even if it looks like a number, so a later addIntProperty on this key starts
  // from 0.
  State().properties[key] = value;
}

void ZoltClientStandIn::SetUserProperty(const std::string& key, int32_t value) {
  BRELM_SDK_CALL("SetUserProperty");
  std::lock_guard lock(State().mutex);
  State().properties[key] = value;
}

void ZoltClientStandIn::SetUserProperty(const std::string& key, float value) {
  BRELM_SDK_CALL("SetUserProperty");
  std::lock_guard lock(State().mutex);
  State().properties[key] = value;
}

void ZoltClientStandIn::addIntProperty(const std::string& key, int32_t value) {
  BRELM_SDK_CALL("addIntProperty");
  std::lock_guard lock(State().mutex);
  auto& props = State().properties;
  // The old value is cut to a whole number before adding: 2.7 plus 1 gives 3, and a missing key or
  // a text plus 5 gives 5. The sum is made in 64 bits.
  props[key] = static_cast<int64_t>(NumberOf(props, key)) + value;
}

void ZoltClientStandIn::addFloatProperty(const std::string& key, float value) {
  BRELM_SDK_CALL("addFloatProperty");
  std::lock_guard lock(State().mutex);
  auto& props = State().properties;
  props[key] = NumberOf(props, key) + value;
}

void ZoltClientStandIn::SetAccountId(const std::string& accountId) {
  BRELM_SDK_CALL("SetAccountId");
  std::lock_guard lock(State().mutex);
  State().accountId = accountId;
}

void ZoltClientStandIn::CashcodeExchange(const std::string& code) {
  BRELM_SDK_CALL("CashcodeExchange");
  const nlohmann::json* codes = Config().Find("backend.client.cash_codes");
  const nlohmann::json* items = nullptr;
  // Membership is tested first because indexing a const object with an absent key is not allowed
  // in nlohmann::json.
  if (codes && codes->is_object() && codes->contains(code)) items = &(*codes)[code];
  zolt::CashCode answer;
  // The item list is read before the code is marked as used, so an entry that does not read costs
  // the player nothing and is reported like an unknown code.
  if (!items || !engine::json::ReadInto(Json::parse(items->dump()), answer.items)) {
    Deliver("cashCodeFailure", "invalid code");
    return;
  }
  {
    std::lock_guard lock(State().mutex);
    // The insert tests and marks in one step under the lock, so of two exchanges of one code only
    // the first succeeds. Deliver may be called here because it only posts and does not take this
    // mutex.
    if (!State().usedCodes.insert(code).second) {
      Deliver("cashCodeFailure", "code already used");
      return;
    }
  }
  Deliver("cashcodeFinish", JsonUtil::ToJson(answer));
}

void ZoltClientStandIn::CheckVersion(const std::shared_ptr<GameVerParam::JavaObject>& param) {
  BRELM_SDK_CALL("CheckVersion");
  // A null parameter is tested before its class name is asked for; both cases give the same
  // failure.
  if (!param || param->ClassName() != GameVerParam::kJavaClass) {
    Deliver("gameverFailure", "no version parameter");
    return;
  }
  zolt::GameVer answer;
  answer.version = engine::App::Version();
  answer.verCode = static_cast<int32_t>(Config().GetInt("backend.client.ver_code", 0));
  answer.forceUpd = Config().GetBool("backend.client.force_update", false);
  Deliver("gameverFinish", JsonUtil::ToJson(answer));
}

void ZoltClientStandIn::SerialNumber(const std::string& name, int64_t minimum) {
  BRELM_SDK_CALL("SerialNumber");
  if (name.empty()) {
    Deliver("serialNumberFailure", "no serial name");
    return;
  }
  int64_t value = 0;
  {
    std::lock_guard lock(State().mutex);
    auto [it, fresh] = State().serials.try_emplace(name, minimum);
    // Numbers rise by one per request but do not fall below the minimum. With minimum 100 the
    // first request gives 100 and the second 101; a third with minimum 500 jumps to 500, and a
    // fourth with minimum 100 gives 501.
    if (!fresh) it->second = it->second + 1 > minimum ? it->second + 1 : minimum;
    value = it->second;
  }
  Deliver("serialNumberFinish", std::to_string(value));
}

void ZoltClientStandIn::UpdCounter(const std::string& name, int32_t increment) {
  BRELM_SDK_CALL("UpdCounter");
  if (name.empty()) {
    Deliver("counterFailure", "no counter name");
    return;
  }
  int64_t value = 0;
  {
    std::lock_guard lock(State().mutex);
    // A new name starts at 0, so the first increment is also the first total. A negative increment
    // counts down, with no floor at 0.
    value = State().counters[name] += increment;
  }
  Deliver("counterFinish", std::to_string(value));
}

void ZoltClientStandIn::GetCounter(const std::string& name) {
  BRELM_SDK_CALL("GetCounter");
  if (name.empty()) {
    Deliver("counterFailure", "no counter name");
    return;
  }
  int64_t value = 0;
  {
    std::lock_guard lock(State().mutex);
    auto it = State().counters.find(name);
    // An unknown name answers 0 without creating an entry, unlike UpdCounter.
    if (it != State().counters.end()) value = it->second;
  }
  Deliver("counterFinish", std::to_string(value));
}

std::vector<std::string> ZoltClientStandIn::Calls() {
  std::lock_guard lock(State().mutex);
  return State().calls;
}

Json ZoltClientStandIn::Properties() {
  std::lock_guard lock(State().mutex);
  return State().properties;
}

std::string ZoltClientStandIn::AccountId() {
  std::lock_guard lock(State().mutex);
  return State().accountId;
}

void ZoltClientStandIn::Reset() {
  // Answers already posted are not recalled and still arrive afterwards.
  std::lock_guard lock(State().mutex);
  auto& s = State();
  s.calls.clear();
  s.properties = Json::object();
  s.accountId.clear();
  s.uid = 0;
  s.token.clear();
  s.serials.clear();
  s.counters.clear();
  s.usedCodes.clear();
}

}  // namespace brelm
