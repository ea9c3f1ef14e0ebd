/*
 * Drives the ad networks through their Java classes and routes the app's ad requests to the one in
 * use. A client builds or is given an AdConfig, makes sure the AdEvent receiver exists, then
 * passes the Java configuration to "Init"; later calls mostly go through its Static helper, which
 * settles the cases where Java is not to be called. MediationUtil tries ironSource first, by its
 * State, then Admob, by its Init flag, and otherwise does nothing or returns a neutral value.
 * AppLovin is driven through its own client; the router only names it as the fallback platform.
 */
#include "src/shop/mediation/MediationUtil.h"

#include "engine/platform/platform.h"
#include "src/app/DebugUtil.h"
#include "src/shop/mediation/AdEvent.h"

namespace brelm::mediation {

using engine::JavaBridge;
using engine::JavaValue;

BRELM_REGISTER_COMPONENT(Mediation);
namespace admob {
BRELM_REGISTER_COMPONENT(AdmobClient);
}

namespace {

bool Editor() { return engine::App::IsEditor(); }

}  // namespace

// ---- IronSource ----

namespace iron {

JavaValue IronSource::Static(const char* method, std::vector<JavaValue> args, JavaValue answer) {
  // In the editor the caller's answer is returned and Java is not touched, so isPlayVideo and
  // isIntersReady report true there. On a device the answer is ignored.
  if (Editor()) return answer;
  return JavaBridge::CallStatic(kJavaClass, method, args);
}

void IronSource::Init(const std::string& token, bool video, bool inters, bool banner, bool showBanner, bool wall,
                      bool manualVideo) {
  (void)manualVideo;  // the manual-video flag is not passed on
  // This flag makes MediationUtil pick ironSource, ahead of Admob even if both are started.
  State = true;
  DebugUtil::Log("初始化IronSource");
  // The receiver has to exist before "Init", because the SDK's reply looks it up by object name.
  AdEvent::Initialize();
  // own_ keeps the configuration alive and config is a raw pointer into it. Another call destroys
  // the earlier AdConfig, so do not hold on to a pointer copied from config.
  own_ = std::make_unique<AdConfig>();
  config = own_.get();
  config->SetToken(token);
  config->InitRewarded(video);
  config->InitInters(inters);
  config->InitBanner(banner);
  config->InitNative(wall);
  config->SetInitBannerShow(showBanner);
  JavaBridge::CallStatic(kJavaClass, "Init", {config->Config});
}

void IronSource::Init(AdConfig* cfg) {
  State = true;
  // State is already set, so in the editor the router still picks ironSource and gets its editor
  // answers.
  if (Editor()) return;
  AdEvent::Initialize();
  // Borrowed, not owned: the caller must keep cfg alive for as long as config is used. A null cfg
  // sends an empty JavaObject.
  config = cfg;
  JavaBridge::CallStatic(kJavaClass, "Init", {cfg ? cfg->Config : engine::JavaObject{}});
}

void IronSource::validate() { Static("validate"); }
void IronSource::TestSuite() { Static("TestSuite"); }
void IronSource::Consent(bool consent) { Static("Consent", {consent}); }
bool IronSource::isPlayVideo() { return JavaBridge::AsBool(Static("isPlayVideo", {}, true), false); }
void IronSource::LoadVideo() { Static("loadVideo"); }
void IronSource::showVideo(const std::string& placement) { Static("showVideo", {placement}); }
bool IronSource::isRewardedVideoCapped(const std::string& placement) {
  return JavaBridge::AsBool(Static("isRewardedVideoCapped", {placement}, true), false);
}
bool IronSource::isIntersReady() { return JavaBridge::AsBool(Static("isIntersReady", {}, true), false); }
void IronSource::loadInters() { Static("loadInters"); }
void IronSource::showInters(const std::string& placement) { Static("showInters", {placement}); }
bool IronSource::isIntersCapped(const std::string& placement) {
  return JavaBridge::AsBool(Static("isIntersCapped", {placement}, true), false);
}
bool IronSource::CheckBanner() { return JavaBridge::AsBool(Static("CheckBanner", {}, true), false); }
void IronSource::LoadBanner(const std::string& placement) { Static("loadBanner", {placement}); }
void IronSource::ShowBanner() {
  DebugUtil::Log("========ShowBanner========");
  Static("showBanner");
}
void IronSource::HideBanner() {
  DebugUtil::Log("========HideBanner========");
  Static("hideBanner");
}
void IronSource::DestoryBanner() {
  DebugUtil::Log("========DestoryBanner========");
  Static("destroyBanner");
}
bool IronSource::IsBannerCapped(const std::string& placement) {
  return JavaBridge::AsBool(Static("isBannerCapped", {placement}, false), false);
}
void IronSource::SetMetaData(const std::string& key, const std::string& value) { Static("SetMetaData", {key, value}); }
void IronSource::UserID(const std::string& userId) { Static("setUserId", {userId}); }
void IronSource::setSegment(const IronSourceSegment& segment) { Static("setSegment", {segment.Segment}); }
void IronSource::ApplicationPause(bool pause) {
  // Without the ironSource class the notice is dropped silently.
  if (!JavaBridge::HasClass(kJavaClass)) return;
  JavaBridge::CallStatic(kJavaClass, pause ? "onPause" : "onResume");
}
void IronSource::ResetForTests() {
  State = false;
  config = nullptr;
  own_.reset();
}

}  // namespace iron

// ---- AppLovin ----

namespace applovin {

// There are two fallbacks: editor for the editor, and unbound, with an error logged, when the
// class is missing. CheckReward passes true and false, so the editor reports an ad ready while a
// build lacking AppLovin reports none; CheckBanner passes true for both.
JavaValue ApplovinClient::Static(const char* method, std::vector<JavaValue> args, JavaValue editor, JavaValue unbound) {
  if (Editor()) return editor;
  if (!JavaBridge::HasClass(kJavaClass)) {
    DebugUtil::LogError(kUnbound);
    return unbound;
  }
  return JavaBridge::CallStatic(kJavaClass, method, args);
}

void ApplovinClient::Init(bool debug, AdConfig::Env env, bool consent, const std::string& videoId,
                          const std::string& intersId, const std::string& bannerId, const std::string& nativeId) {
  State = true;
  if (Editor()) return;
  own_ = std::make_unique<AdConfig>();
  config = own_.get();
  config->SetEnv(env);
  // An empty id leaves its format out altogether. With only videoId filled, the Java object
  // receives setEnv, setInitRewarded and addRewardedId, and nothing about the other formats.
  if (!bannerId.empty()) {
    config->InitBanner(true);
    config->AddBannerId(bannerId);
  }
  if (!intersId.empty()) {
    config->InitInters(true);
    config->AddIntersId(intersId);
  }
  if (!videoId.empty()) {
    config->InitRewarded(true);
    config->AddRewardedId(videoId);
  }
  if (!nativeId.empty()) {
    config->InitNative(true);
    config->AddNativeId(nativeId);
  }
  // Consent and the debugger switch go out before "Init", so the SDK has them when it starts.
  setUserConsent(consent);
  setCreativeDebuggerEnabled(debug);
  AdEvent::Initialize();
  JavaBridge::CallStatic(kJavaClass, "Init", {config->Config});
}

void ApplovinClient::Init(AdConfig* cfg, bool consent) {
  // Unlike the ironSource version, config is set in the editor too. cfg stays the caller's, and
  // null sends an empty JavaObject.
  config = cfg;
  State = true;
  if (Editor()) return;
  setUserConsent(consent);
  AdEvent::Initialize();
  JavaBridge::CallStatic(kJavaClass, "Init", {cfg ? cfg->Config : engine::JavaObject{}});
}

void ApplovinClient::setUserConsent(bool consent) { Static("setUserConsent", {consent}, {}, {}); }
void ApplovinClient::setCreativeDebuggerEnabled(bool on) { Static("setCreativeDebuggerEnabled", {on}, {}, {}); }
void ApplovinClient::TestAd() {
  DebugUtil::Log("测试广告中介");
  Static("TestAd", {}, {}, {});
}
void ApplovinClient::LoadReward() { Static("LoadReward", {}, {}, {}); }
void ApplovinClient::ShowReward() {
  // Repeats the checks of Static so that the line is logged only when the call really goes out.
  if (!Editor() && JavaBridge::HasClass(kJavaClass)) DebugUtil::Log("显示视频广告");
  Static("ShowReward", {}, {}, {});
}
bool ApplovinClient::CheckReward() { return JavaBridge::AsBool(Static("CheckReward", {}, true, false), false); }
void ApplovinClient::LoadInters() { Static("LoadInters", {}, {}, {}); }
void ApplovinClient::ShowInters() { Static("ShowInters", {}, {}, {}); }
bool ApplovinClient::CheckInters() { return JavaBridge::AsBool(Static("CheckInters", {}, true, false), false); }
bool ApplovinClient::CheckBanner() { return JavaBridge::AsBool(Static("CheckBanner", {}, true, true), true); }
// The height is 100 in the editor and when the class is missing; otherwise the Java answer is
// used.
int ApplovinClient::BannerHegith() { return JavaBridge::AsInt(Static("BannerHeight", {}, 100, 100), 100); }
void ApplovinClient::LoadBanner() { Static("LoadBanner", {}, {}, {}); }
void ApplovinClient::ShowBanner() {
  DebugUtil::Log("========ShowBanner========");
  Static("ShowBanner", {}, {}, {});
}
void ApplovinClient::HideBanner() {
  DebugUtil::Log("========HideBanner========");
  Static("HideBanner", {}, {}, {});
}
void ApplovinClient::DestoryBanner() { Static("DestoryBanner", {}, {}, {}); }
void ApplovinClient::StopAutoRefresh() { Static("StopAutoRefresh", {}, {}, {}); }
void ApplovinClient::StartAutoRefresh() { Static("StartAutoRefresh", {}, {}, {}); }
void ApplovinClient::ResetForTests() {
  State = false;
  config = nullptr;
  own_.reset();
}

}  // namespace applovin

// ---- Admob ----

namespace admob {

namespace {
// Owns the configuration that AdmobClient's config points into; the function-local static is
// constructed on first use.
std::unique_ptr<AdConfig>& OwnConfig() {
  static std::unique_ptr<AdConfig> own;
  return own;
}
}  // namespace

JavaValue AdmobClient::Static(const char* method, std::vector<JavaValue> args) {
  // Start sets Client from the class check. Before Start, or in the editor, where Start returns
  // early, a call therefore logs an error and yields an empty value.
  if (!Client || !JavaBridge::HasClass(kJavaClass)) {
    DebugUtil::LogError(kUnbound);
    return {};
  }
  return JavaBridge::CallStatic(kJavaClass, method, args);
}

void AdmobClient::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.Read(fields, "InitVideo", InitVideo);
  ctx.Read(fields, "InitInters", InitInters);
  ctx.Read(fields, "InitNative", InitNative);
  ctx.Read(fields, "InitBanner", InitBanner);
  // The enum is read through an int that starts from the current value. Only 1 selects PRODUCTION;
  // 0, 2 or any other number becomes SANDBOX, so no number outside the enum reaches Java.
  int env = static_cast<int>(Env);
  ctx.Read(fields, "Env", env);
  Env = env == 1 ? AdConfig::Env::PRODUCTION : AdConfig::Env::SANDBOX;
  ctx.Read(fields, "BId", BId);
  ctx.Read(fields, "IntersId", IntersId);
  ctx.Read(fields, "NativeId", NativeId);
  ctx.Read(fields, "RewardedId", RewardedId);
}

void AdmobClient::Start() {
  if (Editor()) return;
  // Init is a flag here, not a method, and MediationUtil::Admob reads it. Start leaves it alone in
  // the editor, so the router does not pick Admob there.
  Init = true;
  OwnConfig() = std::make_unique<AdConfig>();
  config = OwnConfig().get();
  // These values come from ReadFields, which must have run by now; later changes to the fields do
  // not reach the Java object.
  config->InitBanner(InitBanner);
  config->InitInters(InitInters);
  config->InitNative(InitNative);
  config->InitRewarded(InitVideo);
  config->SetEnv(Env);
  // Ids are passed on whether or not they are empty, unlike in ApplovinClient::Init; the four
  // switches above are sent separately.
  config->AddBannerId(BId);
  config->AddIntersId(IntersId);
  config->AddNativeId(NativeId);
  config->AddRewardedId(RewardedId);
  Client = JavaBridge::HasClass(kJavaClass);
  AdEvent::Initialize();
  JavaBridge::CallStatic(kJavaClass, "Init", {config->Config});
}

void AdmobClient::TestAd() { Static("TestAd"); }
bool AdmobClient::CheckReward() { return JavaBridge::AsBool(Static("CheckReward"), false); }
void AdmobClient::LoadReward() { Static("LoadReward"); }
void AdmobClient::ShowReward() {
  if (Client) DebugUtil::Log("显示视频广告");
  Static("ShowReward");
}
bool AdmobClient::CheckInters() { return JavaBridge::AsBool(Static("CheckInters"), false); }
void AdmobClient::LoadInters() { Static("LoadInters"); }
void AdmobClient::ShowInters() { Static("ShowInters"); }
void AdmobClient::AppVolume(float volume) { Static("AppVolume", {volume}); }
void AdmobClient::AppMuted(bool muted) { Static("AppMuted", {muted}); }
void AdmobClient::ResetForTests() {
  Init = false;
  Client = false;
  // Cleared before the owner is reset, so config never points at a destroyed AdConfig.
  config = nullptr;
  OwnConfig().reset();
}

}  // namespace admob

