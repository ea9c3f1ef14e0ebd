/*
 * Shows a single pack and sells it through one button. Take keeps the pack in config_, and Init
 * copies its title, discount and contents into the template's widgets.
 */
#include "src/Script/UIScript/shop/UIWeekGift.h"

#include "src/Script/UIScript/shop/OfferParts.h"
#include "src/shop/HomeGiftController.h"
#include "src/ui/LangController.h"

namespace brelm {

void UIWeekGift::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  HomeOfferPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "Tile"), Tile);
  ctx.BindRef(TemplateContext::Field(fields, "rebatenum"), rebatenum);
  ctx.BindRefs(TemplateContext::Field(fields, "propIcons"), propIcons);
  ctx.BindRefs(TemplateContext::Field(fields, "propNums"), propNums);
  ctx.BindRef(TemplateContext::Field(fields, "GetBtn"), GetBtn);
}

void UIWeekGift::Start() {
  HomeOfferPanel::Start();
  BindGet(GetBtn.Get(), [this] { OnClickGet(); });
}

// Reads into a local row and resets config_ first, so a parameter that is not a pack leaves
// config_ empty rather than holding the previous one.
bool UIWeekGift::Take(const std::any& param) {
  GiftPopClass row;
  config_.reset();
  if (!offer::AsPack(param, row)) return false;
  config_ = row;
  return true;
}

void UIWeekGift::Init() {
  // Without a pack the template's own texts and pictures stay as they are.
  if (!config_) return;
  offer::SetLabel(Tile.Get(), LangController::Convert(config_->Name.value_or("")));
  offer::SetLabel(rebatenum.Get(), offer::DiscountText(*config_, "%\nOFF"));
  const auto& items = offer::Items(*config_);
  // Items without a matching slot are left out: six items over four labels show the first four.
  for (size_t i = 0; i < items.size(); ++i) {
    // The first slot keeps the template's picture (the coin pile).
    if (i >= 1 && i < propIcons.size()) offer::SetIcon(propIcons[i].Get(), items[i].PropsId);
    if (i < propNums.size()) offer::SetLabel(propNums[i].Get(), offer::ItemLabel(items[i]));
  }
}

std::string UIWeekGift::Countdown() {
  return HomeGiftController::Instance().GetWeekTime();
}

void UIWeekGift::OnClickGet() {
  // The purchase always concerns the fixed row kShopIndex, whatever pack is on display.
  offer::Purchase(kShopIndex, [] { HomeGiftController::Instance().SeendWeekRward(0); });
}

}  // namespace brelm
