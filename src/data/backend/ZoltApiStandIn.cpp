/*
 * Plays the SDK's side for ZoltAPI: it notes the name of each call and, for an operation that
 * answers through the receiver, builds the result as text and hands it to Answer. Answer posts a
 * task to the main thread, which looks up the receiver and calls it by method name, so the
 * caller's callback is in its slot by then. The sign-in calls share SignInAnswer, which reads the
 * settings afresh each time. The list of call names is shared state, and each access to it takes
 * the mutex.
 */
#include "src/data/backend/ZoltApiStandIn.h"

#include <mutex>
#include <random>

#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "src/app/DeviceClock.h"
#include "src/app/JsonUtil.h"
#include "src/data/backend/InitDto.h"
#include "src/data/backend/VerDto.h"
#include "src/data/backend/ZoltApiUtil.h"

namespace brelm {
namespace {

// A function-local static is built on first use, so recording works whatever the order in which
// global objects are initialised.
std::mutex& CallsMutex() {
  static std::mutex m;
  return m;
}
std::vector<std::string>& CallList() {
  static std::vector<std::string> calls;
  return calls;
}

InitDto SignInAnswer() {
  const auto& settings = engine::Settings::Get();
  InitDto dto;
  std::string mode = settings.GetString("backend.sdk.sign_in", "fail");
  int64_t user = settings.GetInt("backend.sdk.user_id", 0);
  std::string env = settings.GetString("backend.environment", "FORMAL");
  // All three must hold. With sign_in "ok" and user_id 42 but the environment left at its default
  // FORMAL, the answer is the failure below with code 1, after a warning.
  if (mode == "ok" && user > 0 && env == "LOCAL") {
    dto.uid = user;
    dto.did = settings.GetString("backend.sdk.device_id", "");
    dto.token = settings.GetString("backend.sdk.token", "");
    return dto;
  }
  if (mode == "ok") {
    engine::Log::Warning(
        "ZoltApiStandIn: a sign-in needs backend.sdk.user_id above 0 and backend.environment "
        "LOCAL; answering a failed sign-in");
  }
  dto.code = 1;
  dto.msg = "sign-in failed";
  return dto;
}

}  // namespace

void ZoltApiStandIn::Record(const std::string& name) {
  std::lock_guard lock(CallsMutex());
  auto& calls = CallList();
  // Dropping the oldest name before adding one holds the list at 256: the 257th call pushes out
  // the first.
  if (calls.size() >= 256) calls.erase(calls.begin());  // the clock is asked every second
  calls.push_back(name);
}

std::vector<std::string> ZoltApiStandIn::Calls() {
  std::lock_guard lock(CallsMutex());
  return CallList();
}

void ZoltApiStandIn::ClearCalls() {
  std::lock_guard lock(CallsMutex());
  CallList().clear();
}

void ZoltApiStandIn::Answer(const std::string& method, std::string text) {
  engine::PostToMainThread([method, text = std::move(text)] {
    // Looked up when the task runs, not when it is posted: the object may be removed or remade in
    // between, and a pointer taken earlier could dangle.
    engine::GameObject* obj = engine::FindObject(ZoltApiUtil::kObjectName);
    ZoltApiUtil* receiver = obj ? obj->GetComponent<ZoltApiUtil>() : nullptr;
    if (!receiver) {
      engine::Log::Warning("ZoltApiStandIn: no receiver for " + method);
      return;
    }
    receiver->SendMessage(method, text);
  });
}

void ZoltApiStandIn::Init(const std::string& appId, const std::string& appKey,
                          const std::string& store) {
  Record("Init");
  // Only lengths are checked, and before the settings are read: a 15-character appId answers code
  // 2 even where sign_in is "ok".
  if (appId.size() != 16 || appKey.size() != 32 || store.empty()) {
    InitDto bad;
    bad.code = 2;
    bad.msg = "bad credentials";
    Answer("InitCall", JsonUtil::ToJson(bad));
    return;
  }
  Answer("InitCall", JsonUtil::ToJson(SignInAnswer()));
}

void ZoltApiStandIn::Init() {
  Record("Init");
  Answer("InitCall", JsonUtil::ToJson(SignInAnswer()));
}

void ZoltApiStandIn::FbLogin(const std::string& token) {
  Record("FbLogin");
  InitDto dto;
  if (token.empty()) {
    dto.code = 1;
    dto.msg = "no token";
  } else {
    dto = SignInAnswer();
  }
  Answer("FbLoginCall", JsonUtil::ToJson(dto));
}

void ZoltApiStandIn::SetFbToken(const std::string&) { Record("SetFbToken"); }
void ZoltApiStandIn::SetSuperProperty(const engine::json::Json&) { Record("SetSuperProperty"); }
void ZoltApiStandIn::Flush() { Record("Flush"); }
void ZoltApiStandIn::UserSetOne(const engine::json::Json&) { Record("UserSetOne"); }

void ZoltApiStandIn::UserGet(const std::vector<std::string>& names) {
  Record("UserGet");
  // Starting from an object makes an empty list answer {}, which UserGetCall accepts. The names
  // "a" and "b" answer {"a":null,"b":null}, and a repeated name appears once.
  engine::json::Json answer = engine::json::Json::object();
  for (const auto& n : names) answer[n] = nullptr;  // the stand-in keeps no user properties
  Answer("UserGetCall", engine::json::Dump(answer));
}

void ZoltApiStandIn::SetOtherId(const std::string&) { Record("SetOtherId"); }

void ZoltApiStandIn::CheckVersion(const VerParam::JavaBundle&) {
  Record("CheckVersion");
  VerDto dto;
  dto.version = engine::App::Version();
  dto.verCode = 0;
  dto.forceUpd = false;
  Answer("VerCall", JsonUtil::ToJson(dto));
}

void ZoltApiStandIn::SerialNumber(const std::string&, int64_t minimum) {
  Record("SerialNumber");
  static std::mt19937_64 rng(std::random_device{}());
  // Compared in 64 bits, so a minimum of 5000000000 is capped to 999999998 and the bounds stay in
  // order. The number travels as decimal text, the form that SerialNCall parses.
  int64_t low = minimum < 999999998 ? minimum : 999999998;
  Answer("SerialNCall",
         std::to_string(std::uniform_int_distribution<int64_t>(low, 999999998)(rng)));
}

int64_t ZoltApiStandIn::GetSysTime() {
  Record("GetSysTime");
  return DeviceClock::NowUnixMs();
}

void ZoltApiStandIn::OnResume() {
  Record("OnResume");
}

}  // namespace brelm
