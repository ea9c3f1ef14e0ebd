/*
 * Fills and drives a gift pop-up that sells one pack. On entry a number from the caller picks
 * which of two button groups is visible; both get buttons run the same purchase, whose callback
 * grants the pack. Labels and icons come from row 0 of the controller's NoAdGiftData, so that data
 * must hold a row before InitRenderer runs.
 */
#include "src/Script/UIScript/shop/UINoAdsGift.h"

#include <cstdint>

#include "src/Script/UIScript/shop/OfferParts.h"
#include "src/shop/GiftPopController.h"

namespace brelm {

void UINoAdsGift::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  GiftPopPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "gold"), gold);
  ctx.BindRef(TemplateContext::Field(fields, "num1"), num1);
  ctx.BindRef(TemplateContext::Field(fields, "num2"), num2);
  ctx.BindRef(TemplateContext::Field(fields, "icon1"), icon1);
  ctx.BindRef(TemplateContext::Field(fields, "icon2"), icon2);
  ctx.BindRef(TemplateContext::Field(fields, "buyBtn"), buyBtn);
  ctx.BindRef(TemplateContext::Field(fields, "BuyAllBtns"), BuyAllBtns);
  ctx.BindRef(TemplateContext::Field(fields, "GetBtn"), GetBtn);
  ctx.BindRef(TemplateContext::Field(fields, "GetAllBtn"), GetAllBtn);
}

void UINoAdsGift::Start() {
  GiftPopPanel::Start();
  BindGet(GetBtn.Get(), &UINoAdsGift::OnClickGet);
  BindGet(GetAllBtn.Get(), &UINoAdsGift::OnClickGet);
}

void UINoAdsGift::OnEnter(const Params& param) {
  GiftPopPanel::OnEnter(param);
  int from = 0;
  // std::any_cast needs the exact type, so int and int64_t are both tried. With no parameter, or
  // one of another type, from stays 0 and the single buyBtn shows.
  if (!param.empty()) {
    if (auto* v = std::any_cast<int>(&param[0]))
      from = *v;
    else if (auto* l = std::any_cast<int64_t>(&param[0]))
      from = static_cast<int>(*l);
  }
  const bool afterAd = from > 0;
  offer::SetActive(BuyAllBtns.Get(), afterAd);
  offer::SetActive(buyBtn.Get(), !afterAd);
}

void UINoAdsGift::InitRenderer() {
  const auto& items = offer::Items(GiftPopController::Instance().NoAdGiftData->at(0));
  // The first item gets a count but no icon. A pack of two fills gold and the first slot and
  // leaves num2 and icon2 as they were.
  if (!items.empty()) offer::SetLabel(gold.Get(), std::to_string(items[0].PropsNum));
  if (items.size() >= 2) {
    offer::SetLabel(num1.Get(), std::to_string(items[1].PropsNum));
    offer::SetIcon(icon1.Get(), items[1].PropsId);
  }
  if (items.size() >= 3) {
    offer::SetLabel(num2.Get(), std::to_string(items[2].PropsNum));
    offer::SetIcon(icon2.Get(), items[2].PropsId);
  }
}

void UINoAdsGift::OnClickGet() {
  offer::Purchase(GiftPopController::kNoAdBuyIndex,
                  [] { GiftPopController::Instance().GetAdGiftAward(0); });
}

}  // namespace brelm
