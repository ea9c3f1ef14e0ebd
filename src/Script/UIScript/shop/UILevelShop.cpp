/*
 * Lists shop rows inside a level and passes their buttons on to ShopController. OnEnter stores the
 * opener's continuation and starts InitGrid, once the table is there; InitGrid picks the rows and
 * AddItem makes one item for each. The "more" item restarts InitGrid with the full list. Closing
 * hides the panel, runs the continuation and may bring up an ad pop-up, while OnExit stops the
 * building and empties the grid.
 */
#include "src/Script/UIScript/shop/UILevelShop.h"

#include <functional>

#include "engine/platform/log.h"
#include "src/Script/UIScript/shop/UIShop.h"
#include "src/app/ComUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GameUtil.h"
#include "src/app/TrackUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/level/LevelController.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/ShopController.h"
#include "src/shop/ShopItemAnim.h"
#include "src/ui/LangController.h"
#include "src/ui/MotionTypes.h"
#include "src/ui/UIWait.h"

namespace brelm {

void UILevelShop::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "scrollRect"), scrollRect);
  ctx.BindRef(TemplateContext::Field(fields, "GiftItem"), GiftItem);
  ctx.BindRef(TemplateContext::Field(fields, "GoldItem"), GoldItem);
  ctx.BindRef(TemplateContext::Field(fields, "MoreItem"), MoreItem);
  ctx.BindRef(TemplateContext::Field(fields, "PropsItem"), PropsItem);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.BindRef(TemplateContext::Field(fields, "ADBtnObj"), ADBtnObj);
  ctx.Read(fields, "ADGoldIndex", ADGoldIndex);
  ReadEaseField(fields, "EaseIndex", ctx, EaseIndex);
}

void UILevelShop::Start() {
  engine::Handle<UILevelShop> self(this);
  if (CloseBtn)
    CloseBtn->onClick.AddListener([self] {
      if (self) self->OnClickClose();
    });
  if (ADBtnObj)
    if (auto* btn = ADBtnObj->GetComponent<engine::Button>())
      btn->onClick.AddListener([self] {
        // ADGoldIndex is read at the tap, not when the listener is added.
        if (self) self->OnClickADGoldItem(self->ADGoldIndex);
      });
}

float UILevelShop::BannerLift(float banner, float screenW, float screenH) {
  // Room is the screen height in design units, at design width, beyond the design height. For a
  // 1080 by 1920 design, a 1080 by 2400 screen leaves 480, so a banner of 150 lifts by 150; a 1080
  // by 1920 screen leaves 0 and gives no lift. A banner that exactly equals the room gives 0 too.
  const float room = static_cast<float>(GameUtil::DesignW) *
                     (screenH / screenW - static_cast<float>(GameUtil::DesignH) /
                                              static_cast<float>(GameUtil::DesignW));
  return banner < room ? banner : 0.0f;
}

void UILevelShop::OnEnter(const Params& param) {
  TakeParts();
  if (UIGroup) UIGroup->alpha = 1;
  ShopController& shop = ShopController::Instance();
  // Cleared first, so that an opener without a continuation does not inherit the one from an
  // earlier opening.
  shop.CallBack = nullptr;
  if (!param.empty())
    if (auto* call = std::any_cast<std::function<void()>>(&param[0])) shop.CallBack = *call;
  engine::StopAllCoroutines(this);
  if (shop.shopCnfs) {
    engine::StartCoroutine(this, InitGrid(false));
  } else {
    // The shop page normally loads the table first; opened before it (a level started from a
    // deep link, a developer jump), the panel loads it itself rather than list nothing.
    engine::Handle<UILevelShop> self(this);
    shop.GetShopCnf([self] {
      // The load may finish after the panel has closed or gone, and the grid must not be built
      // then.
      if (self && self->gameObject()->activeInHierarchy())
        engine::StartCoroutine(self.Get(), self->InitGrid(false));
    });
  }
  if (LevelController::Instance().IsShowBanner && UIRect) {
    const float lift =
        BannerLift(AdvertUtil::Instance().GetBannerHeight(), static_cast<float>(GameUtil::ScreenWidth()),
                   static_cast<float>(GameUtil::ScreenHeight()));
    if (lift > 0) UIRect->SetOffsetMin({0, lift});
  }
  if (ADBtnObj) AdvertUtil::Instance().IsShowAD(ADBtnObj.Get());
}

void UILevelShop::OnClickMore() {
  engine::Log::Info("点击到更多");
  // Stops a short list still being built, so that two builds do not both add items to the grid.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, InitGrid(true));
}

