#pragma once
// The one door through which the game uses ads. It starts the ad-mediation SDK, answers whether
// a rewarded video, an interstitial or the banner is ready, shows them through the three unit
// wrappers (MaxReward, MaxInters, MaxBanner), keeps watch-ad buttons greyed or enabled, opens
// the no-ads offer after every third interstitial (once a run) and turns paid impressions into
// analytics and a running revenue total.
//
// The desktop build runs the in-process SDK stand-in (src/shop/ads/AdSdk.h), steered by the
// settings "ads.standin.*" (documented there). In a test on the virtual clock:
//   Init({}), then about "ads.standin.ready_delay_seconds" (1 s) of time: CheckVideo() is true;
//   "ads.standin.video_seconds" 0 and "ads.standin.auto_close" true: ShowVideo pays and closes
//   within a few frames; "ads.standin.reward" false: it closes without reward (answers false);
//   "ads.standin.fill" false: nothing ever loads (ShowVideo answers false at once);
//   "ads.standin.show_fails" true: it fails to display (answers false on the next frame).
// A test that resets the loop or the object tree calls AdvertUtil::Instance().ResetRun() as
// well: the SDK's pending answers die with the loop's delayed calls.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "src/app/Singleton.h"
#include "src/shop/AdImpression.h"

namespace brelm {

class AdvertUtil : public Singleton<AdvertUtil> {
 public:
  // Where the Ad_Desc texts of the callers come from.
  static constexpr const char* kDescShopCoin = "商城中看视频获得金币";
  static constexpr const char* kDescLevelShopCoin = "游戏关卡中商城看视频添加金币";
  static constexpr const char* kDescBuyEnergy = "游戏中看视频添加体力";
  static constexpr const char* kDescFreeEnergy = "看广告添加体力";
  static constexpr const char* kDescInters = "通关插屏广告";
  // The tip the callers show on a false video answer.
  static constexpr const char* kVideoFailTip = "看视频失败";

  // Developer switch: with no video ready in developer mode a video counts as watched while it
  // is set; in the editor (no SDK behind the buttons) it alone enables watch-ad buttons.
  bool isShowAd = true;
  // The placement about to show an ad; callers set it before showing.
  std::string Ad_Desc;
  bool IsShowNoAd = false;
  int intersNum = 0;
  std::string AndroidRewardeUnitId, IOSRewardeUnitId;
  std::string AndroidIntersUnitId, IOSIntersUnitId;
  std::string AndroidBannerUnitId, IOSBannerUnitId;
  // Watch-ad buttons re-evaluated when video availability changes.
  std::vector<engine::Handle<engine::GameObject>> RefreshBtnObj;

  // Starts the SDK; `call` runs once the SDK reports that it is initialised (never inside this
  // call). A second Init while the first is pending only replaces the callback.
  void Init(std::function<void()> call);
  bool IsInitialized() const { return initialized_; }

  bool CheckVideo();
  // `call` (may be null) hears true once the reward is due, false when no video was ready or it
  // failed to show or was closed before its reward. It is answered at most once.
  void ShowVideo(std::function<void(bool)> call);
  void IsShowAD(engine::GameObject* button);
  void AddRefreshBtn(engine::GameObject* button);
  void ExeRefreshBtn();
  void ListenerExeState(bool state);

  bool CheckInters();
  void ShowInters();

  bool CheckBanner();
  void ShowBanner();
  void HideBanner();
  // Adaptive banner height for the full screen width, in screen pixels, plus 20.
  float GetBannerHeight();

  void Income(const AdImpression& impression);

  void SetIsShowAD(bool value) { isShowAd = value; }
  // Opens the SDK's test tool.
  void TestAd();

  // Hooks to features that land with other work. The watched-video statistics and analytics
  // of a developer-mode video, and the video-click analytics.
  std::function<void()> AddVideoDataHook;
  std::function<void()> VideoBeforeHook;

  // Tests: forget the run (counters, registered buttons, the SDK and its wrappers' state). The
  // two hooks above are wiring, not run state, and stay.
  void ResetRun();

  // Hands the stored privacy choice to the ad SDK ("no" until the settings record is loaded).
  void SyncPrivacy();

 private:
  void OnSdkInitialized();
  void IntersClose();

  std::function<void()> init_call_;
  bool starting_ = false;
  bool initialized_ = false;
};

}  // namespace brelm
