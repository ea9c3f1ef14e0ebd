/*
 * Drives the in-level panel: coin display, entry and exit animations, banner space, debug texts
 * and the buttons for the four props. Start wires the buttons, and each OnEnter refreshes the
 * panel, while the coin subscription and the reward template are requested just once. The prop
 * handlers share one path: a level gate, a free use during the matching tutorial step, then a prop
 * from the bag, then coins, and otherwise the shop. UseProp and UseGoldProp do the charging and
 * save the changed data. Callbacks that outlive a call hold a Handle to the panel and skip their
 * panel work once it is gone.
 */
#include "src/Script/UIScript/level/UILevel.h"

#include "src/ui/ShadowedText.h"

#include "engine/assets/template.h"
#include "engine/tween/tween.h"
#include "engine/ui/screen.h"
#include "src/PluginTool/Scripts/TestController.h"
#include "src/app/ComUtil.h"
#include "src/app/GameUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ObjectUtil.h"
#include "src/app/ResManager.h"
#include "src/app/ToolUtil.h"
#include "src/app/TrackUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/BagService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RecordService.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/board/GameItem.h"
#include "src/level/flow/LevelGuideController.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/HomeGiftController.h"
#include "src/shop/ShopController.h"
#include "src/ui/UIMainAnim.h"
#include "src/ui/LangController.h"

namespace brelm {

namespace {
// The hammer tutorial goes on a moment after the first strike.
engine::Routine HammerGuideRoutine() {
  co_await engine::WaitForSeconds(1.5f);
  LevelGuideController::Instance().ExecuteGuideCall();
  ActivityService::Instance().SynCacheData();
}

void SetText(const engine::Handle<engine::Text>& t, const std::string& s) {
  if (engine::Text* text = t.Get()) text->SetText(s);
}
// A button absent from the template is skipped. Listeners are added without removing earlier ones,
// so wiring the same button twice would run its handler twice per tap.
void OnClick(const engine::Handle<engine::Button>& b, UILevel* panel, void (UILevel::*fn)()) {
  if (!b) return;
  engine::Handle<UILevel> self(panel);
  b->onClick.AddListener([self, fn] {
    if (UILevel* p = self.Get()) (p->*fn)();
  });
}
}  // namespace

void UILevel::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "LevelText"), LevelText);
  ctx.BindRef(TemplateContext::Field(fields, "ShowContent"), ShowContent);
  ctx.BindRef(TemplateContext::Field(fields, "ShowDebugText"), ShowDebugText);
  ctx.BindRef(TemplateContext::Field(fields, "ShowDebugText1"), ShowDebugText1);
  ctx.BindRef(TemplateContext::Field(fields, "ShowDebugText2"), ShowDebugText2);
  ctx.BindRef(TemplateContext::Field(fields, "BottomBg"), BottomBg);
  ctx.BindRef(TemplateContext::Field(fields, "GoldNum"), GoldNum);
  ctx.BindRef(TemplateContext::Field(fields, "AdGold"), AdGold);
  ctx.BindRef(TemplateContext::Field(fields, "RookieBtn"), RookieBtn);
  ctx.BindRef(TemplateContext::Field(fields, "SetBtn"), SetBtn);
  ctx.BindRef(TemplateContext::Field(fields, "BuyGoldBtn"), BuyGoldBtn);
  ctx.BindRef(TemplateContext::Field(fields, "AdGoldBtn"), AdGoldBtn);
  ctx.BindRef(TemplateContext::Field(fields, "UndoBtn"), UndoBtn);
  ctx.BindRef(TemplateContext::Field(fields, "LoupeBtn"), LoupeBtn);
  ctx.BindRef(TemplateContext::Field(fields, "AlignBtn"), AlignBtn);
  ctx.BindRef(TemplateContext::Field(fields, "ColorBallBtn"), ColorBallBtn);
  ctx.BindRefs(TemplateContext::Field(fields, "MainAnims"), MainAnims);
}

