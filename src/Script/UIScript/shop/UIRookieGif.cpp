/*
 * Shows one pack out of a rotation and sells it. Take stores the pack and the rotation index it
 * belongs to, Init draws them, and Ticked checks whether the index has moved, in which case Refill
 * fetches the rows and redraws. config_ and shown_ must change together, since a click compares
 * shown_ with the current index before it sells.
 */
#include "src/Script/UIScript/shop/UIRookieGif.h"

#include "src/Script/UIScript/shop/OfferParts.h"
#include "src/app/GameObjectSp.h"
#include "src/data/service/HomeGiftService.h"
#include "src/shop/HomeGiftController.h"
#include "src/ui/LangController.h"

namespace brelm {

void UIRookieGif::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  HomeOfferPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "bg"), bg);
  ctx.BindRef(TemplateContext::Field(fields, "Tile"), Tile);
  ctx.BindRef(TemplateContext::Field(fields, "discountNum"), discountNum);
  ctx.BindRef(TemplateContext::Field(fields, "rebatenum"), rebatenum);
  ctx.BindRefs(TemplateContext::Field(fields, "leftIcon"), leftIcon);
  ctx.BindRefs(TemplateContext::Field(fields, "rightIcon"), rightIcon);
  ctx.BindRefs(TemplateContext::Field(fields, "leftNum"), leftNum);
  ctx.BindRefs(TemplateContext::Field(fields, "rightNum"), rightNum);
  ctx.BindRef(TemplateContext::Field(fields, "GetBtn"), GetBtn);
}

void UIRookieGif::Start() {
  HomeOfferPanel::Start();
  BindGet(GetBtn.Get(), [this] { OnClickGet(); });
}

// An index of 0 or below falls back to frame 1, so 0 and 1 share a picture and 2 gives frame 2.
std::string UIRookieGif::FramePath(int rookieIndex) {
  return "Assets/UITexture/Gift/rooKie/ui_gift_xslb_frame" +
         std::to_string(rookieIndex <= 0 ? 1 : rookieIndex) + ".png";
}

void UIRookieGif::HideSlots(const std::vector<engine::Handle<engine::Image>>& icons) {
  for (const auto& icon : icons)
    if (icon) offer::SetActive(icon->gameObject(), false);
}

void UIRookieGif::ResetDefault() {
  HomeOfferPanel::ResetDefault();
  HideSlots(leftIcon);
  HideSlots(rightIcon);
}

void UIRookieGif::FillSlots(const std::vector<PropsClass>& items,
                            const std::vector<engine::Handle<engine::Image>>& largeIcons,
                            const std::vector<engine::Handle<engine::Text>>& largeNums,
                            const std::vector<engine::Handle<engine::Image>>& smallIcons,
                            const std::vector<engine::Handle<engine::Text>>& smallNums) {
  const size_t n = items.size();
  // More than five items get two large slots, otherwise one. With six, items 0 and 1 are large and
  // 2 to 5 go to small slots 0 to 3; with five, items 1 to 4 take those small slots.
  const size_t large = n > 5 ? 2 : 1;
  for (size_t i = 0; i < n; ++i) {
    const bool isLarge = i < large;
    const size_t j = isLarge ? i : i - large;
    const auto& icons = isLarge ? largeIcons : smallIcons;
    const auto& nums = isLarge ? largeNums : smallNums;
    if (j < nums.size()) offer::SetLabel(nums[j].Get(), offer::ItemLabel(items[i]));
    // Labels and icons are bounded separately, so an item without an icon slot can still show its
    // count.
    if (j >= icons.size() || !icons[j]) continue;
    // The first large slot keeps the template's picture (the coin pile).
    if (i != 0) offer::SetIcon(icons[j].Get(), items[i].PropsId);
    offer::SetActive(icons[j]->gameObject(), true);
  }
}

bool UIRookieGif::Take(const std::any& param) {
  GiftPopClass row;
  // Cleared before the parameter is read, so a rejected one leaves no old pack for Init to draw.
  config_.reset();
  if (!offer::AsPack(param, row)) return false;
  config_ = row;
  shown_ = HomeGiftService::Instance().RookieIndex();
  return true;
}

void UIRookieGif::Init() {
  if (!config_) return;
  offer::SetLabel(Tile.Get(), LangController::Convert(config_->Name.value_or("")));
  offer::SetLabel(rebatenum.Get(), offer::DiscountText(*config_, "% OFF"));
  offer::SetLabel(discountNum.Get(), offer::DiscountText(*config_, "%\nOFF"));
  FillSlots(offer::Items(*config_), leftIcon, leftNum, rightIcon, rightNum);
  if (bg) GameObjectSp::SetSprite(bg.Get(), FramePath(shown_));
}

std::string UIRookieGif::Countdown() {
  return HomeGiftController::Instance().GetRookieTime();
}

void UIRookieGif::Ticked() {
  Refill();
}

void UIRookieGif::Refill() {
  const int index = HomeGiftService::Instance().RookieIndex();
  // Ticked calls this again and again; while the index stands still it ends here without fetching
  // the rows.
  if (index == shown_) return;
  engine::Handle<UIRookieGif> self(this);
  HomeGiftController::Instance().GetRookieConfig(
      [self, index](const std::vector<GiftPopClass>& rows) {
        UIRookieGif* p = self.Get();
        // The panel may be gone when the rows arrive, and the index has to lie within them;
        // otherwise the shown pack stays.
        if (!p || index < 0 || index >= static_cast<int>(rows.size())) return;
        p->config_ = rows[index];
        p->shown_ = index;
        // FillSlots switches slots on but not off, so a new pack with fewer items would leave old
        // icons showing.
        HideSlots(p->leftIcon);
        HideSlots(p->rightIcon);
        p->Init();
      });
}

void UIRookieGif::OnClickGet() {
  const int index = HomeGiftService::Instance().RookieIndex();
  // Another countdown moved the rotation on since the last tick: show the new pack first.
  if (index != shown_) {
    Refill();
    return;
  }
  // shop is captured by value, so the grant matches the pack that was bought even if the rotation
  // moves on during the purchase.
  const int shop = index + kFirstShopIndex;
  offer::Purchase(shop, [shop] { HomeGiftController::Instance().SeendRookieRward(shop, 0); });
}

}  // namespace brelm
