/*
 * Shows two packs chosen by the controller and grants the one whose button is tapped.
 * KingGiftIndex holds a table row for each side, 0 for left and 1 for right, and both drawing and
 * buying look the pack up through it. The left and right methods only pass their side and widgets
 * to the shared Fill and Get.
 */
#include "src/Script/UIScript/shop/UIKingGiftPop.h"

#include "engine/platform/log.h"
#include "src/Script/UIScript/shop/OfferParts.h"
#include "src/app/GameObjectSp.h"
#include "src/shop/GiftPopController.h"

namespace brelm {

void UIKingGiftPop::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  GiftPopPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "GoldNumText"), GoldNumText);
  ctx.BindRef(TemplateContext::Field(fields, "EnergyNumText"), EnergyNumText);
  ctx.BindRefs(TemplateContext::Field(fields, "HGridItem"), HGridItem);
  ctx.BindRefs(TemplateContext::Field(fields, "GridItem"), GridItem);
  ctx.BindRef(TemplateContext::Field(fields, "GetBtn"), GetBtn);
  ctx.BindRef(TemplateContext::Field(fields, "GoldNumText2"), GoldNumText2);
  ctx.BindRef(TemplateContext::Field(fields, "EnergyNumText2"), EnergyNumText2);
  ctx.BindRefs(TemplateContext::Field(fields, "HGridItem2"), HGridItem2);
  ctx.BindRefs(TemplateContext::Field(fields, "GridItem2"), GridItem2);
  ctx.BindRef(TemplateContext::Field(fields, "GetBtn2"), GetBtn2);
}

void UIKingGiftPop::Start() {
  GiftPopPanel::Start();
  BindGet(GetBtn.Get(), &UIKingGiftPop::OnClickGetLeft);
  BindGet(GetBtn2.Get(), &UIKingGiftPop::OnClickGetRight);
}

void UIKingGiftPop::InitRenderer() {
  InitRenderer1();
  InitRenderer2();
}

void UIKingGiftPop::InitRenderer1() {
  Fill(0, GoldNumText.Get(), EnergyNumText.Get(), HGridItem, GridItem);
}

void UIKingGiftPop::InitRenderer2() {
  Fill(1, GoldNumText2.Get(), EnergyNumText2.Get(), HGridItem2, GridItem2);
}

void UIKingGiftPop::Fill(int side, engine::Text* gold, engine::Text* energy,
                         const std::vector<engine::Handle<engine::GameObject>>& rows,
                         const std::vector<engine::Handle<engine::GameObject>>& grid) {
  GiftPopController& gift = GiftPopController::Instance();
  // Side 1 needs at least two chosen packs; with one, the left side still fills and the right
  // keeps its template content.
  if (static_cast<int>(gift.KingGiftIndex.size()) <= side) {
    engine::Log::Error("UIKingGiftPop: no king pack chosen for this side; left as it is");
    return;
  }
  const auto& items = offer::Items(gift.KingGiftData->at(gift.KingGiftIndex[side]));
  // The order of a pack's items matters: the first is the coins, the second the unlimited energy,
  // the rest go to the slots.
  if (!items.empty()) offer::SetLabel(gold, GameObjectSp::ConversionUnit(items[0].PropsNum));
  // A stored 3600 reads "60min"; a pack with fewer than two items leaves this label unchanged.
  if (items.size() > 1) offer::SetLabel(energy, std::to_string(items[1].PropsNum / 60) + "min");
  // Slots start at item 2, so a pack of 5 items fills three slots and shows both rows, while one
  // of 4 fills two and hides the second row.
  offer::FillSlots(rows, grid, items, 2);
}

void UIKingGiftPop::Get(int side) {
  GiftPopController& gift = GiftPopController::Instance();
  if (static_cast<int>(gift.KingGiftIndex.size()) <= side) return;
  // The row is copied before the purchase, so the record and the grant name the same pack even if
  // KingGiftIndex changes in between.
  const int row = gift.KingGiftIndex[side];
  offer::Purchase(gift.KingBuyIndex + row, [&gift, row] { gift.GetKingGiftAward(row); });
}

void UIKingGiftPop::OnClickGetLeft() {
  Get(0);
}
void UIKingGiftPop::OnClickGetRight() {
  Get(1);
}

}  // namespace brelm
