/*
 * Sets up the list's row renderer and row count once, then only redraws the rows on later
 * openings. List rows count from 0 and areas from 1; ItemRenderer and MoveScrollView make the
 * shift. Closing brings up the main control and the lock panel before this one is hidden.
 */
#include "src/Script/UIScript/home/UIArea.h"

#include "engine/tween/tween.h"
#include "src/Script/UIScript/home/UIAreaItem.h"
#include "src/Script/UIScript/home/UILockArea.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AreaService.h"
#include "src/home/estate/AreaCnfController.h"
#include "src/ui/LangController.h"

namespace brelm {

void UIArea::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "scrollRect"), scrollRect);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

void UIArea::Start() {
  engine::Handle<UIArea> self(this);
  if (CloseBtn) CloseBtn->onClick.AddListener([self] {
    if (UIArea* p = self.Get()) p->OnClickClose();
  });
}

void UIArea::OnEnter(const Params& param) {
  // Set anew on each opening, so the false that UIAreaShow passes on its way back keeps the scroll
  // position for that one visit only.
  IsRefreshGridPos = true;
  if (!param.empty())
    if (auto* b = std::any_cast<bool>(&param[0])) IsRefreshGridPos = *b;
  // Opens without the pop.
  TakeParts();
  if (UIGroup) {
    // A fade still running would overwrite the alpha set next.
    engine::Tweens::Kill(UIGroup.Get());
    UIGroup->alpha = 1;
  }
  SetRect(25);
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, built_ ? RefreshGrid() : InitGrid());
}

void UIArea::OnExit(const Params& param) {
  (void)param;
  gameObject()->SetActive(false);
}

engine::Routine UIArea::InitGrid() {
  VirtualScroll* list = scrollRect.Get();
  // built_ is set only when there is a list, so a missing one is tried again at the next opening.
  if (list && !built_) {
    built_ = true;
    engine::Handle<UIArea> self(this);
    list->itemRenderer = [self](int index, engine::GameObject* row) {
      if (UIArea* p = self.Get()) p->ItemRenderer(index, row);
    };
    // Comes after the renderer is set, so that rows made here can be filled. The count is not read
    // again later.
    list->SetNumItems(AreaCnfController::Instance().MaxIndex());
  }
  MoveScrollView();
  co_await engine::WaitNextFrame{};
}

engine::Routine UIArea::RefreshGrid() {
  MoveScrollView();
  if (VirtualScroll* list = scrollRect.Get()) list->RefreshList();
  co_await engine::WaitNextFrame{};
}

// Also scrolls to the current area when the last opening left IsRefreshGridPos true.
void UIArea::RefreshArea() { engine::StartCoroutine(this, RefreshGrid()); }

void UIArea::MoveScrollView() {
  if (!IsRefreshGridPos) return;
  // Area 5 lies in row 4.
  if (VirtualScroll* list = scrollRect.Get()) list->ScrollToView(AreaService::Instance().AreaIndex() - 1, true);
}

void UIArea::ItemRenderer(int index, engine::GameObject* row) {
  LangController::SetUILang(row);
  if (auto* item = row->GetComponent<UIAreaItem>()) item->InitItem(index + 1);
}

void UIArea::OnClickClose() {
  UIMananger& ui = UIMananger::Instance();
  ui.ShowByName(UIMananger::kMainControl);
  // Hides the list from the callback, so it stays up until the lock panel is shown.
  ui.ShowByName(UILockArea::kName, [](UIPanel*) { UIMananger::Instance().Hide<UIArea>(); });
}

}  // namespace brelm
