/*
 * Prepares the energy refill offer and carries out the player's choice. OnEnter masks input for a
 * moment and starts InitUI, which reads the price table, computes amount and cost, and then asks
 * for the number of waiting gifts. The buy button uses the figures computed there, the video
 * button goes through AdvertUtil, and the check button leads to the gift list. Two flags record
 * how far the loading has come.
 */
#include "src/Script/UIScript/team/UIFreeEnergyJoin.h"

#include "src/Script/UIScript/team/UIFreeEnergy.h"
#include "src/app/ComUtil.h"
#include "src/app/TimeUtil.h"
#include "src/app/TrackUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/GameUserService.h"
#include "src/home/HomeController.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/ShopController.h"
#include "src/team/FreeEneController.h"
#include "src/ui/ShadowedText.h"

namespace brelm {

namespace {

constexpr const char* kVideoTrack = "user_event_video_heart";

// Needs no panel pointer, so callbacks that outlive the panel can call it.
void HideSelf() {
  UIMananger::Instance().Hide<UIFreeEnergyJoin>();
}

}  // namespace

void UIFreeEnergyJoin::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "NumText"), NumText);
  ctx.BindRef(TemplateContext::Field(fields, "PriceText"), PriceText);
  ctx.BindRef(TemplateContext::Field(fields, "BuyBtn"), BuyBtn);
  ctx.BindRef(TemplateContext::Field(fields, "AdBtn"), AdBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.BindRef(TemplateContext::Field(fields, "FreeText"), FreeText);
  ctx.BindRef(TemplateContext::Field(fields, "CheckBtn"), CheckBtn);
}

void UIFreeEnergyJoin::Start() {
  engine::Handle<UIFreeEnergyJoin> self(this);
  auto bind = [self](engine::Button* b, void (UIFreeEnergyJoin::*fn)()) {
    if (b)
      b->onClick.AddListener([self, fn] {
        // A tap counts when the panel still exists and its mask is down.
        if (UIFreeEnergyJoin* p = self.Get(); p && !p->Blocked()) (p->*fn)();
      });
  };
  bind(CloseBtn.Get(), &UIFreeEnergyJoin::OnClickClose);
  bind(BuyBtn.Get(), &UIFreeEnergyJoin::OnClickBuyEnergy);
  bind(AdBtn.Get(), &UIFreeEnergyJoin::OnClickAdBtn);
  bind(CheckBtn.Get(), &UIFreeEnergyJoin::OnClickCheck);
}

void UIFreeEnergyJoin::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  RemoveBtnEvent();
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, MaskRoutine());
  // This panel has no continuation; one left behind by the booster panel must not run here.
  ShopController::Instance().CallBack = nullptr;
  InitUI();
}

engine::Routine UIFreeEnergyJoin::MaskRoutine() {
  co_await engine::WaitForSeconds{kMaskSeconds};
  AddBtnEvent();
}

void UIFreeEnergyJoin::InitUI() {
  InitPrice();
  InitAdBtn();
}

