/*
 * Starts the Facebook SDK from one component and answers login and logout with a bool. Creating
 * the component runs Awake, which publishes the instance and begins the SDK's start; its
 * completion activates the app and fires the pending callback. Until the SDK reports itself
 * initialised, Login and LoginOut answer false at once.
 */
#include "src/team/FBUtil.h"

#include <string>

#include "engine/platform/log.h"
#include "src/team/signin/SignInSdks.h"

namespace brelm {
namespace {
std::string TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

FBUtil::~FBUtil() {
  // After a second Awake has taken over Ins, destroying the older component must leave the newer
  // one registered.
  if (Ins == this) Ins = nullptr;
}

FBUtil* FBUtil::Ensure() {
  if (Ins) return Ins;
  engine::GameObject* obj = engine::GameObject::Create(kName);
  engine::DontDestroyOnLoad(obj);
  obj->AddComponent<FBUtil>();
  // Ins is assigned only in Awake, so this relies on AddComponent running Awake before it returns;
  // otherwise the result would be null.
  return Ins;
}

void FBUtil::Awake() {
  Ins = this;
  Init([] {
    engine::Log::Info("=======GameStart======99========");
    engine::Log::Info("测试===FBUtil.Ins.Init");
  });
}

void FBUtil::Init(std::function<void()> call) {
  CallBack = std::move(call);
  FacebookSdk& sdk = FacebookSdk::Get();
  if (sdk.IsInitialized()) {
    ExeCallBack();
    return;
  }
  // The component can be destroyed before the SDK answers; the handle then yields null and the
  // completion is dropped.
  engine::Handle<FBUtil> self(this);
  sdk.Init([self] {
        if (FBUtil* f = self.Get()) f->OnInitComplete();
      },
      [](bool shown) { engine::Log::Info("测试===Is game shown: " + TrueFalse(shown)); });
}

void FBUtil::OnInitComplete() {
  FacebookSdk& sdk = FacebookSdk::Get();
  engine::Log::Info("测试===OnInitCompleteCalled IsLoggedIn='" + TrueFalse(sdk.IsLoggedIn()) +
                    "' IsInitialized='" + TrueFalse(sdk.IsInitialized()) + "'");
  if (sdk.IsInitialized()) sdk.ActivateApp();
  ExeCallBack();
}

void FBUtil::ExeCallBack() {
  // The slot is emptied before the call, so a callback that stores a new CallBack does not lose
  // it, and a second ExeCallBack does not run the old one again.
  auto call = std::move(CallBack);
  CallBack = nullptr;
  if (call) call();
}

bool FBUtil::IsLoggedIn() const { return FacebookSdk::Get().IsLoggedIn(); }

void FBUtil::Login(std::function<void(bool)> call) {
  FacebookSdk& sdk = FacebookSdk::Get();
  if (!sdk.IsInitialized()) {
    engine::Log::Warning("测试===FB not init");
    if (call) call(false);
    return;
  }
  sdk.LogInWithReadPermissions({kReadPermission}, [call](const FacebookLoginResult& r) {
    FacebookSdk& s = FacebookSdk::Get();
    if (!r.Error.empty()) {
      engine::Log::Error("测试===Error: " + r.Error);
      // An error is a failed sign-in, whatever session the SDK still holds.
      if (call) call(false);
    } else if (s.IsLoggedIn()) {
      engine::Log::Info("测试===aToken.UserId: " + r.UserId);
      for (const auto& perm : r.Permissions) engine::Log::Info("测试===perm: " + perm);
      if (call) call(true);
    } else {
      engine::Log::Info("测试===User cancelled login");
      if (call) call(false);
    }
  });
}

void FBUtil::LoginOut(std::function<void(bool)> call) {
  FacebookSdk& sdk = FacebookSdk::Get();
  if (!sdk.IsInitialized()) {
    engine::Log::Warning("测试===FB not init");
    if (call) call(false);
    return;
  }
  if (sdk.IsLoggedIn()) {
    sdk.LogOut();
    engine::Log::Info("测试===Logged out");
    // A finished sign-out is a success; the caller's panel waits for this answer.
    if (call) call(true);
    return;
  }
  engine::Log::Info("测试===Login First");
  if (call) call(false);
}

}  // namespace brelm