void UILevel::Start() {
  OnClick(SetBtn, this, &UILevel::OnClickSet);
  OnClick(BuyGoldBtn, this, &UILevel::OnClickBuyGold);
  OnClick(AdGoldBtn, this, &UILevel::OnClickAdGold);
  OnClick(UndoBtn, this, &UILevel::OnClickUndo);
  OnClick(LoupeBtn, this, &UILevel::OnClickLoupe);
  OnClick(AlignBtn, this, &UILevel::OnClickAlign);
  OnClick(ColorBallBtn, this, &UILevel::OnClickColorBall);
  if (RookieBtn)
    OnClick(engine::Handle<engine::Button>(RookieBtn->GetComponent<engine::Button>()), this,
            &UILevel::OnClickRookie);
}

void UILevel::Subscribe() {
  // OnEnter comes here on every opening; without the flag each reopening would add another refresh
  // per coin change.
  if (subscribed_) return;
  subscribed_ = true;
  engine::Handle<UILevel> self(this);
  GameUserService::Instance().OnCoinChange.Add([self](int) {
    if (UILevel* p = self.Get()) p->RefreshGold();
  });
}

void UILevel::RefreshGold() {
  SetText(GoldNum, ToolUtil::Instance().ConversionUnit(GameUserService::Instance().Coin()));
  // The video offer needs both the level's flag and a video ready at this moment, so it can appear
  // or vanish with any coin refresh.
  if (AdGold)
    AdGold->SetActive(LevelController::Instance().IsShowAdGlod && AdvertUtil::Instance().CheckVideo());
}

void UILevel::OnEnter(const Params& param) {
  (void)param;
  TakeParts();
  Subscribe();
  HostReward();
  if (UIGroup) UIGroup->alpha = 1;
  ObjectUtil& objects = ObjectUtil::Instance();
  // Publishes this panel and its content object through ObjectUtil, before the animation and
  // layout calls below.
  objects.UILevel = engine::Handle<engine::GameObject>(gameObject());
  objects.UILevelShowContent = ShowContent;
  SetStartAnim();
  Init();
  LayoutBanner();
  RefreshGold();
  if (RookieBtn) RookieBtn->SetActive(true);
}

void UILevel::HostReward() {
  if (reward_requested_) return;
  // Set before the load starts, so a panel reopened while the template is still loading does not
  // request a second copy. A load that yields no template is not repeated by this panel.
  reward_requested_ = true;
  engine::Handle<UILevel> self(this);
  ResManager::Instance().Load<engine::Template>(
      kRewardTemplate,
      [self](std::shared_ptr<const engine::Template> tpl) {
        if (UILevel* p = self.Get(); p && tpl) tpl->Instantiate(p->gameObject());
      },
      ResLoadType::ADDRESS_ABLES);
}

void UILevel::SetStartAnim() {
  engine::Handle<UILevel> self(this);
  engine::SequenceRef seq = engine::Tweens::Sequence();
  // The start animations play one after another, in the order of MainAnims; an entry without a
  // tween adds no time. With no tweens at all the offer still comes, 0.2 seconds after entry.
  for (auto& a : MainAnims)
    if (UIMainAnim* anim = a.Get())
      if (engine::TweenRef t = anim->ToStart()) seq.Append(t);
  seq.AppendInterval(0.2f).AppendCallback([self] {
    if (UILevel* p = self.Get()) p->OfferExtraPlace();
  });
}

void UILevel::SetEndAnim() {
  for (auto& a : MainAnims)
    if (UIMainAnim* anim = a.Get()) anim->ToEnd();
}

void UILevel::OfferExtraPlace() {
  const int lv = GameUserService::Instance().Lv();
  if (lv <= 7) return;
  if (!AdvertUtil::Instance().CheckVideo()) return;
  if (BagService::Instance().GetPropsNum(kExtraPlaceProp) > 0) return;
  // Together with the gate above, this picks levels 9, 12, 15 and so on; 8 and 10 get no offer. An
  // offer also needs a video ready and none of the prop in the bag.
  if (lv % 3 != 0) return;
  UIMananger::Instance().ShowByName("UIAddCollectPos");
}

void UILevel::Init() {
  SetShadowedText(LevelText.Get(), LangController::Convert("LV.") + std::to_string(GameUserService::Instance().Lv()));
  RefreshGold();
  TestDebug();
}

