#pragma once
// Google sign-in for the settings panel: the SDK finishes on its own thread; the answer is handed
// to the main thread before the caller's callback sees it. Tokens are never logged.
#include <functional>

#include "src/app/Singleton.h"

namespace brelm {

class AuthUtill : public Singleton<AuthUtill> {
 public:
  static constexpr const char* kClientIdSetting = "signin.google.web_client_id";

  // Configures the SDK: an ID token is asked for, with the app's web client id.
  void Init();
  // True on a finished sign-in; false when it was cancelled or failed. Runs on the main thread.
  // Configures the SDK first when Init has not run.
  void GoogleLogin(std::function<void(bool)> call);

 private:
  friend class Singleton<AuthUtill>;
  AuthUtill() = default;
};

}  // namespace brelm