// ---- the router ----

void Mediation::OnApplicationPause(bool pause) {
  // Only ironSource is told of pauses, and only once its Init has set State.
  if (Editor() || !iron::IronSource::Instance().State) return;
  try {
    iron::IronSource::Instance().ApplicationPause(pause);
  } catch (...) {
    // The pause notice must never take the app down with it.
  }
}

bool MediationUtil::Iron() { return iron::IronSource::Instance().State; }
bool MediationUtil::Admob() { return admob::AdmobClient::Init; }

void MediationUtil::Init(int logLevel) {
  // The object is made in the editor too, and only while the handle is unset. The type is written
  // mediation::Mediation because the member Mediation hides the class name here.
  if (!Mediation) {
    engine::GameObject* obj = engine::GameObject::Create("MediationUtil");
    engine::DontDestroyOnLoad(obj);
    Mediation = engine::Handle<mediation::Mediation>(obj->AddComponent<mediation::Mediation>());
  }
  if (Editor()) return;
  // Each call on a device makes a new Java object, and "Init" comes before the log level is set on
  // it.
  _Mediation = JavaBridge::New(kJavaClass);
  JavaBridge::Call(_Mediation, "Init", {1, std::string(), std::string()});
  JavaBridge::Call(_Mediation, "setLog", {logLevel});
}

