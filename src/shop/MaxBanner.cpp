/*
 * Keeps one banner component alive, creates its ad unit and turns the SDK's banner notices into a
 * load flag, log lines and revenue records. Instace makes the component on first use; Init must
 * then supply a unit id, since Show, Hide and Destory do nothing without one. Notices reach the
 * handlers with a unit id, and those for other units are dropped.
 */
#include "src/shop/MaxBanner.h"

#include "engine/platform/log.h"

namespace brelm {

namespace {
engine::Handle<MaxBanner> g_instance;
constexpr const char* kUnitLabel = "banner";
}  // namespace

MaxBanner& MaxBanner::Instace() {
  // The handle is asked each time, so a new object is made when it no longer yields a component.
  if (MaxBanner* r = g_instance.Get()) return *r;
  engine::GameObject* obj = engine::GameObject::Create(kName);
  engine::DontDestroyOnLoad(obj);
  MaxBanner* r = obj->AddComponent<MaxBanner>();
  g_instance = r;
  return *r;
}

void MaxBanner::OnDestroy() {
  Unsubscribe();
}

void MaxBanner::Unsubscribe() {
  AdSdk::BannerNotices& n = AdSdk::Get().Banner;
  // Tokens are matched to events by position, so this list must follow the order of the Add calls
  // in Init, and the count must change with them. Paid notices have two subscriptions, at 3 and 6.
  if (tokens_.size() == 7) {
    n.OnAdLoadedEvent.Remove(tokens_[0]);
    n.OnAdLoadFailedEvent.Remove(tokens_[1]);
    n.OnAdClickedEvent.Remove(tokens_[2]);
    n.OnAdRevenuePaidEvent.Remove(tokens_[3]);
    n.OnAdExpandedEvent.Remove(tokens_[4]);
    n.OnAdCollapsedEvent.Remove(tokens_[5]);
    n.OnAdRevenuePaidEvent.Remove(tokens_[6]);
  }
  tokens_.clear();
  subscribed_ = false;
}

void MaxBanner::Init(const std::string& unitId, BannerPosition) {
  AdUnitId = unitId;
  if (AdUnitId.empty()) return;
  AdSdk& sdk = AdSdk::Get();
  sdk.CreateBanner(AdUnitId, BannerPosition::BottomCenter);
  sdk.SetBannerBackgroundColor(AdUnitId, engine::Color{0, 0, 0, 0});
  // A repeated Init creates a banner for the new id but must not subscribe again, or each notice
  // would be handled twice. The existing handlers compare against the current AdUnitId, so they
  // follow the change.
  if (subscribed_) return;
  subscribed_ = true;
  // The callbacks hold a handle instead of `this`, so a notice finding no component is ignored.
  engine::Handle<MaxBanner> self(this);
  AdSdk::BannerNotices& n = sdk.Banner;
  auto logOnly = [self](const char* line) {
    return [self, line](const std::string& u, const AdInfo&) {
      if (MaxBanner* b = self.Get(); b && u == b->AdUnitId) engine::Log::Info(line);
    };
  };
  tokens_.push_back(n.OnAdLoadedEvent.Add([self](const std::string& u, const AdInfo& i) {
    if (MaxBanner* b = self.Get()) b->OnLoaded(u, i);
  }));
  tokens_.push_back(n.OnAdLoadFailedEvent.Add([self](const std::string& u, const AdErrorInfo& e) {
    if (MaxBanner* b = self.Get()) b->OnLoadFailed(u, e);
  }));
  tokens_.push_back(
      n.OnAdClickedEvent.Add(logOnly("====AdvertUtil===Banner 广告===OnBannerAdClickedEvent===")));
  tokens_.push_back(n.OnAdRevenuePaidEvent.Add(
      logOnly("====AdvertUtil===Banner 广告===OnBannerAdRevenuePaidEvent===")));
  tokens_.push_back(n.OnAdExpandedEvent.Add(
      logOnly("====AdvertUtil===Banner 广告===OnBannerAdExpandedEvent===")));
  tokens_.push_back(n.OnAdCollapsedEvent.Add(
      logOnly("====AdvertUtil===Banner 广告===OnBannerAdCollapsedEvent===")));
  tokens_.push_back(n.OnAdRevenuePaidEvent.Add([self](const std::string& u, const AdInfo& i) {
    if (MaxBanner* b = self.Get()) b->OnRevenuePaid(u, i);
  }));
}

void MaxBanner::Show() {
  if (!AdUnitId.empty()) AdSdk::Get().ShowBanner(AdUnitId);
}
void MaxBanner::Hide() {
  if (!AdUnitId.empty()) AdSdk::Get().HideBanner(AdUnitId);
}
void MaxBanner::Destory() {
  if (!AdUnitId.empty()) AdSdk::Get().DestroyBanner(AdUnitId);
}

engine::Rect MaxBanner::GetRect() const {
  return AdSdk::Get().GetBannerLayout(AdUnitId);
}

void MaxBanner::OnLoaded(const std::string& unit, const AdInfo&) {
  if (unit != AdUnitId) return;
  isLoadOk = true;
  engine::Log::Info("====AdvertUtil===Banner 广告加载成功======");
}

void MaxBanner::OnLoadFailed(const std::string& unit, const AdErrorInfo& error) {
  if (unit != AdUnitId) return;
  // A failure also withdraws an earlier success, so CheckState reflects the latest load notice.
  isLoadOk = false;
  engine::Log::Info("==AdvertUtil=====Banner 广告加载失败======" + error.Describe(kUnitLabel));
}

void MaxBanner::OnRevenuePaid(const std::string& unit, const AdInfo& info) {
  if (unit != AdUnitId) return;
  engine::Log::Info("==AdvertUtil=====视频广告收入======" + info.ToString());
  AdImpression record =
      AdImpression::FromAdInfo(unit, info, AdSdk::Get().Configuration().CountryCode);
  // The record carries the SDK's country code; without a receiver set, the income is only logged.
  if (ReveneCall) ReveneCall(record);
}

}  // namespace brelm
