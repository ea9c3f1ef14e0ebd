/*
 * Signs a user in through the Google SDK and reduces its three outcomes to one bool. The first
 * login configures the SDK if that has not happened yet, and each answer is logged on the main
 * thread just before the callback gets it.
 */
#include "src/team/AuthUtill.h"

#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "src/team/signin/SignInSdks.h"

namespace brelm {

void AuthUtill::Init() {
  engine::Log::Info("AuthUtill Init");
  GoogleSignInSdk::Get().Configure(true, engine::Settings::Get().GetString(kClientIdSetting, ""));
}

void AuthUtill::GoogleLogin(std::function<void(bool)> call) {
  if (!GoogleSignInSdk::Get().Configured()) Init();
  GoogleSignInSdk::Get().SignIn([call](GoogleSignInStatus status, const std::string& message) {
    // The SDK's thread: only the answer crosses to the main thread.
    engine::PostToMainThread([call, status, message] {
      switch (status) {
        case GoogleSignInStatus::Canceled:
          engine::Log::Error("AuthUtill GoogleLogin cancel");
          break;
        case GoogleSignInStatus::Failed:
          engine::Log::Error("AuthUtill GoogleLogin error:" + message);
          break;
        case GoogleSignInStatus::Ok:
          engine::Log::Error("AuthUtill GoogleLogin OK");
          break;
      }
      // Canceled and Failed both arrive as false, so a caller cannot tell them apart.
      if (call) call(status == GoogleSignInStatus::Ok);
    });
  });
}

}  // namespace brelm