engine::Routine UILevelShop::InitGrid(bool full) {
  // Stays false until the last item is added, so GridBuilt does not report a half-filled list.
  grid_built_ = false;
  full_ = full;
  rows_.clear();
  GameObjectSp::DestroyChild(Grid.Get());
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
  co_await engine::WaitFixedStep{};
  // Looked up after the wait, so the list reflects the table as it is when the items are made.
  const auto& table = ShopController::Instance().shopCnfs;
  const int size = table ? static_cast<int>(table->size()) : 0;
  if (full) {
    const bool row0Granted = AchiService::Instance().GetBuyIndex(0);
    // Once pack 0 is recorded as bought, the full list starts at row 1: a table of 8 rows lists 1
    // to 7.
    for (int r = row0Granted ? 1 : 0; r < size; ++r) rows_.push_back(r);
  } else {
    for (int r : kDefaultRows)
      if (r < size) rows_.push_back(r);
    rows_.push_back(kMoreRow);
  }
  for (size_t p = 0; p < rows_.size(); ++p) AddItem(rows_[p], static_cast<int>(p));
  grid_built_ = true;
}

engine::GameObject* UILevelShop::AddItem(int row, int position) {
  if (!Grid) return nullptr;
  const auto& table = *ShopController::Instance().shopCnfs;
  // A null cnf stands for the "more" item from here on and selects its template, name and
  // listener.
  const ShopCnf* cnf = row == kMoreRow ? nullptr : &table[row];
  const bool pack = cnf && UIShop::IsPack(*cnf);
  engine::GameObject* tmpl = !cnf ? MoreItem.Get() : pack ? GiftItem.Get() : GoldItem.Get();
  if (!tmpl) return nullptr;
  engine::GameObject* item = engine::Instantiate(tmpl, Grid.Get());
  // The name carries the table row, not the list position: the first item of the short list is row
  // 5.
  item->SetName(!cnf ? std::string("MoreItem")
                     : (pack ? "GiftItem" : "GoldItem") + std::to_string(row));
  item->SetActive(true);
  item->transform()->localScale = {1, 1, 1};
  engine::Handle<UILevelShop> self(this);
  if (!cnf) {
    if (item->childCount())
      if (auto* btn = item->GetChild(0)->GetComponent<engine::Button>())
        btn->onClick.AddListener([self] {
          if (self) self->OnClickMore();
        });
  } else if (pack) {
    LangController::SetUILang(item);
    UIShop::FillGiftItem(item, *cnf, PropsItem.Get());
    if (auto* buy = GameObjectSp::Find<engine::Button>(item, "BuyBtn"))
      buy->onClick.AddListener([row] {
        AchiService& achi = AchiService::Instance();
        // Recorded before the grant: the reward pop-up may close this panel at once.
        if (row == 0 && !achi.GetBuyIndex(0)) {
          achi.AddBuyIndexRecord(0);
          achi.SynCacheData();
        }
        ShopController::Instance().OnClickLevelGiftItem(row);
      });
  } else {
    UIShop::FillGoldItem(item, *cnf);
    if (auto* buy = GameObjectSp::Find<engine::Button>(item, "BuyBtn"))
      buy->onClick.AddListener([row] { ShopController::Instance().OnClickGoldItem(row); });
  }
  if (item->childCount())
    if (auto* anim = item->GetChild(0)->GetComponent<ShopItemAnim>())
      anim->PlayAnimItem1(EaseIndex, position);
  return item;
}

void UILevelShop::OnClickADGoldItem(int index) {
  ShopController::Instance().OnClickADGoldItem(index, AdvertUtil::kDescLevelShopCoin, true);
}

void UILevelShop::OnClickClose() {
  // The panel is hidden before the continuation runs, and the ad conditions are tested last, so
  // they see whatever the continuation changed.
  UIMananger::Instance().Hide<UILevelShop>();
  if (auto call = ShopController::Instance().TakeCallBack()) call();
  if (LevelController::Instance().IsShowAdGlod && AdvertUtil::Instance().CheckVideo())
    UIMananger::Instance().ShowByName("UIAdGlod");
}

void UILevelShop::OnExit(const Params& param) {
  (void)param;
  // Must come before the grid is emptied for good: a build waiting at its fixed step would
  // otherwise add items to the closed panel.
  engine::StopAllCoroutines(this);
  GameObjectSp::DestroyChild(Grid.Get());
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
  gameObject()->SetActive(false);
}

}  // namespace brelm
