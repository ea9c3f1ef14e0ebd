/*
 * Fills a gift pop-up from the controller's tables and keeps its get buttons dead until that has
 * happened. An opening goes from mask up to table request, InitRenderer and `filled_`; a failed
 * request ends in OnClickClose, just like the player's own tap. OnePackGiftPop adds the drawing of
 * a single pack and leaves the row and the grant to its subclasses.
 */
#include "src/Script/UIScript/shop/GiftPopPanel.h"

#include "src/Script/UIScript/shop/OfferParts.h"
#include "src/app/GameObjectSp.h"
#include "src/app/UIMananger.h"
#include "src/shop/GiftPopController.h"

namespace brelm {

void GiftPopPanel::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

void GiftPopPanel::Start() {
  engine::Handle<GiftPopPanel> self(this);
  if (CloseBtn)
    CloseBtn->onClick.AddListener([self] {
      // Closing works before the tables arrive: the player is never held by an empty pop-up.
      if (GiftPopPanel* p = self.Get(); p && !(p->UpMaskBtn && p->UpMaskBtn->activeSelf()))
        p->OnClickClose();
    });
}

void GiftPopPanel::BindGet(engine::Button* btn, void (GiftPopPanel::*press)()) {
  if (!btn) return;
  engine::Handle<GiftPopPanel> self(this);
  btn->onClick.AddListener([self, press] {
    if (GiftPopPanel* p = self.Get(); p && !p->Blocked()) (p->*press)();
  });
}

void GiftPopPanel::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  RemoveBtnEvent();
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, offer::HideMaskSoon(UpMaskBtn));
  InitUI();
}

void GiftPopPanel::InitUI() {
  // Cleared before the request, so an answer given inside GetData is not undone and the last
  // opening's fill does not keep the get buttons live.
  filled_ = false;
  engine::Handle<GiftPopPanel> self(this);
  GiftPopController::Instance().GetData(
      [self] {
        GiftPopPanel* p = self.Get();
        // An answer that finds the panel inactive is dropped. The same test in the failure
        // callback keeps a late failure from running Closed for a panel already shut.
        if (!p || !p->gameObject()->activeInHierarchy()) return;
        p->InitRenderer();
        p->filled_ = true;
      },
      [self] {
        GiftPopPanel* p = self.Get();
        if (p && p->gameObject()->activeInHierarchy()) p->OnClickClose();
      });
}

// OnExit does not call Closed, so a hide that comes from elsewhere does not report a refusal; only
// this path does.
void GiftPopPanel::OnClickClose() {
  UIMananger::Instance().HideByName(TypeName());
  Closed();
}

void GiftPopPanel::Closed() {
  GiftPopController::Instance().ExeAwardCall(false);
}

void GiftPopPanel::OnExit(const Params& param) {
  RemoveBtnEvent();
  UIEffectPanel::OnExit(param);
}

void GiftPopPanel::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void GiftPopPanel::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

void OnePackGiftPop::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  GiftPopPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "DiscountText"), DiscountText);
  ctx.BindRef(TemplateContext::Field(fields, "NumText"), NumText);
  ctx.BindRefs(TemplateContext::Field(fields, "HGridItem"), HGridItem);
  ctx.BindRefs(TemplateContext::Field(fields, "GridItem"), GridItem);
  ctx.BindRef(TemplateContext::Field(fields, "GetBtn"), GetBtn);
}

void OnePackGiftPop::Start() {
  GiftPopPanel::Start();
  // OnClickGet is virtual, so the pointer reaches the subclass's own grant.
  BindGet(GetBtn.Get(), &OnePackGiftPop::OnClickGet);
}

std::string OnePackGiftPop::FirstLabel(const PropsClass& item) const {
  return GameObjectSp::ConversionUnit(item.PropsNum);
}

void OnePackGiftPop::InitRenderer() {
  const GiftPopClass& row = Row();
  const auto& items = offer::Items(row);
  offer::SetLabel(DiscountText.Get(), offer::DiscountText(row, "%\nOFF"));
  // The first item is the large one, hence the 1 passed to FillSlots: of three items, the second
  // and third go to the slots. With no items the large text stays as it was.
  if (!items.empty()) offer::SetLabel(NumText.Get(), FirstLabel(items[0]));
  offer::FillSlots(HGridItem, GridItem, items, 1);
}

}  // namespace brelm
