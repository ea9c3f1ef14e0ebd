#pragma once
// The ad-mediation SDK of the desktop build: in-process, with the calls and notices of a real
// one (initialise with the key and the consent flags, load, ready, show, hide, revenue notices
// with the ad's information). Every notice reaches its handlers on the main thread through the
// loop, never inside the call that caused it.
//
// It behaves like a working network unless the settings say otherwise. Each is read when it
// matters, so a test may change it between calls:
//   ads.standin.fill                (true)  full-screen loads fill; false: each fails "NoFill"
//   ads.standin.banner_fill         (true)  the banner loads; false: each load fails "NoFill"
//   ads.standin.ready_delay_seconds (1.0)   a load answers that long after it was asked for
//   ads.standin.show_fails          (false) a ready ad fails to display
//   ads.standin.reward              (true)  a rewarded video grants its reward at the end of
//                                           its countdown; false: it ends without one
//   ads.standin.video_seconds       (5)     countdown of a rewarded video
//   ads.standin.inters_seconds      (3)     countdown of an interstitial
//   ads.standin.auto_close          (false) the ad closes itself when its countdown ends;
//                                           otherwise the player taps its close button
//   ads.standin.revenue             (0.004) revenue of one impression, in USD
//   ads.standin.banner_refresh_seconds (30) the banner reloads (and pays again while shown)
//   ads.standin.network             ("Bidding") name of the network that serves the ads
//   ads.standin.country             ("us")  country code of the configuration
//   ads.standin.density             (0)     screen density; 0: screen pixel width / 360
// A test may also close the showing ad with CloseShowing(), as the close button does.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/core.h"
#include "src/shop/ads/AdErrorInfo.h"
#include "src/shop/ads/AdInfo.h"
#include "src/shop/ads/SdkConfiguration.h"
#include "src/shop/ads/SdkNotice.h"

namespace brelm {

class AdFullScreenPanel;
class AdBannerStrip;

enum class BannerPosition {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight
};

class AdSdk {
 public:
  static AdSdk& Get();

  using UnitNotice = SdkNotice<const std::string&, const AdInfo&>;
  using FailNotice = SdkNotice<const std::string&, const AdErrorInfo&>;
  using DisplayFailNotice = SdkNotice<const std::string&, const AdErrorInfo&, const AdInfo&>;

  SdkNotice<const SdkConfiguration&> OnSdkInitializedEvent;

  struct RewardedNotices {
    UnitNotice OnAdLoadedEvent;
    FailNotice OnAdLoadFailedEvent;
    UnitNotice OnAdDisplayedEvent;
    UnitNotice OnAdClickedEvent;
    UnitNotice OnAdRevenuePaidEvent;
    UnitNotice OnAdHiddenEvent;
    DisplayFailNotice OnAdDisplayFailedEvent;
    UnitNotice OnAdReceivedRewardEvent;
  } Rewarded;

  struct InterstitialNotices {
    UnitNotice OnAdLoadedEvent;
    FailNotice OnAdLoadFailedEvent;
    UnitNotice OnAdDisplayedEvent;
    UnitNotice OnAdClickedEvent;
    UnitNotice OnAdHiddenEvent;
    DisplayFailNotice OnAdDisplayFailedEvent;
    UnitNotice OnAdRevenuePaidEvent;
  } Interstitial;

  struct BannerNotices {
    UnitNotice OnAdLoadedEvent;
    FailNotice OnAdLoadFailedEvent;
    UnitNotice OnAdClickedEvent;
    UnitNotice OnAdRevenuePaidEvent;
    UnitNotice OnAdExpandedEvent;
    UnitNotice OnAdCollapsedEvent;
  } Banner;

  // ---- start-up and privacy ----
  void SetSdkKey(const std::string& key) { sdk_key_ = key; }
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }
  const SdkConfiguration& Configuration() const { return config_; }
  void SetHasUserConsent(bool v) { has_user_consent_ = v; }
  void SetIsAgeRestrictedUser(bool v) { age_restricted_ = v; }
  void SetDoNotSell(bool v) { do_not_sell_ = v; }
  void SetMuted(bool v) { muted_ = v; }
  bool HasUserConsent() const { return has_user_consent_; }
  bool IsAgeRestrictedUser() const { return age_restricted_; }
  bool IsDoNotSell() const { return do_not_sell_; }
  bool IsMuted() const { return muted_; }

