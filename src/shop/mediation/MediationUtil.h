#pragma once
// The in-house ad-mediation layer: one thin client per network driving the mediation SDK's Java
// classes, and a router that sends each request to the active network (IronSource first, then
// Admob, else nothing). Nothing in the game's own ad flow starts it; a scene component or a
// caller's init does. In the desktop editor the marked calls answer at once with the editor
// answer instead of reaching the Java side.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/platform/java_bridge.h"
#include "src/app/Singleton.h"
#include "src/shop/mediation/AdConfig.h"

namespace brelm::mediation {

namespace iron {

class IronSourceSegment {
 public:
  engine::JavaObject Segment;
};

class IronSource : public Singleton<IronSource> {
 public:
  static constexpr const char* kJavaClass = "com.qeld.sdk.mediation.IronSource.ISUtil";
  static constexpr int kBannerHeight = 100;
  bool State = false;
  AdConfig* config = nullptr;

  void Init(const std::string& token, bool video, bool inters, bool banner, bool showBanner, bool wall,
            bool manualVideo);
  void Init(AdConfig* cfg);

  void validate();
  void TestSuite();
  void Consent(bool consent);
  bool isPlayVideo();
  void LoadVideo();
  void showVideo(const std::string& placement);
  bool isRewardedVideoCapped(const std::string& placement);
  bool isIntersReady();
  void loadInters();
  void showInters(const std::string& placement);
  bool isIntersCapped(const std::string& placement);
  bool CheckBanner();
  void LoadBanner(const std::string& placement);
  void ShowBanner();
  void HideBanner();
  void DestoryBanner();
  bool IsBannerCapped(const std::string& placement);
  int BannerHegith() const { return kBannerHeight; }
  void SetMetaData(const std::string& key, const std::string& value);
  void UserID(const std::string& userId);
  void setSegment(const IronSourceSegment& segment);
  void ApplicationPause(bool pause);

  // Forgets the init (tests).
  void ResetForTests();

 private:
  friend class Singleton<IronSource>;
  IronSource() = default;
  // Editor runs skip the call: `answer` is what they get.
  engine::JavaValue Static(const char* method, std::vector<engine::JavaValue> args = {}, engine::JavaValue answer = {});
  std::unique_ptr<AdConfig> own_;
};

}  // namespace iron

namespace applovin {

class ApplovinClient : public Singleton<ApplovinClient> {
 public:
  static constexpr const char* kJavaClass = "com.qeld.sdk.mediation.Applovin.ApplovinClient";
  static constexpr const char* kUnbound = "请先拖放ApplovinClient预制体进行初始化";
  bool State = false;
  AdConfig* config = nullptr;

  void Init(bool debug, AdConfig::Env env, bool consent, const std::string& videoId, const std::string& intersId,
            const std::string& bannerId, const std::string& nativeId);
  void Init(AdConfig* cfg, bool consent);

  void setUserConsent(bool consent);
  void setCreativeDebuggerEnabled(bool on);
  void TestAd();
  void LoadReward();
  void ShowReward();
  bool CheckReward();
  void LoadInters();
  void ShowInters();
  bool CheckInters();
  bool CheckBanner();
  int BannerHegith();
  void LoadBanner();
  void ShowBanner();
  void HideBanner();
  void DestoryBanner();
  void StopAutoRefresh();
  void StartAutoRefresh();

  void ResetForTests();

 private:
  friend class Singleton<ApplovinClient>;
  ApplovinClient() = default;
  engine::JavaValue Static(const char* method, std::vector<engine::JavaValue> args, engine::JavaValue editor,
                           engine::JavaValue unbound);
  std::unique_ptr<AdConfig> own_;
};

}  // namespace applovin

namespace admob {

// A scene component: it initialises the Admob network when it starts.
class AdmobClient : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "AdmobClient";
  static constexpr const char* kJavaClass = "com.qeld.sdk.mediation.Admob.AdmobClient";
  static constexpr const char* kUnbound = "请先拖放Admob预制体进行初始化";
  static inline bool Init = false;
  static inline AdConfig* config = nullptr;
  static inline bool Client = false;  // the Java class is bound

  bool InitVideo = false, InitInters = false, InitNative = false, InitBanner = false;
  AdConfig::Env Env = AdConfig::Env::SANDBOX;
  std::string BId, IntersId, NativeId, RewardedId;

  static void TestAd();
  static bool CheckReward();
  static void LoadReward();
  static void ShowReward();
  static bool CheckInters();
  static void LoadInters();
  static void ShowInters();
  static void AppVolume(float volume);
  static void AppMuted(bool muted);
  static void ResetForTests();

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

 protected:
  void Start() override;

 private:
  static engine::JavaValue Static(const char* method, std::vector<engine::JavaValue> args = {});
};

}  // namespace admob

// Passes the app's pause and resume on to the active network.
class Mediation : public engine::Component {
 public:
  static constexpr const char* kName = "Mediation";
  std::string TypeName() const override { return kName; }
  void OnApplicationPause(bool pause);
};

class MediationUtil : public Singleton<MediationUtil> {
 public:
  static constexpr const char* kJavaClass = "com.qeld.sdk.mediation.MediationUtil";
  static constexpr int kIronBannerHeight = 150;
  engine::JavaObject _Mediation;
  engine::Handle<::brelm::mediation::Mediation> Mediation;

  void Init(int logLevel);
  void TestAd();
  void SetGdrp(bool consent);
  bool CheckVideo();
  void LoadVideo();
  void ShowVideo(const std::string& placement);
  bool IsRewardedVideoCapped(const std::string& placement);
  bool CheckInters();
  void LoadInters();
  void ShowInters(const std::string& placement);
  bool IsIntersCapped(const std::string& placement);
  bool CheckBanner();
  int BannerHeight();
  void LoadBanner(const std::string& placement);
  void ShowBanner(const std::string& placement);
  void HideBanner();
  void DestoryBanner();
  bool IsBannerCapped(const std::string& placement);
  void StopAutoRefresh() {}
  void StartAutoRefresh() {}
  std::string AdPlatform() const;
  void Review();

  void ResetForTests();

 private:
  friend class Singleton<MediationUtil>;
  MediationUtil() = default;
  static bool Iron();
  static bool Admob();
};

}  // namespace brelm::mediation
