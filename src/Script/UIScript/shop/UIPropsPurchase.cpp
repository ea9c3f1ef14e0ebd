/*
 * Runs a pop-up that sells one item for coins or, for item 10006, also against a rewarded video.
 * OnEnter stores the item id and the caller's continuation, raises a click blocker and asks for
 * the price table; SetUp then fills the panel, and RefreshPrice recomputes the total after each
 * change of quantity. The continuation lives in ShopController rather than here, so closing the
 * panel or moving on to the level shop takes it from there.
 */
#include "src/Script/UIScript/shop/UIPropsPurchase.h"

#include <cstdint>
#include <functional>

#include "engine/platform/log.h"
#include "src/app/ComUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/TimeUtil.h"
#include "src/app/TrackUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/GameUserService.h"
#include "src/home/HomeController.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/ShopController.h"
#include "src/ui/LangController.h"
#include "src/ui/ShadowedText.h"

namespace brelm {

namespace {

// std::any_cast matches the exact type, so each integer type a caller may store is tried in turn.
// Anything else returns false and leaves out untouched. Wider values are narrowed to int.
bool AsInt(const std::any& a, int& out) {
  if (auto* v = std::any_cast<int>(&a)) return out = *v, true;
  if (auto* v = std::any_cast<int64_t>(&a)) return out = static_cast<int>(*v), true;
  if (auto* v = std::any_cast<long>(&a)) return out = static_cast<int>(*v), true;
  return false;
}

void Show(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

}  // namespace

// SetUp passes these texts through LangController before showing them. An id without a case, such
// as 10005, gives an empty string.
const char* UIPropsPurchase::ItemName(int id) {
  switch (id) {
    case 10001: return "锤子";
    case 10002: return "洗牌";
    case 10003: return "撤回";
    case 10004: return "彩球";
    case 10006: return "体力";
    default: return "";
  }
}

// The cases must match those of ItemName, or an item would show a name without a description.
const char* UIPropsPurchase::ItemDesc(int id) {
  switch (id) {
    case 10001: return "敲掉你选中的一组方块";
    case 10002: return "把棋盘上的方块重新打乱";
    case 10003: return "撤回上一步";
    case 10004: return "一次消除三组方块";
    case 10006: return "把体力补满";
    default: return "";
  }
}

void UIPropsPurchase::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "PropsIcon"), PropsIcon);
  ctx.BindRef(TemplateContext::Field(fields, "PropsName"), PropsName);
  ctx.BindRef(TemplateContext::Field(fields, "PropsDesc"), PropsDesc);
  ctx.BindRef(TemplateContext::Field(fields, "PropsNumText"), PropsNumText);
  ctx.BindRef(TemplateContext::Field(fields, "PriceText"), PriceText);
  ctx.BindRef(TemplateContext::Field(fields, "PriceText1"), PriceText1);
  ctx.BindRef(TemplateContext::Field(fields, "LeftBtn"), LeftBtn);
  ctx.BindRef(TemplateContext::Field(fields, "RightBtn"), RightBtn);
  ctx.BindRef(TemplateContext::Field(fields, "BuyBtn"), BuyBtn);
  ctx.BindRef(TemplateContext::Field(fields, "ADBtn"), ADBtn);
  ctx.BindRef(TemplateContext::Field(fields, "BuyBtn1"), BuyBtn1);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

void UIPropsPurchase::Start() {
  // The listeners hold a handle and look the panel up at click time, so a click after its
  // destruction does nothing. Blocked() is tested in the same place, which lets UpMaskBtn hold off
  // all six buttons while it is active.
  engine::Handle<UIPropsPurchase> self(this);
  auto bind = [self](engine::Button* b, void (UIPropsPurchase::*fn)()) {
    if (b) b->onClick.AddListener([self, fn] {
        if (UIPropsPurchase* p = self.Get(); p && !p->Blocked()) (p->*fn)();
      });
  };
  bind(CloseBtn.Get(), &UIPropsPurchase::OnClickClose);
  bind(LeftBtn.Get(), &UIPropsPurchase::OnClickSubBtn);
  bind(RightBtn.Get(), &UIPropsPurchase::OnClickAddBtn);
  bind(BuyBtn.Get(), &UIPropsPurchase::OnClickBuyBtn);
  bind(BuyBtn1.Get(), &UIPropsPurchase::OnClickBuyBtn);
  bind(ADBtn.Get(), &UIPropsPurchase::OnClickAdBtn);
}

void UIPropsPurchase::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  ShopController& shop = ShopController::Instance();
  // Cleared first, so that a continuation left by an earlier opening cannot run for a caller that
  // passes none.
  shop.CallBack = nullptr;
  if (!param.empty()) {
    int id = 0;
    if (AsInt(param[0], id))
      PropsId = id;
    else
      engine::Log::Warning("UIPropsPurchase: the first parameter is not an item id; " +
                           std::to_string(PropsId) + " stays");
    // The second parameter must be exactly a std::function<void()>; a bare lambda stored in the
    // any does not match and is ignored.
    if (param.size() > 1)
      if (auto* call = std::any_cast<std::function<void()>>(&param[1])) shop.CallBack = *call;
  }
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
  // A mask routine still pending from an earlier opening would lift the blocker that was just
  // raised.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, MaskRoutine());
  engine::Handle<UIPropsPurchase> self(this);
  shop.GetPropsCnf([self] {
    // If the table arrives after the panel was closed or destroyed, SetUp must not touch it.
    if (self && self->gameObject()->activeInHierarchy()) self->SetUp();
  });
}