void UIFreeEnergyJoin::InitPrice() {
  // Both flags drop before the requests start, so values of an earlier opening do not count as
  // loaded.
  price_ready_ = false;
  gifts_ready_ = false;
  const uint64_t opening = ++opening_;
  engine::Handle<UIFreeEnergyJoin> self(this);
  ShopController::Instance().GetPropsCnf([self, opening] {
    UIFreeEnergyJoin* p = self.Get();
    // The table may arrive after the panel was hidden or destroyed; then nothing is filled in.
    if (!p || !p->gameObject()->activeInHierarchy()) return;
    // Without a price row there is nothing to sell, so the panel closes and a tip tells the
    // player.
    const PropsCnf* row = ShopController::Instance().FindPropsCnf(kEnergyId);
    if (!row) {
      HideSelf();
      ComUtil::Tips("打开界面错误", 0.8f);
      return;
    }
    // The refill covers the whole gap to the cap. For example, with a cap of 5, 2 energy left and
    // a price of 300, GetNum is 3 and GoldNum is 900. A fraction in the table's price is cut off.
    p->GetNum = TimeUtil::MaxPhyNum - GameUserService::Instance().Energy();
    p->UnitPrice = static_cast<int>(row->Price);
    p->GoldNum = p->GetNum * p->UnitPrice;
    if (p->NumText) SetShadowedText(p->NumText.Get(), "+" + std::to_string(p->GetNum));
    if (p->PriceText) SetShadowedText(p->PriceText.Get(), std::to_string(p->GoldNum));
    p->price_ready_ = true;
    // The gift count is requested after the price is in place, so GiftsReady follows PriceReady.
    // An answer for an earlier opening is dropped by its number.
    FreeEneController::Instance().Get([self, opening](const std::vector<FreeEne>& gifts) {
      UIFreeEnergyJoin* q = self.Get();
      if (!q || q->opening_ != opening) return;
      if (q->FreeText) SetShadowedText(q->FreeText.Get(), std::to_string(gifts.size()));
      q->gifts_ready_ = true;
    });
  });
}

void UIFreeEnergyJoin::InitAdBtn() {
  if (!AdBtn) return;
  // The button's object is handed over twice: once to settle its state now, and once to register
  // it for the refresh that ExeRefreshBtn runs after a video.
  AdvertUtil::Instance().IsShowAD(AdBtn->gameObject());
  AdvertUtil::Instance().AddRefreshBtn(AdBtn->gameObject());
}

void UIFreeEnergyJoin::OnClickBuyEnergy() {
  if (!FreeEneController::EnergyCanRise()) return;
  // Having exactly GoldNum coins is enough. With fewer, the panel makes way for the shop and no
  // purchase is sent.
  if (GameUserService::Instance().Coin() < GoldNum) {
    HideSelf();
    HomeController::Instance().OnClickShop();
    return;
  }
  // Amount and price are those shown on the labels; they are not computed again here, even if
  // energy has changed since opening.
  ShopController::Instance().EnergyPurchase(kEnergyId, GetNum, GoldNum, [] { HideSelf(); });
}

void UIFreeEnergyJoin::OnClickAdBtn() {
  if (!FreeEneController::EnergyCanRise()) return;
  AdvertUtil& ad = AdvertUtil::Instance();
  ad.Ad_Desc = "看广告添加体力";
  // The callback captures nothing from the panel, so the reward is granted even if the panel has
  // closed during the video.
  ad.ShowVideo([](bool watched) {
    if (watched) {
      ShopController::Instance().FreeEnergyAD();
      AchiService& achi = AchiService::Instance();
      // The count is raised before it is read, so the tracked number includes this video: a count
      // of 2 is reported as 3.
      achi.AddEveryTrackNum(kVideoTrack, 1);
      TrackUtil::FireUpTrack(kVideoTrack, achi.GetEveryTrackNum(kVideoTrack));
      achi.SynCacheData();
    } else {
      ComUtil::Tips("看视频失败", 0.8f);
    }
    // Runs after a watched and a failed video alike.
    AdvertUtil::Instance().ExeRefreshBtn();
  });
}

void UIFreeEnergyJoin::OnClickCheck() {
  // Hiding waits for the callback of Show, so the gift list is up before this panel leaves.
  UIMananger::Instance().Show<UIFreeEnergy>(false, [](UIFreeEnergy*) { HideSelf(); });
}

void UIFreeEnergyJoin::OnClickClose() {
  HideSelf();
}

void UIFreeEnergyJoin::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

void UIFreeEnergyJoin::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIFreeEnergyJoin::OnExit(const Params& param) {
  UIEffectPanel::OnExit(param);
  RemoveBtnEvent();
  // Switching the object off also makes a late price answer stop at its activeInHierarchy test.
  gameObject()->SetActive(false);
}

}  // namespace brelm