  // ---- rewarded and interstitial ----
  void LoadRewardedAd(const std::string& unit);
  bool IsRewardedAdReady(const std::string& unit) const;
  void ShowRewardedAd(const std::string& unit, const std::string& placement = "",
                      const std::string& customData = "");
  void LoadInterstitial(const std::string& unit);
  bool IsInterstitialReady(const std::string& unit) const;
  void ShowInterstitial(const std::string& unit, const std::string& placement = "",
                        const std::string& customData = "");

  // ---- banner ----
  void CreateBanner(const std::string& unit, BannerPosition position);
  void SetBannerBackgroundColor(const std::string& unit, engine::Color color);
  void ShowBanner(const std::string& unit);
  void HideBanner(const std::string& unit);
  void DestroyBanner(const std::string& unit);
  // The banner's rectangle in screen pixels (lower-left origin).
  engine::Rect GetBannerLayout(const std::string& unit) const;
  // Adaptive banner height in density-independent units for a width in the same units
  // (a negative width: the full screen width).
  float GetAdaptiveBannerHeight(float width = -1) const;
  float GetScreenDensity() const;

  void ShowMediationDebugger();

  // ---- what is on screen (tests and the placeholder views) ----
  bool IsShowing() const { return showing_.active; }
  bool ShowingIsRewarded() const { return showing_.rewarded; }
  int CountdownLeft() const { return showing_.left; }
  // Closes the showing full-screen ad as its close button does.
  void CloseShowing();
  bool BannerCreated(const std::string& unit) const { return banners_.count(unit) > 0; }
  bool BannerVisible(const std::string& unit) const;
  BannerPosition BannerPositionOf(const std::string& unit) const;
  engine::Color BannerBackground(const std::string& unit) const;
  // Loads asked for so far, by format ("REWARDED", "INTER", "BANNER").
  int LoadCount(const std::string& format) const;

  // Tests: forget everything, handlers included, and remove the placeholder views.
  void Reset();

  static constexpr const char* kFullScreenTemplate = "Assets/UIPrefab/AdFullScreen.prefab";
  static constexpr const char* kBannerTemplate = "Assets/UIPrefab/AdBanner.prefab";

 private:
  AdSdk() = default;

  struct Slot {
    bool loading = false;
    bool ready = false;
    uint64_t token = 0;  // the pending load's delayed call
  };
  struct BannerState {
    BannerPosition position = BannerPosition::BottomCenter;
    engine::Color background{0, 0, 0, 1};
    bool loaded = false;
    bool visible = false;
    bool paid = false;  // the loaded creative has been on screen
    uint64_t refresh = 0;
  };
  struct Showing {
    bool active = false;
    bool rewarded = false;
    bool finished = false;
    int left = 0;
    std::string unit;
    AdInfo info;
    uint64_t tick = 0;
  };

  void Load(bool rewarded, const std::string& unit);
  void Show(bool rewarded, const std::string& unit);
  void Tick();
  void LoadBanner(const std::string& unit);
  void PayBannerIfShown(const std::string& unit);
  AdInfo MakeInfo(const std::string& unit, const std::string& format) const;
  static AdErrorInfo MakeError(const std::string& code, const std::string& message);
  engine::GameObject* Overlay();
  void OpenFullScreenView();
  void CloseFullScreenView();
  void UpdateBannerView(const std::string& unit);

  std::string sdk_key_;
  bool initializing_ = false;
  bool initialized_ = false;
  SdkConfiguration config_;
  bool has_user_consent_ = false;
  bool age_restricted_ = false;
  bool do_not_sell_ = false;
  bool muted_ = false;
  std::map<std::string, Slot> rewarded_, inters_;
  std::map<std::string, BannerState> banners_;
  std::map<std::string, int> loads_;
  Showing showing_;
  uint64_t generation_ = 0;  // bumps on Reset: posted notices of an older run are dropped
  engine::Handle<engine::GameObject> overlay_;
  engine::Handle<engine::GameObject> fullscreen_view_;
  engine::Handle<engine::GameObject> banner_view_;
  bool view_loading_ = false;
  bool banner_view_loading_ = false;
};

}  // namespace brelm