// Decides between two layouts. The banner is wanted from level 5, when one is available and the
// player has not removed ads, and is then dropped if it is taller than the spare screen height.
// IsShowBanner tells the level which layout was taken.
void UILevel::LayoutBanner() {
  LevelController& level = LevelController::Instance();
  AdvertUtil& ads = AdvertUtil::Instance();
  GameUserService& user = GameUserService::Instance();
  bool banner = user.Lv() >= 5 && ads.CheckBanner() && !user.NoAd();
  float b = 0;
  if (banner) {
    const float pw = static_cast<float>(engine::UiScreen::PixelWidth());
    const float ph = static_cast<float>(engine::UiScreen::PixelHeight());
    // Spare height in design units, meaning how much taller the screen is than the design shape at
    // the same width. If the design were 1080 by 1920, a 1080 by 2400 screen would leave 480. A
    // screen wider than the design gives a negative room, and a zero width gives 0.
    const float room =
        pw > 0 ? GameUtil::DesignW * (ph / pw - GameUtil::DesignH / GameUtil::DesignW) : 0;
    b = ads.GetBannerHeight();
    banner = b <= room;
  }
  engine::RectTransform* bottom = BottomBg.Get();
  const float half = bottom ? bottom->sizeDelta.y / 2 : 0;
  if (banner) {
    if (engine::RectTransform* r = UIRect.Get()) r->SetOffsetMin({0, b + 30});
    // The panel's lower edge has just been raised, so the bar is shifted down by the banner height
    // relative to it. With a bar 200 high and a banner of 150, the edge goes up by 180 and the
    // bar's y becomes 100 - 150 = -50.
    if (bottom) bottom->anchoredPosition = {bottom->anchoredPosition.x, half - b};
    ads.ShowBanner();
    level.IsShowBanner = true;
  } else {
    if (bottom) bottom->anchoredPosition = {bottom->anchoredPosition.x, half};
    level.IsShowBanner = false;
  }
}

void UILevel::TestDebug() {
  // Text is written only to a label being shown; a hidden one keeps its old text.
  auto show = [](const engine::Handle<engine::Text>& t, bool on, const std::string& s) {
    if (!t) return;
    t->gameObject()->SetActive(on);
    if (on) t->SetText(s);
  };
  if (TestController::IsOpenLevelDebug) {
    RecordService& r = RecordService::Instance();
    TestController::TestDebugText =
        "主失败数:" + std::to_string(r.LevelFailOrExitNum()) + ",失败数:" +
        std::to_string(r.LevelFailNum()) + ",连续通关数:" + std::to_string(r.LevelWinContinue()) +
        ",通关数:" + std::to_string(r.LevelWinNum()) + ",初始等级:" +
        std::to_string(r.BeginGrade()) + ",难度等级:" + std::to_string(r.LevelGrade()) +
        ",难度关卡:" + std::to_string(r.LevelGradeLv()) + ",配置:" + r.LevelFailConfig();
    show(ShowDebugText, true, TestController::TestDebugText);
    show(ShowDebugText1, true, TestController::TestDebugText1);
    show(ShowDebugText2, true, TestController::TestDebugText2);
  } else {
    show(ShowDebugText, false, {});
    show(ShowDebugText1, false, {});
    // The third label has a switch of its own and can stay visible with the level debug off.
    show(ShowDebugText2, TestController::IsLevelDebugIcon, TestController::TestDebugText2);
  }
}

void UILevel::OnClickBuyGold() { UIMananger::Instance().ShowByName("UILevelShop"); }
void UILevel::OnClickAdGold() { UIMananger::Instance().ShowByName("UIAdGlod"); }
void UILevel::OnClickSet() {
  UIMananger::Instance().ShowByName("UILevelSet");
  TestDebug();
}

