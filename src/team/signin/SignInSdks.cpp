/*
 * Simulates the Facebook and Google sign-in SDKs, with outcomes chosen by settings. The Facebook
 * side answers through delayed calls and keeps its session in flags and a token, which LogOut
 * clears. The Google side must be configured with a client ID first and answers from its own
 * thread, of which at most one runs at a time. Callers therefore have to cope with both a late
 * answer and an answer on another thread.
 */
#include "src/team/signin/SignInSdks.h"

#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"

namespace brelm {
namespace {
// Seconds until the Facebook answers arrive, so callers pass through the waiting state too.
constexpr double kInitSeconds = 0.3;
constexpr double kLoginSeconds = 0.5;

std::string Setting(const char* key, const char* fallback) {
  return engine::Settings::Get().GetString(key, fallback);
}
}  // namespace

FacebookSdk& FacebookSdk::Get() {
  static FacebookSdk sdk;
  return sdk;
}

// Assigning a new object also clears init_started_, so Init can start again afterwards.
void FacebookSdk::Reset() { *this = FacebookSdk(); }

void FacebookSdk::Init(std::function<void()> onInit, std::function<void(bool)> onHideUnity) {
  (void)onHideUnity;  // a desktop window is never hidden behind the SDK's own views
  // Only the first call counts; the `onInit` of a later one is dropped, even if the first has not
  // finished.
  if (init_started_) return;
  init_started_ = true;
  if (Setting("signin.facebook.init", "ready") == "never") return;
  engine::Invoke(kInitSeconds, [this, onInit = std::move(onInit)] {
    initialized_ = true;
    // A kept session is restored before `onInit` runs, so the callback can already ask IsLoggedIn.
    if (engine::Settings::Get().GetBool("signin.facebook.logged_in", false)) {
      logged_in_ = true;
      token_ = "fb-standin-token";
    }
    if (onInit) onInit();
  });
}

void FacebookSdk::ActivateApp() { engine::Log::Info("facebook stand-in: app activated"); }

void FacebookSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                           std::function<void(const FacebookLoginResult&)> call) {
  // Read when the sign-in starts, so changing the setting during the delay doesn't alter this
  // answer. A value other than "ok" or "fail" ends as cancelled.
  const std::string mode = Setting("signin.facebook.login", "cancel");
  // `permissions` is captured by copy, because the caller's vector may be gone when the answer
  // comes.
  engine::Invoke(kLoginSeconds, [this, permissions, mode, call = std::move(call)] {
    FacebookLoginResult r;
    if (mode == "ok") {
      logged_in_ = true;
      token_ = "fb-standin-token";
      r.UserId = "10000001";
      r.Permissions = permissions;
      r.RawResult = R"({"access_token":")" + token_ + R"(","user_id":"10000001"})";
    } else if (mode == "fail") {
      r.Error = "the sign-in service could not be reached";
      r.RawResult = R"({"error":"network"})";
    } else {
      r.Cancelled = true;
      r.RawResult = R"({"cancelled":true})";
    }
    if (call) call(r);
  });
}

// Ends the session only; the SDK stays initialised.
void FacebookSdk::LogOut() {
  logged_in_ = false;
  token_.clear();
}

GoogleSignInSdk& GoogleSignInSdk::Get() {
  static GoogleSignInSdk sdk;
  return sdk;
}

// Destroying a std::thread that is still joinable ends the program, so the worker is joined first.
GoogleSignInSdk::~GoogleSignInSdk() { Join(); }

void GoogleSignInSdk::Join() {
  // Joining a thread that was never started, or was joined before, would throw.
  if (worker_.joinable()) worker_.join();
}

void GoogleSignInSdk::Configure(bool requestIdToken, std::string webClientId) {
  (void)requestIdToken;
  configured_ = true;
  client_id_ = std::move(webClientId);
}

// `call` runs on the worker, so it must pass work for the main thread on. It must not call SignIn
// or Join itself, as the worker would then be joining itself.
void GoogleSignInSdk::SignIn(std::function<void(GoogleSignInStatus, const std::string&)> call) {
  // Blocks until the previous sign-in and its callback are done; assigning over a joinable thread
  // would end the program.
  Join();
  std::string mode = Setting("signin.google.login", "cancel");
  // Missing configuration outranks the setting: even "ok" then answers Failed.
  if (!configured_ || client_id_.empty()) mode = "unconfigured";
  worker_ = std::thread([mode, call = std::move(call)] {
    if (!call) return;
    if (mode == "ok")
      call(GoogleSignInStatus::Ok, "");
    else if (mode == "fail")
      call(GoogleSignInStatus::Failed, "sign-in service unavailable");
    else if (mode == "unconfigured")
      call(GoogleSignInStatus::Failed, "DEVELOPER_ERROR: no web client id");
    else
      call(GoogleSignInStatus::Canceled, "");
  });
}

}  // namespace brelm
