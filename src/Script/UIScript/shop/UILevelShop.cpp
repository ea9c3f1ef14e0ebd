#include "src/Script/UIScript/shop/UILevelShop.h"

#include <cstdio>
#include <functional>

#include "engine/platform/log.h"
#include "engine/ui/text.h"
#include "src/app/GameObjectSp.h"
#include "src/app/UIMananger.h"
#include "src/level/LevelController.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/ShopController.h"
#include "src/shop/ShopItemAnim.h"
#include "src/ui/LangController.h"
#include "src/ui/MotionTypes.h"
#include "src/ui/ShadowedText.h"

namespace brelm {

namespace {

// 75000 as "75,000": the whole amount reads better on a price list than "74.9k".
std::string Grouped(int n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

}  // namespace

void UILevelShop::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "GoldItem"), GoldItem);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ReadEaseField(fields, "EaseIndex", ctx, EaseIndex);
}

void UILevelShop::Start() {
  engine::Handle<UILevelShop> self(this);
  if (CloseBtn)
    CloseBtn->onClick.AddListener([self] {
      if (self) self->OnClickClose();
    });
}

void UILevelShop::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  ShopController& shop = ShopController::Instance();
  shop.CallBack = nullptr;
  if (!param.empty())
    if (auto* call = std::any_cast<std::function<void()>>(&param[0])) shop.CallBack = *call;
  engine::StopAllCoroutines(this);
  engine::Handle<UILevelShop> self(this);
  shop.GetShopCnf([self] {
    if (self && self->gameObject()->activeInHierarchy())
      engine::StartCoroutine(self.Get(), self->InitGrid());
  });
}

engine::Routine UILevelShop::InitGrid() {
  grid_built_ = false;
  rows_.clear();
  GameObjectSp::DestroyChild(Grid.Get());
  co_await engine::WaitFixedStep{};
  const auto& table = ShopController::Instance().shopCnfs;
  if (table) {
    for (int r = 0; r < static_cast<int>(table->size()); ++r) {
      const auto& contents = (*table)[r].PropsClass;
      if (contents && contents->size() == 1) rows_.push_back(r);
    }
  }
  for (size_t p = 0; p < rows_.size(); ++p) AddGoldItem(rows_[p], static_cast<int>(p));
  grid_built_ = true;
}

void UILevelShop::AddGoldItem(int row, int position) {
  if (!Grid || !GoldItem) return;
  const ShopCnf& cnf = (*ShopController::Instance().shopCnfs)[row];
  engine::GameObject* item = engine::Instantiate(GoldItem.Get(), Grid.Get());
  item->SetName("GoldItem" + std::to_string(row));
  item->SetActive(true);
  item->transform()->localScale = {1, 1, 1};
  if (auto* name = GameObjectSp::Find<engine::Text>(item, "Name"))
    name->SetText(LangController::Convert(cnf.Name ? *cnf.Name : std::string()));
  if (auto* num = GameObjectSp::Find<engine::Text>(item, "Num"))
    num->SetText(Grouped(cnf.PropsClass->front().PropsNum));
  if (auto* price = GameObjectSp::Find<engine::Text>(item, "Price")) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "$%.2f", static_cast<double>(cnf.NewPrice));
    SetShadowedText(price, buf);
  }
  if (auto* buy = GameObjectSp::Find<engine::Button>(item, "BuyBtn"))
    buy->onClick.AddListener([row] { ShopController::Instance().OnClickGoldItem(row); });
  if (item->childCount())
    if (auto* anim = item->GetChild(0)->GetComponent<ShopItemAnim>())
      anim->PlayAnimItem1(EaseIndex, position);
}

void UILevelShop::OnClickClose() {
  UIMananger::Instance().Hide<UILevelShop>();
  ShopController& shop = ShopController::Instance();
  if (shop.CallBack) shop.CallBack();
  if (LevelController::Instance().IsShowAdGlod && AdvertUtil::Instance().CheckVideo())
    UIMananger::Instance().ShowByName("UIAdGlod");
}

void UILevelShop::OnExit(const Params& param) {
  (void)param;
  engine::StopAllCoroutines(this);
  GameObjectSp::DestroyChild(Grid.Get());
  gameObject()->SetActive(false);
}

}  // namespace brelm