engine::Routine UIPropsPurchase::MaskRoutine() {
  co_await engine::WaitFixedStep{};
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIPropsPurchase::SetUp() {
  const PropsCnf* row = ShopController::Instance().FindPropsCnf(PropsId);
  if (!row) {
    UIMananger::Instance().Hide<UIPropsPurchase>();
    ComUtil::Tips("打开界面错误", 0.8f);
    return;
  }
  BuyNum = 1;
  PropsPrice = static_cast<int>(row->Price);
  // A negative price falls back to 300 coins; 0 is kept and makes the item free.
  if (row->Price < 0) PropsPrice = 300;
  if (PropsIcon) GameObjectSp::SetSprite(PropsIcon.Get(), PathUtil::Instance().GetPropsIcon(PropsId));
  if (PropsName) SetShadowedText(PropsName.Get(), LangController::Convert(ItemName(PropsId)));
  if (PropsDesc) PropsDesc->SetText(LangController::Convert(ItemDesc(PropsId)));
  const bool energy = PropsId == 10006;
  // Energy is sold as one full refill, so the quantity is fixed and the plus and minus buttons go
  // away. BuyBtn1 takes the place of BuyBtn, with the same click handler.
  if (energy) BuyNum = TimeUtil::MaxPhyNum;
  Show(LeftBtn.Get(), !energy);
  Show(RightBtn.Get(), !energy);
  Show(BuyBtn.Get(), !energy);
  Show(ADBtn.Get(), energy);
  Show(BuyBtn1.Get(), energy);
  if (energy && ADBtn) {
    AdvertUtil::Instance().IsShowAD(ADBtn->gameObject());
    AdvertUtil::Instance().AddRefreshBtn(ADBtn->gameObject());
  }
  RefreshPrice();
}

void UIPropsPurchase::RefreshPrice() {
  // PropsPrice is per unit: 3 at 300 makes 900. OnClickBuyBtn compares and charges GoldNum, so a
  // change to BuyNum or PropsPrice has to be followed by this method.
  GoldNum = PropsPrice * BuyNum;
  if (PropsNumText) PropsNumText->SetText(std::to_string(BuyNum));
  const bool lack = GameUserService::Instance().Coin() < GoldNum;
  for (engine::Text* t : {PriceText.Get(), PriceText1.Get()}) {
    if (!t) continue;
    SetShadowedText(t, std::to_string(GoldNum));
    GameObjectSp::SetFontColor(t, lack ? kLackColour : kPriceColour);
  }
}

void UIPropsPurchase::OnClickSubBtn() {
  // At 1 the click does nothing, so the quantity cannot reach 0.
  if (BuyNum <= MinNum) return;
  --BuyNum;
  RefreshPrice();
}

void UIPropsPurchase::OnClickAddBtn() {
  if (BuyNum >= MaxNum) return;
  ++BuyNum;
  RefreshPrice();
}

void UIPropsPurchase::OnClickBuyBtn() {
  ShopController& shop = ShopController::Instance();
  UIMananger& ui = UIMananger::Instance();
  const bool energy = PropsId == 10006;
  // Holding exactly the total is enough, which agrees with the price colour chosen in
  // RefreshPrice.
  if (GameUserService::Instance().Coin() >= GoldNum) {
    if (energy)
      shop.EnergyPurchase(PropsId, BuyNum, GoldNum);
    else
      shop.PropsPurchase(PropsId, BuyNum, GoldNum);
    return;
  }
  auto hideSelf = [](UIPanel*) { UIMananger::Instance().Hide<UIPropsPurchase>(); };
  // While the main control panel is active, energy leads to the home shop and a booster to
  // UILevelShop. The continuation is not taken here.
  if (ui.GetActiveByName(UIMananger::kMainControl)) {
    if (energy) {
      ui.Hide<UIPropsPurchase>();
      HomeController::Instance().OnClickShop();
    } else {
      ui.ShowByName("UILevelShop", hideSelf);
    }
    return;
  }
  Params param;
  // Taking the continuation out of ShopController hands it on to the level shop, so closing this
  // panel cannot run it a second time.
  if (auto call = shop.TakeCallBack()) param.emplace_back(std::move(call));
  ui.ShowByName("UILevelShop", hideSelf, std::move(param));
}

void UIPropsPurchase::OnClickAdBtn() {
  AdvertUtil& ad = AdvertUtil::Instance();
  ad.Ad_Desc = "游戏中看视频添加体力";
  engine::Handle<UIPropsPurchase> self(this);
  ad.ShowVideo([self](bool watched) {
    if (watched) {
      // The panel may be gone when the video ends, so the reward falls back to item 10006 and a
      // coin figure of 0. The quantity is 1, not BuyNum, which holds the full refill.
      const int id = self ? self->PropsId : 10006;
      const int gold = self ? self->GoldNum : 0;
      ShopController::Instance().EnergyPurchaseAD(id, 1, gold);
      AchiService& achi = AchiService::Instance();
      // The counter goes up before it is read, so the reported number includes this video.
      achi.AddEveryTrackNum("user_event_video_heart", 1);
      TrackUtil::FireUpTrack("user_event_video_heart",
                             achi.GetEveryTrackNum("user_event_video_heart"));
      achi.SynCacheData();
    } else {
      ComUtil::Tips("看视频失败", 0.8f);
    }
    AdvertUtil::Instance().ExeRefreshBtn();
  });
}

void UIPropsPurchase::OnClickClose() {
  UIMananger::Instance().Hide<UIPropsPurchase>();
  // The panel is hidden first, so a continuation that opens another panel does not have this one
  // hidden after it. An empty continuation is skipped.
  if (auto call = ShopController::Instance().TakeCallBack()) call();
}

void UIPropsPurchase::OnExit(const Params& param) {
  (void)param;
  gameObject()->SetActive(false);
}

}  // namespace brelm
