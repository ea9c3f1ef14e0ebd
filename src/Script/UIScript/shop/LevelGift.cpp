/*
 * Shows the current rookie pack as a card and sells it. OnEnable decides whether there is a card
 * and gives the enable animation the end value to match; a one-second loop then refreshes the
 * countdown. `config_` holds the pack drawn and `shown_` its index, which the loop and the get
 * button compare with the service's RookieIndex to notice that another pack has taken its place.
 */
#include "src/Script/UIScript/shop/LevelGift.h"

#include "engine/platform/log.h"
#include "src/Script/UIScript/level/UILevelEnableAnim.h"
#include "src/Script/UIScript/shop/OfferParts.h"
#include "src/Script/UIScript/shop/UIRookieGif.h"
#include "src/data/service/HomeGiftService.h"
#include "src/shop/HomeGiftController.h"
#include "src/ui/LangController.h"

namespace brelm {

void LevelGift::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "enableAnim"), enableAnim);
  ctx.BindRef(TemplateContext::Field(fields, "Card"), Card);
  ctx.BindRef(TemplateContext::Field(fields, "Tile"), Tile);
  ctx.BindRef(TemplateContext::Field(fields, "time"), time);
  ctx.BindRef(TemplateContext::Field(fields, "rebatenum"), rebatenum);
  ctx.BindRefs(TemplateContext::Field(fields, "topIcon"), topIcon);
  ctx.BindRefs(TemplateContext::Field(fields, "bottomIcon"), bottomIcon);
  ctx.BindRefs(TemplateContext::Field(fields, "topNum"), topNum);
  ctx.BindRefs(TemplateContext::Field(fields, "bottomNum"), bottomNum);
  ctx.BindRef(TemplateContext::Field(fields, "GetBtn"), GetBtn);
  ctx.Read(fields, "EndVal", EndVal);
  ctx.Read(fields, "DefaultEndVal", DefaultEndVal);
}

void LevelGift::Start() {
  engine::Handle<LevelGift> self(this);
  if (GetBtn)
    GetBtn->onClick.AddListener([self] {
      if (LevelGift* g = self.Get(); g && g->config_) g->OnClickGet();
    });
}

void LevelGift::OnEnable() {
  engine::Log::Info("====LevelGift==========");
  engine::StopAllCoroutines(this);
  HomeGiftController& home = HomeGiftController::Instance();
  if (!home.CheckRookie()) {
    Drop(false);
    return;
  }
  ResetDefault();
  engine::Handle<LevelGift> self(this);
  bool answered = false;
  home.GetRookieConfig([self, &answered](const std::vector<GiftPopClass>& rows) {
    LevelGift* g = self.Get();
    if (!g) return;
    const int index = HomeGiftService::Instance().RookieIndex();
    // The index must name a row: with three rows, 0 to 2 show a card, while -1 or 3 lead to
    // Drop(false).
    const bool shows = index >= 0 && index < static_cast<int>(rows.size());
    if (shows) {
      g->config_ = rows[index];
      g->shown_ = index;
      g->Init();
    }
    answered = true;
    g->Drop(shows);
  });
  // A table that does not come (broken, or still loading when the panel closes) leaves no card.
  if (!answered && !config_) Drop(false);
  engine::StartCoroutine(this, updTime());
}

// The animation plays with or without a card; only its end value differs, and that has to be set
// before PlayAnim.
void LevelGift::Drop(bool withCard) {
  offer::SetActive(Card.Get(), withCard);
  if (UILevelEnableAnim* anim = enableAnim.Get()) {
    anim->EndVal = withCard ? EndVal : DefaultEndVal;
    anim->PlayAnim();
  }
}

engine::Routine LevelGift::updTime() {
  while (true) {
    offer::SetLabel(time.Get(), HomeGiftController::Instance().GetRookieTime());
    // Redraws when the current pack has changed under an open card. Until `config_` is filled
    // there is no drawn pack to compare.
    if (config_ && HomeGiftService::Instance().RookieIndex() != shown_) Reflash();
    co_await engine::WaitForSeconds{1.0};
  }
}

void LevelGift::ResetDefault() {
  offer::SetLabel(time.Get(), "00:00");
  UIRookieGif::HideSlots(topIcon);
  UIRookieGif::HideSlots(bottomIcon);
}

void LevelGift::Init() {
  if (!config_) return;
  offer::SetLabel(Tile.Get(), LangController::Convert(config_->Name.value_or("")));
  offer::SetLabel(rebatenum.Get(), offer::DiscountText(*config_, "%\nOFF"));
  UIRookieGif::FillSlots(offer::Items(*config_), topIcon, topNum, bottomIcon, bottomNum);
}

// The slots are emptied first, then refilled from the row at the index read when the answer comes.
// If that index has no row, `config_` and `shown_` stay as they were.
void LevelGift::Reflash() {
  ResetDefault();
  engine::Handle<LevelGift> self(this);
  HomeGiftController::Instance().GetRookieConfig([self](const std::vector<GiftPopClass>& rows) {
    LevelGift* g = self.Get();
    const int index = HomeGiftService::Instance().RookieIndex();
    if (!g || index < 0 || index >= static_cast<int>(rows.size())) return;
    g->config_ = rows[index];
    g->shown_ = index;
    g->Init();
  });
}

void LevelGift::OnClickGet() {
  const int index = HomeGiftService::Instance().RookieIndex();
  // The loop looks only once a second, so the pack may have changed since; the tap then redraws
  // instead of buying something the player has not seen.
  if (index != shown_) {
    Reflash();
    return;
  }
  // Pack index 2 gives kFirstShopIndex + 2. The callbacks capture the result by value, so the
  // reward matches what was bought even if the current pack changes meanwhile. Only the final
  // redraw needs the card to exist still.
  const int shop = index + UIRookieGif::kFirstShopIndex;
  engine::Handle<LevelGift> self(this);
  offer::Purchase(shop, [shop, self] {
    HomeGiftController::Instance().SeendRookieRward(shop, 0, [self] {
      if (LevelGift* g = self.Get()) g->Reflash();
    });
  });
}

}  // namespace brelm