// The cases are tried in order and the first match ends the tap: tutorial step 170 undoes for
// free, then comes the one-time tutorial flag, then a prop from the bag, then coins.
void UILevel::OnClickUndo() {
  if (GameUserService::Instance().Lv() < 6) return;
  ActivityService& activity = ActivityService::Instance();
  LevelFinishController& tray = LevelFinishController::Instance();
  if (activity.GuideID() == 170) {
    activity.SetGuideID(-1);
    tray.undo({}, false);
    activity.SynCacheData();
    return;
  }
  if (!activity.IsGuideProps10003()) {
    // The first tap only retires the undo tutorial.
    activity.SetIsGuideProps10003(true);
    activity.SynCacheData();
    return;
  }
  auto noUndo = [] { ComUtil::Tips(LangController::Convert(kNoUndoTip), kTipSeconds); };
  if (BagService::Instance().GetPropsNum(kUndoProp) > 0) {
    // Checked before anything is spent, so a tap with no move to take back costs neither a prop
    // nor coins.
    if (tray.IsUndo()) {
      UseProp(kUndoProp);
      tray.undo({}, false);
    } else {
      noUndo();
    }
    return;
  }
  const std::optional<float> price = Price(kUndoProp);
  if (!price) return;
  // Having exactly the price is enough to buy. Too few coins lead to the shop even when there is
  // no move to undo.
  if (*price > GameUserService::Instance().Coin()) {
    GoShop(kUndoProp);
  } else if (tray.IsUndo()) {
    tray.undo({}, false);
    UseGoldProp(kUndoProp, static_cast<int>(*price));
  } else {
    noUndo();
  }
}

void UILevel::OnClickRookie() { HomeGiftController::Instance().OpenRookieGift({}); }

// Returns the price from the first row with this ID. Without a table or a matching row the result
// is empty, and the button handlers then do nothing, which keeps an unknown price from being taken
// as free.
std::optional<float> UILevel::Price(int propId) const {
  const auto& table = ShopController::Instance().propsCnfs;
  if (!table) return std::nullopt;
  for (const PropsCnf& row : *table)
    if (row.ID == propId) return row.Price;
  return std::nullopt;
}

// The hammer and the colour ball need at least three items from this query. With two or fewer the
// tap shows a tip and spends nothing.
bool UILevel::Clearable() {
  return LevelController::Instance().GetRandPropClear(1, nullptr).size() >= 3;
}

void UILevel::GoShop(int propId) { ShopController::Instance().OnClickPropsPurchase(propId); }

void UILevel::OnClickLoupe() {
  GameUserService& user = GameUserService::Instance();
  if (user.Lv() < 2) return;
  LevelController& level = LevelController::Instance();
  ActivityService& activity = ActivityService::Instance();
  auto nothing = [] { ComUtil::Tips(LangController::Convert(kNothingToClearTip), kTipSeconds); };
  // In the tutorial step the strike is free and skips the Clearable check. The callback starts the
  // delayed continuation as a coroutine on the panel, so it needs the panel to be alive.
  if (activity.GuideID() == 140) {
    engine::Handle<UILevel> self(this);
    level.OnClickProps10001([self] {
      UILevel* p = self.Get();
      if (!p) return;
      engine::StartCoroutine(p, HammerGuideRoutine());
    });
    return;
  }
  if (BagService::Instance().GetPropsNum(kHammerProp) > 0) {
    if (!Clearable()) return nothing();
    level.OnClickProps10001();
    UseProp(kHammerProp);
    return;
  }
  const std::optional<float> price = Price(kHammerProp);
  if (!price) return;
  // Coins are compared before the board is checked: a player who cannot pay goes to the shop even
  // with nothing to clear.
  if (*price <= user.Coin()) {
    if (!Clearable()) return nothing();
    engine::Handle<UILevel> self(this);
    // The whole-number cost is fixed at the tap and carried into the callback, where the coins are
    // taken; a table change in between does not alter it.
    const int cost = static_cast<int>(*price);
    level.OnClickProps10001([self, cost] {
      if (UILevel* p = self.Get()) p->UseGoldProp(kHammerProp, cost);
    });
    return;
  }
  GoShop(kHammerProp);
}

