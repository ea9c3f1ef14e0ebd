/*
 * Drives one interstitial ad unit from the ad SDK's notices. Init stores the unit id, subscribes
 * the handlers once and asks for the first load; after that a failed load schedules another try,
 * and a closed or failed show requests the next ad. Show parks the caller's action in callBack,
 * and OnHidden or OnDisplayFailed later takes it out and runs it. Each handler drops notices whose
 * unit is not the current AdUnitId.
 */
#include "src/shop/MaxInters.h"

#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "src/shop/MaxReward.h"
#include "src/shop/ads/AdSdk.h"

namespace brelm {

namespace {
engine::Handle<MaxInters> g_instance;
constexpr const char* kUnitLabel = "interstitial";
}  // namespace

// The object is made on first use and kept across scene loads. If the handle no longer yields a
// component, the next call builds a new one, which has no unit id until Init runs on it.
MaxInters& MaxInters::Instace() {
  if (MaxInters* r = g_instance.Get()) return *r;
  engine::GameObject* obj = engine::GameObject::Create(kName);
  engine::DontDestroyOnLoad(obj);
  MaxInters* r = obj->AddComponent<MaxInters>();
  g_instance = r;
  return *r;
}

void MaxInters::OnDestroy() {
  Unsubscribe();
}

void MaxInters::Unsubscribe() {
  AdSdk::InterstitialNotices& n = AdSdk::Get().Interstitial;
  // The positions follow the order of the push_back calls in Init, so both lists and the 7 must
  // change together. Before Init the list is empty and nothing is removed.
  if (tokens_.size() == 7) {
    n.OnAdLoadedEvent.Remove(tokens_[0]);
    n.OnAdLoadFailedEvent.Remove(tokens_[1]);
    n.OnAdDisplayedEvent.Remove(tokens_[2]);
    n.OnAdClickedEvent.Remove(tokens_[3]);
    n.OnAdHiddenEvent.Remove(tokens_[4]);
    n.OnAdDisplayFailedEvent.Remove(tokens_[5]);
    n.OnAdRevenuePaidEvent.Remove(tokens_[6]);
  }
  tokens_.clear();
  subscribed_ = false;
}

// A later call with another id keeps the existing subscriptions: the handlers compare with
// AdUnitId when a notice arrives, so they follow the new unit from then on.
void MaxInters::Init(const std::string& unitId) {
  AdUnitId = unitId;
  if (!subscribed_) {
    subscribed_ = true;
    engine::Handle<MaxInters> self(this);
    AdSdk::InterstitialNotices& n = AdSdk::Get().Interstitial;
    // Adapts a handler of the common two-argument shape. The lambda holds a handle instead of
    // this, so a notice that finds the component gone does nothing.
    auto unit = [self](void (MaxInters::*fn)(const std::string&, const AdInfo&)) {
      return [self, fn](const std::string& u, const AdInfo& i) {
        if (MaxInters* r = self.Get()) (r->*fn)(u, i);
      };
    };
    tokens_.push_back(n.OnAdLoadedEvent.Add(unit(&MaxInters::OnLoaded)));
    tokens_.push_back(n.OnAdLoadFailedEvent.Add([self](const std::string& u, const AdErrorInfo& e) {
      if (MaxInters* r = self.Get()) r->OnLoadFailed(u, e);
    }));
    tokens_.push_back(n.OnAdDisplayedEvent.Add(unit(&MaxInters::OnDisplayed)));
    tokens_.push_back(n.OnAdClickedEvent.Add(unit(&MaxInters::OnClicked)));
    tokens_.push_back(n.OnAdHiddenEvent.Add(unit(&MaxInters::OnHidden)));
    tokens_.push_back(n.OnAdDisplayFailedEvent.Add(
        [self](const std::string& u, const AdErrorInfo& e, const AdInfo& i) {
          if (MaxInters* r = self.Get()) r->OnDisplayFailed(u, e, i);
        }));
    tokens_.push_back(n.OnAdRevenuePaidEvent.Add(unit(&MaxInters::OnRevenuePaid)));
  }
  LoadInterstitial();
}

void MaxInters::LoadInterstitial() {
  if (AdUnitId.empty()) return;
  AdSdk::Get().LoadInterstitial(AdUnitId);
}

bool MaxInters::CheckState() const {
  if (AdUnitId.empty()) return false;
  return AdSdk::Get().IsInterstitialReady(AdUnitId);
}

// With no ad ready the action runs right here, before Show returns, so the caller's flow goes on
// either way.
void MaxInters::Show(std::function<void()> call) {
  if (!CheckState()) {
    if (call) call();
    return;
  }
  callBack = std::move(call);
  AdSdk::Get().ShowInterstitial(AdUnitId);
}

void MaxInters::OnLoaded(const std::string& unit, const AdInfo&) {
  if (unit != AdUnitId) return;
  retryAttempt = 0;
  engine::Log::Info("====AdvertUtil===插屏广告加载成功======");
}

void MaxInters::OnLoadFailed(const std::string& unit, const AdErrorInfo& error) {
  if (unit != AdUnitId) return;
  // Counted before the delay is worked out, so the first failure waits 2 seconds and the second 4;
  // OnLoaded sets the count back to 0.
  ++retryAttempt;
  engine::Handle<MaxInters> self(this);
  engine::Invoke(
      MaxReward::RetryDelay(retryAttempt),
      [self] {
        if (MaxInters* r = self.Get()) r->LoadInterstitial();
      },
      this);
  engine::Log::Info("====AdvertUtil===插屏广告加载失败======" + error.Describe(kUnitLabel));
}

void MaxInters::OnDisplayed(const std::string& unit, const AdInfo&) {
  if (unit != AdUnitId) return;
  engine::Log::Info("====AdvertUtil===插屏广告显示======");
}

void MaxInters::OnClicked(const std::string& unit, const AdInfo&) {
  if (unit != AdUnitId) return;
  engine::Log::Info("====AdvertUtil===插屏广告点击======");
}

void MaxInters::OnHidden(const std::string& unit, const AdInfo&) {
  if (unit != AdUnitId) return;
  LoadInterstitial();
  if (callBack) {
    // The member is emptied before the call, so an action that calls Show again can store a new
    // callBack without losing it afterwards.
    auto call = std::move(callBack);
    callBack = nullptr;
    call();
  }
  engine::Log::Info("====AdvertUtil===插屏广告关闭隐藏======");
}

void MaxInters::OnDisplayFailed(const std::string& unit, const AdErrorInfo& error, const AdInfo&) {
  if (unit != AdUnitId) return;
  LoadInterstitial();
  engine::Log::Info("====AdvertUtil===插屏广告显示失败======" + error.Describe(kUnitLabel));
  // Nothing showed, so the caller's flow goes on as after a closed interstitial.
  if (callBack) {
    auto call = std::move(callBack);
    callBack = nullptr;
    call();
  }
}

void MaxInters::OnRevenuePaid(const std::string& unit, const AdInfo& info) {
  if (unit != AdUnitId) return;
  engine::Log::Info("==AdvertUtil=====视频广告收入======" + std::to_string(info.Revenue));
  AdImpression record =
      AdImpression::FromAdInfo(unit, info, AdSdk::Get().Configuration().CountryCode);
  if (ReveneCall) ReveneCall(record);
}

}  // namespace brelm
