#pragma once
// Facebook sign-in for the settings panel: each call reduces the SDK's answer to one bool. The
// tokens and the SDK's raw answer stay inside the SDK and are never logged.
#include <functional>

#include "engine/core/core.h"

namespace brelm {

class FBUtil : public engine::Component {
 public:
  static constexpr const char* kName = "FBUtil";
  static constexpr const char* kReadPermission = "gaming_profile";
  static inline FBUtil* Ins = nullptr;

  std::function<void()> CallBack;

  std::string TypeName() const override { return kName; }
  ~FBUtil() override;

  // The one instance, created on an object that survives scene loads when none is there yet.
  static FBUtil* Ensure();

  // Runs `call` once the SDK is initialised (at once when it already is).
  void Init(std::function<void()> call);
  // True only for a signed-in user; false when the SDK is not ready, on an error or a cancel.
  void Login(std::function<void(bool)> call);
  // True once the user is signed out; false when the SDK is not ready or nobody is signed in.
  void LoginOut(std::function<void(bool)> call);
  void SetCallBack(std::function<void()> call) { CallBack = std::move(call); }
  void ExeCallBack();
  bool IsLoggedIn() const;

 protected:
  void Awake() override;

 private:
  void OnInitComplete();
};

}  // namespace brelm