void UILevel::OnClickAlign() {
  GameUserService& user = GameUserService::Instance();
  if (user.Lv() < 3) return;
  LevelController& level = LevelController::Instance();
  ActivityService& activity = ActivityService::Instance();
  engine::Handle<UILevel> self(this);
  if (activity.GuideID() == 150) {
    // This callback uses only the services, not the panel, so the tutorial step is closed and
    // saved even if the panel has gone by then.
    level.OnClickProps10002([] {
      ActivityService::Instance().SetGuideID(-1);
      ActivityService::Instance().SynCacheData();
    });
    return;
  }
  // No Clearable check here, unlike the hammer and the colour ball. Both the prop and the coins
  // are taken in the callback, not at the tap.
  if (BagService::Instance().GetPropsNum(kShuffleProp) > 0) {
    level.OnClickProps10002([self] {
      if (UILevel* p = self.Get()) p->UseProp(kShuffleProp);
    });
    return;
  }
  const std::optional<float> price = Price(kShuffleProp);
  if (!price) return;
  if (*price <= user.Coin()) {
    const int cost = static_cast<int>(*price);
    level.OnClickProps10002([self, cost] {
      if (UILevel* p = self.Get()) p->UseGoldProp(kShuffleProp, cost);
    });
    return;
  }
  GoShop(kShuffleProp);
}

void UILevel::OnClickColorBall() {
  GameUserService& user = GameUserService::Instance();
  if (user.Lv() < 4) return;
  LevelController& level = LevelController::Instance();
  ActivityService& activity = ActivityService::Instance();
  auto nothing = [] { ComUtil::Tips(LangController::Convert(kNothingToClearTip), kTipSeconds); };
  if (activity.GuideID() == 160) {
    // The tutorial step is cleared before the ball acts and saved after it; neither a prop nor
    // coins are taken.
    activity.SetGuideID(-1);
    level.OnClickProps10004();
    activity.SynCacheData();
    return;
  }
  if (BagService::Instance().GetPropsNum(kColorBallProp) > 0) {
    if (!Clearable()) return nothing();
    UseProp(kColorBallProp);
    level.OnClickProps10004();
    return;
  }
  const std::optional<float> price = Price(kColorBallProp);
  if (!price) return;
  // The same order as for the hammer: the shop for too few coins first, the tip for an unsuitable
  // board second, and payment only past both.
  if (*price > user.Coin()) return GoShop(kColorBallProp);
  if (!Clearable()) return nothing();
  level.OnClickProps10004();
  UseGoldProp(kColorBallProp, static_cast<int>(*price));
}

void UILevel::UseProp(int propId) {
  // In development mode props are not used up, and the use is neither counted nor tracked.
  if (GlobalUtil::DEV_TEST) return;
  BagService& bag = BagService::Instance();
  AchiService& achi = AchiService::Instance();
  bag.AddPropsNum(propId, -1);
  // The counter is raised before it is read for the event, so the event includes this use: after
  // four earlier uses it reports 5. Uses paid in coins do not pass through here and are not
  // counted.
  achi.AddEveryTrackNum("user_event_prop_refresh", 1);
  TrackUtil::FireUpTrack("user_event_prop_refresh", achi.GetEveryTrackNum("user_event_prop_refresh"));
  bag.SynCacheData();
  achi.SynCacheData();
}

// Takes coins for a use that skips the bag. With a price of 99.5, the handlers turn away a player
// with 99 coins, while one with 100 pays 99.
void UILevel::UseGoldProp(int propId, int price) {
  // The price is compared as the table gives it and charged as its whole part.
  GameUserService& user = GameUserService::Instance();
  // Tested again because a charge made from a callback comes later than the handler's own check,
  // and the balance may have dropped; nothing is then taken, and the balance does not go below
  // zero.
  if (user.Coin() < price) return;
  user.AddCoin(-price, "购买道具消耗propsId:" + std::to_string(propId));
  user.SynCacheData();
}

void UILevel::OnExit(const Params& param) {
  UIEffectPanel::OnExit(param);
  // Called whether or not LayoutBanner showed a banner during this visit, since the exit does not
  // look at IsShowBanner.
  AdvertUtil::Instance().HideBanner();
}

}  // namespace brelm
