/*
 * Starts the ad SDK and stands between the game and the three unit wrappers. Init reads keys and
 * unit ids from the settings and starts the SDK; its notice reaches OnSdkInitialized, which sets
 * up the wrappers and connects their callbacks. From then on a change in video availability runs
 * through ListenerExeState to the registered buttons, and paid impressions run through Income into
 * analytics and the totals kept by AchiService. Shows pass on the privacy choice first, and
 * Ad_Desc labels the tracked events.
 */
#include "src/shop/AdvertUtil.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "src/app/DebugUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GlobalUtil.h"
#include "src/app/TrackUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/backend/ZoltAPI.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/SetService.h"
#include "src/shop/MaxBanner.h"
#include "src/shop/MaxInters.h"
#include "src/shop/MaxReward.h"
#include "src/shop/ads/AdSdk.h"

namespace brelm {

namespace {

constexpr const char* kNoAdsGift = "UINoAdsGift";

// Up to six significant digits without trailing zeros, so 1.5 gives "1.5" and 1234567 gives
// "1.23457e+06". For log lines only.
std::string Num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

void AdvertUtil::Init(std::function<void()> call) {
  // Stored ahead of the guard, so a call made while the SDK is still starting replaces the
  // callback without starting the SDK twice.
  init_call_ = std::move(call);
  if (starting_ || initialized_) return;
  starting_ = true;
  const engine::Settings& s = engine::Settings::Get();
  AndroidRewardeUnitId = s.GetString("ads.rewarded_unit");
  AndroidIntersUnitId = s.GetString("ads.interstitial_unit");
  AndroidBannerUnitId = s.GetString("ads.banner_unit");
  IOSRewardeUnitId = s.GetString("ads.ios.rewarded_unit");
  IOSIntersUnitId = s.GetString("ads.ios.interstitial_unit");
  IOSBannerUnitId = s.GetString("ads.ios.banner_unit");
  for (const std::string* id : {&AndroidRewardeUnitId, &AndroidIntersUnitId, &AndroidBannerUnitId,
                                &IOSRewardeUnitId, &IOSIntersUnitId, &IOSBannerUnitId})
    TrackUtil::HideInLog(*id);
  const std::string key = s.GetString("ads.sdk_key");
  // Only the setting's name goes to the log, never its value.
  if (key.empty()) engine::Log::Warning("AdvertUtil: the setting ads.sdk_key is empty");
  AdSdk& sdk = AdSdk::Get();
  // The listener is added before InitializeSdk, so the notice cannot arrive with nobody listening.
  sdk.OnSdkInitializedEvent.Add(
      [](const SdkConfiguration&) { AdvertUtil::Instance().OnSdkInitialized(); });
  sdk.SetSdkKey(key);
  sdk.InitializeSdk();
}

void AdvertUtil::OnSdkInitialized() {
  // A repeated notice must not initialise the units or attach their callbacks a second time.
  if (initialized_) return;
  initialized_ = true;
  starting_ = false;
  AdSdk& sdk = AdSdk::Get();
  engine::Log::Info("===AdvertUtil==初始化成功======");
  engine::Log::Info(sdk.Configuration().ToString());
  sdk.SetIsAgeRestrictedUser(false);
  sdk.SetDoNotSell(false);
  SyncPrivacy();
  sdk.SetMuted(true);
  if (init_call_) {
    // Moved out and cleared before it runs, so it runs once at most. At this point IsInitialized
    // is already true, but the three units get their ids only below, so the callback cannot count
    // on an ad being ready.
    auto call = std::move(init_call_);
    init_call_ = nullptr;
    call();
  }
  MaxReward::Instace().Init(AndroidRewardeUnitId);
  MaxInters::Instace().Init(AndroidIntersUnitId);
  MaxBanner::Instace().Init(AndroidBannerUnitId, BannerPosition::BottomCenter);
  MaxReward::Instace().SetChanageCall(
      [](bool state) { AdvertUtil::Instance().ListenerExeState(state); });
  // Every paid impression is counted, whichever unit served it.
  auto income = [](const AdImpression& r) { AdvertUtil::Instance().Income(r); };
  MaxReward::Instace().SetReveneCall(income);
  MaxInters::Instace().SetReveneCall(income);
  MaxBanner::Instace().SetReveneCall(income);
}

// The consent is the player's stored choice; until the settings record is loaded it is "no".
// Read again before each show, as the choice may be made after the SDK started.
void AdvertUtil::SyncPrivacy() {
  SetService& set = SetService::Instance();
  const bool consent = set.IsLoaded() && set.Privacy();
  AdSdk::Get().SetHasUserConsent(consent);
}

// ---- rewarded video ----

bool AdvertUtil::CheckVideo() {
  MaxReward& r = MaxReward::Instace();
  return !r.AdUnitId.empty() && r.CheckState();
}

// The click is tracked and VideoBeforeHook runs whether or not a video is ready. With one ready,
// the wrapper takes over `call` and answers it later; otherwise `call` is answered before this
// method returns.
void AdvertUtil::ShowVideo(std::function<void(bool)> call) {
  ZoltAPI::TrackAd(AD_TYPE::VIDEO, AD_STATE::CLIKCK, Ad_Desc, 0, "USD", 0, AD_GROUP::NONE, "", "");
  if (VideoBeforeHook) VideoBeforeHook();
  MaxReward& r = MaxReward::Instace();
  if (r.CheckState()) {
    if (initialized_) SyncPrivacy();
    r.Show(std::move(call), [] {
      ZoltAPI::TrackAd(AD_TYPE::VIDEO, AD_STATE::END, AdvertUtil::Instance().Ad_Desc, 0, "USD", 0,
                       AD_GROUP::NONE, "", "");
    });
    return;
  }
  // Both switches are needed for the simulated reward: with DEV_TEST off, isShowAd has no effect
  // here and the answer is false.
  if (isShowAd && GlobalUtil::DEV_TEST) {
    if (AddVideoDataHook) AddVideoDataHook();
    if (call) call(true);
    return;
  }
  if (call) call(false);
}

// Availability decides both the look and the clickability, so a grey button is also a disabled
// one. A null button is ignored.
void AdvertUtil::IsShowAD(engine::GameObject* button) {
  if (!button) return;
  bool ready;
  if (engine::App::IsEditor()) {
    ready = isShowAd;
  } else {
    ready = MaxReward::Instace().CheckState();
    DebugUtil::Log(std::string("是否可以显示广告:") + (ready ? "True" : "False"));
  }
  if (ready) {
    GameObjectSp::CancelGray(button);
    GameObjectSp::SetButtonEnable(button, true);
  } else {
    GameObjectSp::SetGray(button);
    GameObjectSp::SetButtonEnable(button, false);
  }
}

void AdvertUtil::AddRefreshBtn(engine::GameObject* button) {
  if (!button) return;
  // A button is listed once however often its screen registers it, so a refresh handles it a
  // single time.
  for (auto& h : RefreshBtnObj)
    if (h.Get() == button) return;
  RefreshBtnObj.emplace_back(button);
}

void AdvertUtil::ExeRefreshBtn() {
  // The index moves on only when an entry is kept. Erasing shifts the next entry into the current
  // slot, and advancing then would skip it. Buttons that are destroyed or have no parent are
  // dropped here, so screens need not unregister them.
  for (size_t i = 0; i < RefreshBtnObj.size();) {
    engine::GameObject* obj = RefreshBtnObj[i].Get();
    if (!obj || !obj->parent()) {
      engine::Log::Info("ExeRefreshBtn 移除");
      RefreshBtnObj.erase(RefreshBtnObj.begin() + static_cast<long>(i));
      continue;
    }
    engine::Log::Info("ExeRefreshBtn 判断显示");
    IsShowAD(obj);
    ++i;
  }
}

void AdvertUtil::ListenerExeState(bool state) {
  engine::Log::Info(std::string("监听广告状态:") + (state ? "True" : "False"));
  ExeRefreshBtn();
}

// ---- interstitial ----

bool AdvertUtil::CheckInters() {
  MaxInters& i = MaxInters::Instace();
  return !i.AdUnitId.empty() && i.CheckState();
}

void AdvertUtil::ShowInters() {
  if (initialized_) SyncPrivacy();
  MaxInters::Instace().Show([] { AdvertUtil::Instance().IntersClose(); });
}

void AdvertUtil::IntersClose() {
  ZoltAPI::TrackAd(AD_TYPE::INTERS, AD_STATE::END, Ad_Desc, 0, "USD", 0, AD_GROUP::NONE, "", "");
  ++intersNum;
  // The offer is due at the third close; once IsShowNoAd is set, the closes at six, nine and so on
  // return here.
  if (intersNum % 3 != 0 || IsShowNoAd) return;
  IsShowNoAd = true;
  UIMananger& ui = UIMananger::Instance();
  // A panel can be opened by name if it has a registered path or has already been created; the
  // offer is skipped only when neither holds.
  if (!ui.PanlePath.count(kNoAdsGift) && !ui.Created(kNoAdsGift)) {
    engine::Log::Warning(std::string("AdvertUtil: the no-ads offer ") + kNoAdsGift +
                         " is not registered; not opened");
    return;
  }
  ui.ShowByName(kNoAdsGift, {}, UIMananger::Params{1});
}

// ---- banner ----

bool AdvertUtil::CheckBanner() {
  return MaxBanner::Instace().CheckState();
}
void AdvertUtil::ShowBanner() {
  if (initialized_) SyncPrivacy();
  MaxBanner::Instace().Show();
}
void AdvertUtil::HideBanner() {
  MaxBanner::Instace().Hide();
}

// The banner's rectangle is only logged. The result comes from the SDK's adaptive height times the
// screen density, so a height of 50 at density 2 gives 50 * 2 + 20 = 120.
float AdvertUtil::GetBannerHeight() {
  AdSdk& sdk = AdSdk::Get();
  const float density = sdk.GetScreenDensity();
  const float adaptive = sdk.GetAdaptiveBannerHeight();
  const engine::Rect r = MaxBanner::Instace().GetRect();
  engine::Log::Info("====bannerheight====(x:" + Num(r.x) + ", y:" + Num(r.y) +
                    ", width:" + Num(r.width) + ", height:" + Num(r.height) + ")==" + Num(density) +
                    "===" + Num(adaptive));
  return adaptive * density + 20;
}

// ---- revenue ----

void AdvertUtil::Income(const AdImpression& impression) {
  // Runs inside the wrappers' revenue callback, so a standard exception from tracking or saving is
  // logged here and does not travel back into the ad code.
  try {
    AchiService& achi = AchiService::Instance();
    const double revenue = impression.Revenue;
    if (revenue > 0) {
      ZoltAPI::UserAdd("ad_revenue", static_cast<float>(revenue));
      TrackUtil::FireUpTrack("ad_impression_revenue",
                             TrackUtil::Params{{"value", revenue},
                                               {"currency", "USD"},
                                               {"ad_source", impression.InstanceName},
                                               {"ad_format", impression.AdNetwork},
                                               {"ad_unit_name", impression.AdUnit}});
      // This total only grows, while SendIncome below is the part not yet reported and goes back
      // to 0 after each report.
      achi.SetAllSendIncome(achi.AllSendIncome() + revenue);
      // Every format other than "REWARDED" and "BANNER" counts as an interstitial, an empty one
      // included.
      AD_TYPE kind = impression.AdNetwork == "REWARDED" ? AD_TYPE::VIDEO
                     : impression.AdNetwork == "BANNER" ? AD_TYPE::BANNER
                                                        : AD_TYPE::INTERS;
      ZoltAPI::TrackAd(kind, AD_STATE::AD_REVENUE, Ad_Desc, 0, "USD", static_cast<float>(revenue),
                       AD_GROUP::NETWORK_3, impression.AdUnit, impression.InstanceName);
    }
    // Small impressions are gathered until they reach a cent. With 0.004 waiting, a revenue of
    // 0.003 stores 0.007; a further 0.005 reports 0.012 and stores 0. The whole sum is sent, so
    // nothing above the threshold is lost.
    const double sum = achi.SendIncome() + revenue;
    if (sum >= static_cast<double>(0.01f)) {
      TrackUtil::FireUpTrack("total_ads_revenue_001",
                             TrackUtil::Params{{"value", sum}, {"currency", "USD"}});
      achi.SetSendIncome(0);
    } else {
      achi.SetSendIncome(sum);
    }
    achi.SynCacheData();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("IncomeUpTrack======>") + e.what());
  }
}

// ---- developer hooks ----

void AdvertUtil::TestAd() {
  AdSdk::Get().ShowMediationDebugger();
}

void AdvertUtil::ResetRun() {
  isShowAd = true;
  Ad_Desc.clear();
  IsShowNoAd = false;
  intersNum = 0;
  RefreshBtnObj.clear();
  init_call_ = nullptr;
  // Clearing both flags lets the next Init go through its guard and read the unit ids again.
  starting_ = initialized_ = false;
  // The wrappers go before the SDK is reset, together with the game objects that carry them.
  for (engine::Component* c : {static_cast<engine::Component*>(&MaxReward::Instace()),
                               static_cast<engine::Component*>(&MaxInters::Instace()),
                               static_cast<engine::Component*>(&MaxBanner::Instace())})
    engine::DestroyImmediate(c->gameObject());
  AdSdk::Get().Reset();
}

}  // namespace brelm