void MediationUtil::TestAd() {
  if (Iron()) iron::IronSource::Instance().TestSuite();
  else if (Admob()) admob::AdmobClient::TestAd();
}
void MediationUtil::SetGdrp(bool consent) {
  // Only ironSource gets consent this way; AppLovin takes it through its own Init or
  // setUserConsent.
  if (Iron()) iron::IronSource::Instance().Consent(consent);
}
bool MediationUtil::CheckVideo() {
  // The order decides: with both networks started, ironSource answers alone, and Admob is not
  // asked even when ironSource has no video ready.
  if (Iron()) return iron::IronSource::Instance().isPlayVideo();
  if (Admob()) return admob::AdmobClient::CheckReward();
  return false;
}
void MediationUtil::LoadVideo() {
  if (Iron()) iron::IronSource::Instance().LoadVideo();
  else if (Admob()) admob::AdmobClient::LoadReward();
}
void MediationUtil::ShowVideo(const std::string& placement) {
  // The placement reaches ironSource only; Admob's ShowReward takes none.
  if (Iron()) iron::IronSource::Instance().showVideo(placement);
  else if (Admob()) admob::AdmobClient::ShowReward();
}
bool MediationUtil::IsRewardedVideoCapped(const std::string& placement) {
  // Without ironSource the answer is false and no SDK is asked, so Admob never counts as capped.
  return Iron() && iron::IronSource::Instance().isRewardedVideoCapped(placement);
}
bool MediationUtil::CheckInters() {
  if (Iron()) return iron::IronSource::Instance().isIntersReady();
  if (Admob()) return admob::AdmobClient::CheckInters();
  return false;
}
void MediationUtil::LoadInters() {
  if (Iron()) iron::IronSource::Instance().loadInters();
  else if (Admob()) admob::AdmobClient::LoadInters();
}
void MediationUtil::ShowInters(const std::string& placement) {
  if (Iron()) iron::IronSource::Instance().showInters(placement);
  else if (Admob()) admob::AdmobClient::ShowInters();
}
bool MediationUtil::IsIntersCapped(const std::string& placement) {
  return Iron() && iron::IronSource::Instance().isIntersCapped(placement);
}
bool MediationUtil::CheckBanner() { return Iron() && iron::IronSource::Instance().CheckBanner(); }
// A fixed height, not asked of the SDK. It is 0 without ironSource, in line with the banner calls
// around it, which act for that network alone.
int MediationUtil::BannerHeight() { return Iron() ? kIronBannerHeight : 0; }
void MediationUtil::LoadBanner(const std::string& placement) {
  if (Iron()) iron::IronSource::Instance().LoadBanner(placement);
}
void MediationUtil::ShowBanner(const std::string& placement) {
  (void)placement;  // the network shows its loaded banner
  if (Iron()) iron::IronSource::Instance().ShowBanner();
}
void MediationUtil::HideBanner() {
  if (Iron()) iron::IronSource::Instance().HideBanner();
}
void MediationUtil::DestoryBanner() {
  if (Iron()) iron::IronSource::Instance().DestoryBanner();
}
bool MediationUtil::IsBannerCapped(const std::string& placement) {
  return Iron() && iron::IronSource::Instance().IsBannerCapped(placement);
}
std::string MediationUtil::AdPlatform() const {
  if (Iron()) return "ironSource";
  if (Admob()) return "admob";
  // Returned whenever neither flag is set, so also before any network has started; it does not
  // prove that AppLovin is running.
  return "appLovin";
}
// _Mediation gets its Java object in Init, outside the editor, so Init has to come first.
void MediationUtil::Review() { JavaBridge::Call(_Mediation, "GooglePlayScore"); }
void MediationUtil::ResetForTests() {
  // Drops the router's own handles only. The networks' flags survive and go on steering the
  // routing, so a test that needs a fresh start must reset the clients as well.
  _Mediation = {};
  Mediation = {};
}

}  // namespace brelm::mediation
