/*
 * Simulates an ad network with timers and posted callbacks. A full-screen load answers after a
 * delay and marks its slot ready; Show uses that slot up, Tick counts down and CloseShowing ends
 * the ad. Both full-screen kinds share one showing state, so one ad runs at a time. Banners reload
 * on their own timers and are drawn once they are both loaded and asked for. Every deferred
 * callback captures the generation number and gives up if Reset has raised it since. The views
 * only mirror this state, so an ad runs its course even without its template.
 */
#include "src/shop/ads/AdSdk.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"
#include "src/shop/ads/AdBannerStrip.h"
#include "src/shop/ads/AdFullScreenPanel.h"
#include "src/ui/LangController.h"

namespace brelm {

namespace {

constexpr const char* kRewardedFormat = "REWARDED";
constexpr const char* kIntersFormat = "INTER";
constexpr const char* kBannerFormat = "BANNER";
constexpr int kOverlayOrder = 1000;  // above every game panel, as a real ad activity is

const engine::Settings& S() {
  return engine::Settings::Get();
}
bool Fill() {
  return S().GetBool("ads.standin.fill", true);
}
bool BannerFill() {
  return S().GetBool("ads.standin.banner_fill", true);
}
double ReadyDelay() {
  // A negative setting counts as no delay.
  return std::max(0.0, S().GetDouble("ads.standin.ready_delay_seconds", 1.0));
}
bool ShowFails() {
  return S().GetBool("ads.standin.show_fails", false);
}
bool Reward() {
  return S().GetBool("ads.standin.reward", true);
}
bool AutoClose() {
  return S().GetBool("ads.standin.auto_close", false);
}
int Seconds(bool rewarded) {
  const int64_t s = rewarded ? S().GetInt("ads.standin.video_seconds", 5)
                             : S().GetInt("ads.standin.inters_seconds", 3);
  // Clamped before narrowing to int, so a huge setting cannot overflow; 0 is allowed and ends the
  // ad without a repeating timer.
  return static_cast<int>(std::clamp<int64_t>(s, 0, 600));
}

}  // namespace

AdSdk& AdSdk::Get() {
  static AdSdk* sdk = new AdSdk();  // kept for the run, like the SDK it stands for
  return *sdk;
}

void AdSdk::InitializeSdk() {
  // A repeated call does nothing, whether the first is still pending or already done, so the
  // initialised notice is raised once per run.
  if (initializing_ || initialized_) return;
  initializing_ = true;
  // An empty key only warns; initialisation still goes ahead.
  if (sdk_key_.empty()) engine::Log::Warning("AdSdk: initialised without an SDK key");
  const uint64_t gen = generation_;
  engine::PostToMainThread([this, gen] {
    if (gen != generation_) return;
    initializing_ = false;
    // The flags and the configuration are set before the notice, so a handler can load ads or read
    // the configuration at once.
    initialized_ = true;
    config_.IsSuccessfullyInitialized = true;
    config_.CountryCode = S().GetString("ads.standin.country", "us");
    OnSdkInitializedEvent.Raise(config_);
  });
}

// ---- rewarded and interstitial ----

void AdSdk::LoadRewardedAd(const std::string& unit) {
  Load(true, unit);
}
void AdSdk::LoadInterstitial(const std::string& unit) {
  Load(false, unit);
}

bool AdSdk::IsRewardedAdReady(const std::string& unit) const {
  // Looked up with find, so asking about an unknown unit does not create a slot for it.
  auto it = rewarded_.find(unit);
  return initialized_ && it != rewarded_.end() && it->second.ready;
}
bool AdSdk::IsInterstitialReady(const std::string& unit) const {
  auto it = inters_.find(unit);
  return initialized_ && it != inters_.end() && it->second.ready;
}

void AdSdk::ShowRewardedAd(const std::string& unit, const std::string&, const std::string&) {
  Show(true, unit);
}
void AdSdk::ShowInterstitial(const std::string& unit, const std::string&, const std::string&) {
  Show(false, unit);
}

void AdSdk::Load(bool rewarded, const std::string& unit) {
  // Counted before the check below, so LoadCount includes requests that turn out to be no-ops.
  ++loads_[rewarded ? kRewardedFormat : kIntersFormat];
  Slot& slot = (rewarded ? rewarded_ : inters_)[unit];
  // A load while one runs, or while an ad waits to be shown, is a no-op, as in the real SDK.
  if (slot.loading || slot.ready) return;
  slot.loading = true;
  const uint64_t gen = generation_;
  // The delay is read now, but initialisation and fill are checked when the timer fires. A load
  // asked for before the SDK is up therefore succeeds if initialisation finishes within the delay.
  slot.token = engine::Invoke(ReadyDelay(), [this, gen, rewarded, unit] {
    if (gen != generation_) return;
    Slot& s = (rewarded ? rewarded_ : inters_)[unit];
    // Cleared before any notice goes out, so a handler of the failure notice can ask for the next
    // load without being ignored.
    s.loading = false;
    s.token = 0;
    if (!initialized_) {
      AdErrorInfo e = MakeError("SdkNotInitialized", "The SDK is not initialised");
      (rewarded ? Rewarded.OnAdLoadFailedEvent : Interstitial.OnAdLoadFailedEvent).Raise(unit, e);
      return;
    }
    if (!Fill()) {
      AdErrorInfo e = MakeError("NoFill", "No ad to show");
      e.AdLoadFailureInfo = "no fill from any network";
      e.MediatedNetworkErrorCode = 204;
      e.MediatedNetworkErrorMessage = "No fill";
      (rewarded ? Rewarded.OnAdLoadFailedEvent : Interstitial.OnAdLoadFailedEvent).Raise(unit, e);
      return;
    }
    // Set before the loaded notice, so a handler can show the ad straight away.
    s.ready = true;
    AdInfo info = MakeInfo(unit, rewarded ? kRewardedFormat : kIntersFormat);
    (rewarded ? Rewarded.OnAdLoadedEvent : Interstitial.OnAdLoadedEvent).Raise(unit, info);
  });
}

void AdSdk::Show(bool rewarded, const std::string& unit) {
  const std::string format = rewarded ? kRewardedFormat : kIntersFormat;
  AdInfo info = MakeInfo(unit, format);
  const uint64_t gen = generation_;
  // Shared by the three refusals below. It captures copies because the notice is raised after Show
  // has returned.
  auto fail = [this, gen, rewarded, unit, info](AdErrorInfo e) {
    engine::PostToMainThread([this, gen, rewarded, unit, info, e] {
      if (gen != generation_) return;
      (rewarded ? Rewarded.OnAdDisplayFailedEvent : Interstitial.OnAdDisplayFailedEvent)
          .Raise(unit, e, info);
    });
  };
  // An unknown unit gets a fresh idle slot here and is then refused as not ready.
  Slot& slot = (rewarded ? rewarded_ : inters_)[unit];
  if (!initialized_ || !slot.ready) {
    fail(MakeError("AdNotReady", "The ad is not ready"));
    return;
  }
  // Tested before the slot is used up: an ad refused because another is showing stays ready for a
  // later call.
  if (showing_.active) {
    fail(MakeError("FullscreenAdAlreadyShowing", "Another ad is showing"));
    return;
  }
  // From here the ad is spent, even if it then fails to display, and the unit needs a new load.
  slot.ready = false;
  if (ShowFails()) {
    fail(MakeError("DisplayFailed", "The ad failed to display"));
    return;
  }
  showing_ = Showing{};
  showing_.active = true;
  showing_.rewarded = rewarded;
  showing_.left = Seconds(rewarded);
  showing_.unit = unit;
  showing_.info = info;
  // Must follow the assignments above, because the view takes its countdown and kind from
  // showing_.
  OpenFullScreenView();
  // Displayed and revenue notices share one callback, so the revenue notice follows the displayed
  // one.
  engine::PostToMainThread([this, gen, rewarded, unit, info] {
    if (gen != generation_) return;
    (rewarded ? Rewarded.OnAdDisplayedEvent : Interstitial.OnAdDisplayedEvent).Raise(unit, info);
    (rewarded ? Rewarded.OnAdRevenuePaidEvent : Interstitial.OnAdRevenuePaidEvent)
        .Raise(unit, info);
  });
  // A zero-length ad finishes from the loop instead of inside this call, so the caller regains
  // control first.
  if (showing_.left == 0) {
    engine::PostToMainThread([this, gen] {
      if (gen == generation_) Tick();
    });
  } else {
    // The first tick comes after a full second: a 5-second video shows 5, 4, 3, 2, 1 and ends on
    // the fifth tick.
    showing_.tick = engine::InvokeRepeating(1.0, 1.0, [this, gen] {
      if (gen == generation_) Tick();
    });
  }
}

void AdSdk::Tick() {
  // A tick that arrives after the ad closed or finished is ignored, so one showing cannot grant
  // its reward twice.
  if (!showing_.active || showing_.finished) return;
  if (showing_.left > 0) --showing_.left;
  if (showing_.left > 0) {
    OpenFullScreenView();
    return;
  }
  // Marked before the reward notice, so a nested Tick from a handler cannot run the ending again.
  showing_.finished = true;
  if (showing_.tick) engine::CancelInvoke(showing_.tick);
  showing_.tick = 0;
  const bool granted = showing_.rewarded && Reward();
  if (granted) Rewarded.OnAdReceivedRewardEvent.Raise(showing_.unit, showing_.info);
  showing_.finished = true;
  // The panel is updated directly because OpenFullScreenView passes false for the reward to an
  // existing view.
  if (auto* panel =
          fullscreen_view_ ? fullscreen_view_->GetComponent<AdFullScreenPanel>() : nullptr)
    panel->Show(showing_.rewarded, 0, Seconds(showing_.rewarded), granted);
  // Without auto-close the finished ad stays active, and blocks other full-screen ads, until
  // CloseShowing is called.
  if (AutoClose()) CloseShowing();
}

void AdSdk::CloseShowing() {
  // A second close finds nothing active and raises no second hidden notice.
  if (!showing_.active) return;
  // Closing a video with 2 seconds left cancels the ticks that would have reached the reward, so
  // none is granted.
  if (showing_.tick) engine::CancelInvoke(showing_.tick);
  // The state is copied and cleared before the hidden notice is posted, so its handler can show
  // the next ad without meeting the "already showing" refusal.
  const Showing done = showing_;
  showing_ = Showing{};
  CloseFullScreenView();
  const uint64_t gen = generation_;
  engine::PostToMainThread([this, gen, done] {
    if (gen != generation_) return;
    (done.rewarded ? Rewarded.OnAdHiddenEvent : Interstitial.OnAdHiddenEvent)
        .Raise(done.unit, done.info);
  });
}

// ---- banner ----

void AdSdk::CreateBanner(const std::string& unit, BannerPosition position) {
  // Creating an existing banner again keeps its first position and its running refresh timer.
  if (banners_.count(unit)) return;
  BannerState& b = banners_[unit];
  b.position = position;
  LoadBanner(unit);
  // At least one second apart, so a zero or negative setting cannot make the reload spin.
  const double every = std::max(1.0, S().GetDouble("ads.standin.banner_refresh_seconds", 30));
  const uint64_t gen = generation_;
  b.refresh = engine::InvokeRepeating(every, every, [this, gen, unit] {
    if (gen != generation_ || !banners_.count(unit)) return;
    LoadBanner(unit);
  });
}

void AdSdk::LoadBanner(const std::string& unit) {
  // Each timed refresh counts as a load too, not just the first one.
  ++loads_[kBannerFormat];
  const uint64_t gen = generation_;
  engine::Invoke(ReadyDelay(), [this, gen, unit] {
    if (gen != generation_) return;
    auto it = banners_.find(unit);
    // The banner may have been destroyed while the load was pending; its answer is then dropped
    // without a notice.
    if (it == banners_.end()) return;
    if (!initialized_ || !BannerFill()) {
      // A failed refresh also takes down a banner that was showing, until a later load succeeds.
      it->second.loaded = false;
      UpdateBannerView(unit);
      AdErrorInfo e = MakeError("NoFill", "No banner to show");
      e.MediatedNetworkErrorCode = 204;
      Banner.OnAdLoadFailedEvent.Raise(unit, e);
      return;
    }
    it->second.loaded = true;
    // A new creative may pay again; the loaded notice goes out before the payment is considered.
    it->second.paid = false;
    UpdateBannerView(unit);
    Banner.OnAdLoadedEvent.Raise(unit, MakeInfo(unit, kBannerFormat));
    PayBannerIfShown(unit);
  });
}

// A banner pays once for every creative it puts on screen.
void AdSdk::PayBannerIfShown(const std::string& unit) {
  auto it = banners_.find(unit);
  // Called after both a load and a show, since either can come last; the payment waits until both
  // conditions hold.
  if (it == banners_.end() || !it->second.visible || !it->second.loaded || it->second.paid) return;
  // Marked before posting, so hiding and showing the same creative does not pay twice.
  it->second.paid = true;
  const uint64_t gen = generation_;
  AdInfo info = MakeInfo(unit, kBannerFormat);
  engine::PostToMainThread([this, gen, unit, info] {
    if (gen == generation_) Banner.OnAdRevenuePaidEvent.Raise(unit, info);
  });
}

void AdSdk::SetBannerBackgroundColor(const std::string& unit, engine::Color color) {
  auto it = banners_.find(unit);
  if (it != banners_.end()) it->second.background = color;
}

void AdSdk::ShowBanner(const std::string& unit) {
  auto it = banners_.find(unit);
  if (it == banners_.end()) return;
  // Remembered even if nothing has loaded yet; the load's answer then brings the banner up.
  it->second.visible = true;
  UpdateBannerView(unit);
  PayBannerIfShown(unit);
}

void AdSdk::HideBanner(const std::string& unit) {
  auto it = banners_.find(unit);
  if (it == banners_.end()) return;
  // Only visibility changes: the creative stays loaded and the refresh timer goes on, so showing
  // it again needs no new load.
  it->second.visible = false;
  UpdateBannerView(unit);
}

void AdSdk::DestroyBanner(const std::string& unit) {
  auto it = banners_.find(unit);
  if (it == banners_.end()) return;
  // The timer's token lives in the entry, so it must be cancelled before the erase.
  if (it->second.refresh) engine::CancelInvoke(it->second.refresh);
  banners_.erase(it);
  if (banner_view_) engine::Destroy(banner_view_.Get());
  banner_view_ = {};
}

bool AdSdk::BannerVisible(const std::string& unit) const {
  auto it = banners_.find(unit);
  return it != banners_.end() && it->second.visible;
}
BannerPosition AdSdk::BannerPositionOf(const std::string& unit) const {
  auto it = banners_.find(unit);
  return it == banners_.end() ? BannerPosition::BottomCenter : it->second.position;
}
engine::Color AdSdk::BannerBackground(const std::string& unit) const {
  auto it = banners_.find(unit);
  return it == banners_.end() ? engine::Color{} : it->second.background;
}

float AdSdk::GetScreenDensity() const {
  const double d = S().GetDouble("ads.standin.density", 0);
  if (d > 0) return static_cast<float>(d);
  // A screen 1080 pixels wide gives density 3; an unknown width falls back to 1, which also keeps
  // callers from dividing by zero.
  const int pw = engine::UiScreen::PixelWidth();
  return pw > 0 ? static_cast<float>(pw) / 360.0f : 1.0f;
}

float AdSdk::GetAdaptiveBannerHeight(float width) const {
  // 1080 pixels at density 3 are 360 units, and 15% of that gives a height of 54. A width of 300
  // gives 45, raised to 50, and 640 gives 96, cut to 90.
  if (width < 0) width = static_cast<float>(engine::UiScreen::PixelWidth()) / GetScreenDensity();
  // Phone-sized adaptive banners: about 15% of the width, between 50 and 90 units.
  return std::clamp(std::round(width * 0.15f), 50.0f, 90.0f);
}

engine::Rect AdSdk::GetBannerLayout(const std::string& unit) const {
  if (!banners_.count(unit)) return {};
  const float w = static_cast<float>(engine::UiScreen::PixelWidth());
  // The height goes back from units to pixels: 54 units at density 3 are 162 pixels.
  return {0, 0, w, GetAdaptiveBannerHeight() * GetScreenDensity()};
}

void AdSdk::ShowMediationDebugger() {
  auto state = [](const std::map<std::string, Slot>& m) {
    int ready = 0, loading = 0;
    // The flags add up as 0 or 1; a slot that is neither ready nor loading is not reported.
    for (auto& [u, s] : m) ready += s.ready, loading += s.loading;
    return std::to_string(ready) + " ready, " + std::to_string(loading) + " loading";
  };
  engine::Log::Info(
      "AdSdk: mediation debugger: initialised " + std::string(initialized_ ? "yes" : "no") +
      "; rewarded " + state(rewarded_) + "; interstitial " + state(inters_) + "; banners " +
      std::to_string(banners_.size()) + "; consent " + (has_user_consent_ ? "yes" : "no"));
}

int AdSdk::LoadCount(const std::string& format) const {
  auto it = loads_.find(format);
  return it == loads_.end() ? 0 : it->second;
}

// ---- helpers ----

AdInfo AdSdk::MakeInfo(const std::string& unit, const std::string& format) const {
  AdInfo info;
  info.AdUnitIdentifier = unit;
  info.AdFormat = format;
  info.NetworkName = S().GetString("ads.standin.network", "Bidding");
  info.NetworkPlacement = "standin_" + std::string(format);
  info.CreativeIdentifier = "creative_1";
  info.DspName = "";
  // Read whenever an info is built. Show builds one and passes copies to its later notices, so a
  // setting changed in mid-ad does not alter that ad's revenue.
  info.Revenue = S().GetDouble("ads.standin.revenue", 0.004);
  return info;
}

AdErrorInfo AdSdk::MakeError(const std::string& code, const std::string& message) {
  AdErrorInfo e;
  e.Code = code;
  e.Message = message;
  return e;
}

void AdSdk::Reset() {
  // Raised, never zeroed: posted callbacks are not cancelled here, and only a number they have not
  // seen makes them give up.
  ++generation_;
  // The tokens are stored in the maps and in showing_, so the timers are cancelled before those
  // are cleared.
  for (auto& [u, s] : rewarded_)
    if (s.token) engine::CancelInvoke(s.token);
  for (auto& [u, s] : inters_)
    if (s.token) engine::CancelInvoke(s.token);
  for (auto& [u, b] : banners_)
    if (b.refresh) engine::CancelInvoke(b.refresh);
  if (showing_.tick) engine::CancelInvoke(showing_.tick);
  // Both views are instantiated under the overlay, so destroying it removes them as well.
  if (overlay_) engine::Destroy(overlay_.Get());
  OnSdkInitializedEvent.Clear();
  Rewarded = RewardedNotices{};
  Interstitial = InterstitialNotices{};
  Banner = BannerNotices{};
  sdk_key_.clear();
  initializing_ = initialized_ = false;
  config_ = SdkConfiguration{};
  has_user_consent_ = age_restricted_ = do_not_sell_ = muted_ = false;
  rewarded_.clear();
  inters_.clear();
  banners_.clear();
  loads_.clear();
  showing_ = Showing{};
  overlay_ = {};
  fullscreen_view_ = {};
  banner_view_ = {};
  // A template callback from before the reset returns without clearing these flags; left set, they
  // would block each later view load.
  view_loading_ = false;
  banner_view_loading_ = false;
}

// ---- placeholder views ----

engine::GameObject* AdSdk::Overlay() {
  // Created on first use and shared by both views; it outlives scene changes, so an ad is not cut
  // off by one.
  if (overlay_) return overlay_.Get();
  engine::GameObject* o = engine::GameObject::Create("AdSdkOverlay");
  engine::DontDestroyOnLoad(o);
  engine::UiScreen::MakeRootCanvas(o, kOverlayOrder);
  overlay_ = o;
  return o;
}

void AdSdk::OpenFullScreenView() {
  if (fullscreen_view_) {
    if (auto* p = fullscreen_view_->GetComponent<AdFullScreenPanel>())
      p->Show(showing_.rewarded, showing_.left, Seconds(showing_.rewarded), false);
    return;
  }
  // Ticks keep arriving while the template loads; this stops each of them from starting another
  // load.
  if (view_loading_) return;
  view_loading_ = true;
  const uint64_t gen = generation_;
  engine::AssetStore::Get().LoadTemplate(
      kFullScreenTemplate,
      [this, gen](std::shared_ptr<const engine::Template> tpl) {
        if (gen != generation_) return;
        view_loading_ = false;
        // The ad may have ended while its creative loaded.
        if (!tpl || !showing_.active || fullscreen_view_) return;
        engine::GameObject* view = tpl->Instantiate(Overlay());
        if (!view) return;
        view->SetName("AdFullScreen");
        LangController::SetUILang(view);
        fullscreen_view_ = view;
        // Uses the countdown as it stands now: a view that arrives after two ticks of a 5-second
        // video opens at 3.
        if (auto* p = view->GetComponent<AdFullScreenPanel>())
          p->Show(showing_.rewarded, showing_.left, Seconds(showing_.rewarded), showing_.finished);
      },
      [this, gen](const std::string& address, const std::string& reason) {
        if (gen != generation_) return;
        // Cleared on failure too, so the next tick or ad tries the template again.
        view_loading_ = false;
        engine::Log::Warning("AdSdk: the full-screen creative " + address + " did not load (" +
                             reason + "); the ad runs without it");
      });
}

void AdSdk::CloseFullScreenView() {
  if (fullscreen_view_) engine::Destroy(fullscreen_view_.Get());
  fullscreen_view_ = {};
}

void AdSdk::UpdateBannerView(const std::string& unit) {
  auto it = banners_.find(unit);
  const bool want = it != banners_.end() && it->second.visible && it->second.loaded;
  if (banner_view_) {
    // An existing view is switched on and off instead of being rebuilt for each show and hide.
    banner_view_->SetActive(want);
    // Place takes design units, so the pixel height is scaled by design width over pixel width:
    // 162 pixels on a 1080-pixel screen 720 units wide become 108. The minimum of 1 avoids
    // dividing by zero.
    if (want)
      if (auto* strip = banner_view_->GetComponent<AdBannerStrip>())
        strip->Place(GetBannerLayout(unit).height * engine::UiScreen::Width() /
                     std::max(1, engine::UiScreen::PixelWidth()));
    return;
  }
  // A banner that is hidden or not loaded does not cause the template to be fetched.
  if (!want || banner_view_loading_) return;
  banner_view_loading_ = true;
  const uint64_t gen = generation_;
  engine::AssetStore::Get().LoadTemplate(
      kBannerTemplate,
      [this, gen, unit](std::shared_ptr<const engine::Template> tpl) {
        if (gen != generation_) return;
        banner_view_loading_ = false;
        if (!tpl || banner_view_) return;
        engine::GameObject* view = tpl->Instantiate(Overlay());
        if (!view) return;
        view->SetName("AdBanner");
        LangController::SetUILang(view);
        banner_view_ = view;
        // Visibility may have changed during the load, so the state is read again. The nested call
        // takes the existing-view branch because banner_view_ is already set, so it cannot recurse
        // further.
        UpdateBannerView(unit);
      },
      [this, gen](const std::string& address, const std::string& reason) {
        if (gen != generation_) return;
        banner_view_loading_ = false;
        engine::Log::Warning("AdSdk: the banner creative " + address + " did not load (" + reason +
                             ")");
      });
}

}  // namespace brelm
