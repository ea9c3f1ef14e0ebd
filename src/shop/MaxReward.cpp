/*
 * Drives one rewarded-video unit from the ad SDK's notices and turns them into a single yes or no
 * for the caller. Init subscribes once and starts loading, and Show stores the callbacks. OnReward
 * answers true, while OnHidden and OnDisplayFailed answer false; whichever comes first empties
 * callBack, so the later ones find nothing to answer. ChangeStateCall hears true when a video has
 * loaded and false when a load fails, a video closes or a show fails.
 */
#include "src/shop/MaxReward.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "src/shop/ads/AdSdk.h"

namespace brelm {

namespace {
engine::Handle<MaxReward> g_instance;
constexpr const char* kUnitLabel = "rewarded";
}  // namespace

MaxReward& MaxReward::Instace() {
  if (MaxReward* r = g_instance.Get()) return *r;
  engine::GameObject* obj = engine::GameObject::Create(kName);
  engine::DontDestroyOnLoad(obj);
  MaxReward* r = obj->AddComponent<MaxReward>();
  g_instance = r;
  return *r;
}

// The attempt is clamped to 0 through 6 before doubling: attempt 3 gives 8 seconds, attempt 6
// gives 64 and attempt 9 still gives 64. Zero or a negative attempt gives 1. MaxInters uses the
// same delays.
double MaxReward::RetryDelay(int attempt) {
  return std::pow(2.0, std::min(6, std::max(0, attempt)));
}

void MaxReward::OnDestroy() {
  Unsubscribe();
}

void MaxReward::Unsubscribe() {
  AdSdk::RewardedNotices& n = AdSdk::Get().Rewarded;
  // Each index matches a push_back in Init. Revenue sits at 4 here, ahead of hidden and display
  // failure, unlike the order in MaxInters, so the two lists cannot be swapped.
  if (tokens_.size() == 8) {
    n.OnAdLoadedEvent.Remove(tokens_[0]);
    n.OnAdLoadFailedEvent.Remove(tokens_[1]);
    n.OnAdDisplayedEvent.Remove(tokens_[2]);
    n.OnAdClickedEvent.Remove(tokens_[3]);
    n.OnAdRevenuePaidEvent.Remove(tokens_[4]);
    n.OnAdHiddenEvent.Remove(tokens_[5]);
    n.OnAdDisplayFailedEvent.Remove(tokens_[6]);
    n.OnAdReceivedRewardEvent.Remove(tokens_[7]);
  }
  tokens_.clear();
  subscribed_ = false;
}

void MaxReward::Init(const std::string& unitId) {
  AdUnitId = unitId;
  // The flag keeps a second Init from adding every handler twice, which would count each failed
  // load double and schedule two retries for it.
  if (!subscribed_) {
    subscribed_ = true;
    engine::Handle<MaxReward> self(this);
    AdSdk::RewardedNotices& n = AdSdk::Get().Rewarded;
    auto unit = [self](void (MaxReward::*fn)(const std::string&, const AdInfo&)) {
      return [self, fn](const std::string& u, const AdInfo& i) {
        if (MaxReward* r = self.Get()) (r->*fn)(u, i);
      };
    };
    tokens_.push_back(n.OnAdLoadedEvent.Add(unit(&MaxReward::OnLoaded)));
    tokens_.push_back(n.OnAdLoadFailedEvent.Add([self](const std::string& u, const AdErrorInfo& e) {
      if (MaxReward* r = self.Get()) r->OnLoadFailed(u, e);
    }));
    tokens_.push_back(n.OnAdDisplayedEvent.Add(unit(&MaxReward::OnDisplayed)));
    tokens_.push_back(n.OnAdClickedEvent.Add(unit(&MaxReward::OnClicked)));
    tokens_.push_back(n.OnAdRevenuePaidEvent.Add(unit(&MaxReward::OnRevenuePaid)));
    tokens_.push_back(n.OnAdHiddenEvent.Add(unit(&MaxReward::OnHidden)));
    tokens_.push_back(n.OnAdDisplayFailedEvent.Add(
        [self](const std::string& u, const AdErrorInfo& e, const AdInfo& i) {
          if (MaxReward* r = self.Get()) r->OnDisplayFailed(u, e, i);
        }));
    tokens_.push_back(n.OnAdReceivedRewardEvent.Add(unit(&MaxReward::OnReward)));
  }
  LoadRewardedAd();
}

void MaxReward::LoadRewardedAd() {
  if (AdUnitId.empty()) return;
  AdSdk::Get().LoadRewardedAd(AdUnitId);
}

bool MaxReward::CheckState() const {
  if (AdUnitId.empty()) return false;
  return AdSdk::Get().IsRewardedAdReady(AdUnitId);
}

// With no video ready, call gets false before Show returns, and callbacks stored by an earlier
// show stay as they were. Otherwise both are stored before the SDK is asked to show, so a notice
// that arrives during that call already finds them.
void MaxReward::Show(std::function<void(bool)> call, std::function<void()> hideCall) {
  if (!CheckState()) {
    if (call) call(false);
    return;
  }
  callBack = std::move(call);
  hidelCallBack = std::move(hideCall);
  AdSdk::Get().ShowRewardedAd(AdUnitId);
}

void MaxReward::OnLoaded(const std::string& unit, const AdInfo&) {
  if (unit != AdUnitId) return;
  retryAttempt = 0;
  engine::Log::Info("====AdvertUtil===视频广告加载成功======");
  if (ChangeStateCall) ChangeStateCall(true);
}

void MaxReward::OnLoadFailed(const std::string& unit, const AdErrorInfo& error) {
  if (unit != AdUnitId) return;
  if (ChangeStateCall) ChangeStateCall(false);
  ++retryAttempt;
  // The retry runs later, so it goes through a handle and does nothing if the component is gone by
  // then. It loads whatever AdUnitId holds at that time.
  engine::Handle<MaxReward> self(this);
  engine::Invoke(
      RetryDelay(retryAttempt),
      [self] {
        if (MaxReward* r = self.Get()) r->LoadRewardedAd();
      },
      this);
  engine::Log::Info("==AdvertUtil=====视频广告加载失败======" + error.Describe(kUnitLabel));
}

void MaxReward::OnDisplayed(const std::string& unit, const AdInfo&) {
  if (unit != AdUnitId) return;
  engine::Log::Info("==AdvertUtil=====视频广告显示======");
}

void MaxReward::OnClicked(const std::string& unit, const AdInfo&) {
  if (unit != AdUnitId) return;
  engine::Log::Info("==AdvertUtil=====视频广告点击======");
}

void MaxReward::OnRevenuePaid(const std::string& unit, const AdInfo& info) {
  if (unit != AdUnitId) return;
  engine::Log::Info("==AdvertUtil=====视频广告收入======" + std::to_string(info.Revenue));
  AdImpression record =
      AdImpression::FromAdInfo(unit, info, AdSdk::Get().Configuration().CountryCode);
  if (ReveneCall) ReveneCall(record);
}

void MaxReward::OnHidden(const std::string& unit, const AdInfo&) {
  if (unit != AdUnitId) return;
  // False goes out before the next load is requested, so it cannot overwrite the true that
  // OnLoaded sends for the new video.
  if (ChangeStateCall) ChangeStateCall(false);
  LoadRewardedAd();
  engine::Log::Info("==AdvertUtil=====视频广告隐藏======");
  // The hide action runs before any false result, and is cleared first so it may start another
  // show.
  if (hidelCallBack) {
    auto hide = std::move(hidelCallBack);
    hidelCallBack = nullptr;
    hide();
  }
  // Closed before its reward: answer the caller now, or a wait overlay stays up for good.
  if (callBack) {
    auto call = std::move(callBack);
    callBack = nullptr;
    engine::Log::Info("==AdvertUtil=====视频广告未发放奖励即关闭======");
    call(false);
  }
}

// The next load is requested at once, without the growing delay, which applies to failed loads
// alone.
void MaxReward::OnDisplayFailed(const std::string& unit, const AdErrorInfo& error, const AdInfo&) {
  if (unit != AdUnitId) return;
  if (ChangeStateCall) ChangeStateCall(false);
  LoadRewardedAd();
  if (callBack) {
    auto call = std::move(callBack);
    callBack = nullptr;
    call(false);
  }
  engine::Log::Info("==AdvertUtil=====视频广告显示失败======" + error.Describe(kUnitLabel));
}

void MaxReward::OnReward(const std::string& unit, const AdInfo&) {
  if (unit != AdUnitId) return;
  engine::Log::Info("==AdvertUtil=====视频广告发送用户奖励======");
  // Emptying callBack here is what keeps OnHidden from sending false after a reward has been
  // given. If the video was hidden first, the caller already has its false and this does nothing.
  if (callBack) {
    auto call = std::move(callBack);
    callBack = nullptr;
    call(true);
  }
}

}  // namespace brelm
