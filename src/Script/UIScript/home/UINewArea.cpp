/*
 * Shows the area that follows the player's current one and offers to move on to it. OnEnter takes
 * one number from AreaService and derives the name, the number text and the map from it. The
 * buttons wired in Start either hide the panel and call LockAreaController, or only hide it.
 */
#include "src/Script/UIScript/home/UINewArea.h"

#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AreaService.h"
#include "src/home/estate/AreaCnfController.h"
#include "src/home/estate/LockAreaController.h"
#include "src/ui/LangController.h"

namespace brelm {

void UINewArea::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "MapImg"), MapImg);
  ctx.BindRef(TemplateContext::Field(fields, "AreaName"), AreaName);
  ctx.BindRef(TemplateContext::Field(fields, "AreaNum"), AreaNum);
  ctx.BindRef(TemplateContext::Field(fields, "UnlockBtn"), UnlockBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

void UINewArea::Start() {
  // The listeners hold a handle, so a click that arrives after the panel is gone does nothing.
  engine::Handle<UINewArea> self(this);
  if (UnlockBtn) UnlockBtn->onClick.AddListener([self] {
    if (UINewArea* p = self.Get()) p->OnClickUnlock();
  });
  if (CloseBtn) CloseBtn->onClick.AddListener([self] {
    if (UINewArea* p = self.Get()) p->OnClickClose();
  });
}

void UINewArea::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  // One number feeds all three widgets: an AreaIndex() of 4 looks up name row 5, prints 5 and
  // loads map 5.
  const int n = AreaService::Instance().AreaIndex() + 1;
  const AreaNameCnf* row = AreaCnfController::Instance().FindAreaName(n);
  // Both a missing row and a row without a name fall back to the literal.
  if (AreaName) AreaName->SetText(LangController::Convert(row && row->AreaName ? *row->AreaName : ""));
  if (AreaNum) AreaNum->SetText(LangController::Convert("区域") + " " + std::to_string(n));
  if (MapImg) GameObjectSp::SetSprite(MapImg.Get(), PathUtil::Instance().GetAreaMap(n));
}

void UINewArea::OnClickUnlock() {
  UIMananger::Instance().Hide<UINewArea>();
  LockAreaController::Instance().NextArea();
}

void UINewArea::OnClickClose() { UIMananger::Instance().Hide<UINewArea>(); }

}  // namespace brelm
