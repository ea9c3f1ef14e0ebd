#pragma once
// Stand-ins for the two sign-in SDKs, which do not exist on a desktop. They answer as the real
// ones do (not initialised, cancelled, failed, signed in), steered by the settings "signin.*":
//   signin.facebook.init       "ready" (initialised a moment after Init) or "never"
//   signin.facebook.login      "ok", "cancel" or "fail"
//   signin.facebook.logged_in  a session kept from an earlier run
//   signin.google.login        "ok", "cancel" or "fail"
// The access and ID tokens they hand out stay inside them and are never logged.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brelm {

struct FacebookLoginResult {
  std::string Error;  // empty when there was none
  bool Cancelled = false;
  std::string UserId;
  std::vector<std::string> Permissions;
  std::string RawResult;  // the SDK's raw answer, holding the token
};

class FacebookSdk {
 public:
  static FacebookSdk& Get();

  bool IsInitialized() const { return initialized_; }
  bool IsLoggedIn() const { return logged_in_; }
  // Starts the initialisation; `onInit` runs on the main thread once it is done (never, when
  // the settings say so). `onHideUnity` would get the game view's shown flag.
  void Init(std::function<void()> onInit, std::function<void(bool)> onHideUnity);
  void ActivateApp();
  // Answers on the main thread a moment later.
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const FacebookLoginResult&)> call);
  void LogOut();

  // Tests: a fresh process's state.
  void Reset();

 private:
  bool initialized_ = false;
  bool logged_in_ = false;
  bool init_started_ = false;
  std::string token_;
};

enum class GoogleSignInStatus { Ok, Canceled, Failed };

class GoogleSignInSdk {
 public:
  static GoogleSignInSdk& Get();
  ~GoogleSignInSdk();

  void Configure(bool requestIdToken, std::string webClientId);
  bool Configured() const { return configured_; }
  // Completes on a worker thread of the SDK, as the real one does.
  void SignIn(std::function<void(GoogleSignInStatus, const std::string& message)> call);
  // Waits for a running sign-in's thread.
  void Join();

 private:
  bool configured_ = false;
  std::string client_id_;
  std::thread worker_;
};

}  // namespace brelm
