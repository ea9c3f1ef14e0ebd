/*
 * Fills a three-column offer from a list of packs and turns each button into a purchase of its own
 * shop row. Take stores the list in configs_, which Init then lays out; the buttons do not depend
 * on it, as their row follows from their position in GetBtns.
 */
#include "src/Script/UIScript/shop/UISpecialOffer.h"

#include "src/Script/UIScript/shop/OfferParts.h"
#include "src/shop/HomeGiftController.h"

namespace brelm {

void UISpecialOffer::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  HomeOfferPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "rebatenum"), rebatenum);
  ctx.BindRefs(TemplateContext::Field(fields, "leftIcon"), leftIcon);
  ctx.BindRefs(TemplateContext::Field(fields, "centerIcon"), centerIcon);
  ctx.BindRefs(TemplateContext::Field(fields, "rightIcon"), rightIcon);
  ctx.BindRefs(TemplateContext::Field(fields, "leftNum"), leftNum);
  ctx.BindRefs(TemplateContext::Field(fields, "centerNum"), centerNum);
  ctx.BindRefs(TemplateContext::Field(fields, "rightNum"), rightNum);
  ctx.BindRefs(TemplateContext::Field(fields, "GetBtns"), GetBtns);
}

void UISpecialOffer::Start() {
  HomeOfferPanel::Start();
  // The index is captured by value, so each button keeps its own pack number.
  for (size_t i = 0; i < GetBtns.size(); ++i)
    BindGet(GetBtns[i].Get(), [this, i] { OnClickGet(static_cast<int>(i)); });
}

// Clears the old packs first, so a parameter that cannot be read leaves none of them; an empty
// list is refused as well.
bool UISpecialOffer::Take(const std::any& param) {
  configs_.clear();
  return offer::AsPacks(param, configs_) && !configs_.empty();
}

void UISpecialOffer::Init() {
  if (configs_.empty()) return;
  const std::vector<engine::Handle<engine::Image>>* icons[] = {&leftIcon, &centerIcon, &rightIcon};
  const std::vector<engine::Handle<engine::Text>>* nums[] = {&leftNum, &centerNum, &rightNum};
  // Packs beyond the third get no column, and fewer than three leave the remaining columns
  // untouched.
  for (size_t r = 0; r < 3 && r < configs_.size(); ++r) {
    const auto& items = offer::Items(configs_[r]);
    for (size_t i = 0; i < items.size(); ++i) {
      // The first slot of a column keeps the template's picture (the coin pile).
      if (i > 0 && i < icons[r]->size()) offer::SetIcon((*icons[r])[i].Get(), items[i].PropsId);
      // Icon and label lists are bounded separately, so either may be shorter than the pack's
      // contents.
      if (i < nums[r]->size()) offer::SetLabel((*nums[r])[i].Get(), offer::ItemLabel(items[i]));
    }
  }
  // The discount comes from the last pack in the list.
  offer::SetLabel(rebatenum.Get(), offer::DiscountText(configs_.back(), "%\nOFF"));
  offer::SetLabel(time.Get(), Countdown());
}

std::string UISpecialOffer::Countdown() {
  return HomeGiftController::Instance().GetSpecialTime();
}

void UISpecialOffer::OnClickGet(int pack) {
  // Packs follow one another in the shop table from row 29: the centre pack is 29 + 1 = 30 and all
  // three together 29 + 3 = 32.
  const int index = kFirstShopIndex + pack;
  offer::Purchase(index,
                  [index] { HomeGiftController::Instance().SeendSpecialOfferRward(index, 0); });
}

}  // namespace brelm
