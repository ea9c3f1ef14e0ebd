#pragma once
// The ad facade as far as start-up needs it: Init starts the ad-mediation SDK with the build's
// SDK key and, once the SDK reports that it is initialised, sets the consent flags and runs the
// caller's callback. The rewarded, interstitial and banner wrappers come with the shop and ads
// features; until then the SDK is the desktop stand-in, which reports initialised on the next
// frame in both platform modes.
#include <functional>
#include <string>

#include "engine/core/core.h"
#include "src/app/Singleton.h"

namespace brelm {

class AdvertUtil : public Singleton<AdvertUtil> {
 public:
  // Starts the SDK; `call` runs once the SDK reports that it is initialised (never inside this
  // call). A second Init while the first is pending only replaces the callback.
  void Init(std::function<void()> call);

  bool IsInitialized() const { return initialized_; }
  // The consent flags handed to the SDK once it is up.
  bool HasUserConsent() const { return has_user_consent_; }
  bool IsAgeRestrictedUser() const { return age_restricted_; }
  bool DoNotSell() const { return do_not_sell_; }

  // Rewarded video and banner. The desktop build has no ad network: nothing is ever loaded
  // unless a test says so through VideoReady / BannerLoaded / BannerHeight.
  bool VideoReady = false;
  bool BannerLoaded = false;
  float BannerHeight = 150;
  bool CheckVideo() const { return VideoReady; }
  // Plays the video; `done` hears whether it was watched to the end.
  void ShowVideo(std::function<void(bool)> done);
  // A video button: enabled while a video is ready, greyed and disabled otherwise.
  void IsShowAD(engine::GameObject* button) const;
  bool CheckBanner() const { return BannerLoaded; }
  float GetBannerHeight() const { return BannerHeight; }
  void ShowBanner() { banner_shown_ = true; }
  void HideBanner() { banner_shown_ = false; }
  bool BannerShown() const { return banner_shown_; }

 private:
  void OnSdkInitialized();

  std::function<void()> init_call_;
  bool starting_ = false;
  bool banner_shown_ = false;
  bool initialized_ = false;
  bool has_user_consent_ = false;
  bool age_restricted_ = false;
  bool do_not_sell_ = false;
};

}  // namespace brelm
