#include "src/Script/UIScript/team/UnionView.h"

#include "src/team/UnionController.h"

namespace brelm {

UnionView::Act UnionView::Decide(Kind kind, int own, int current, bool shown, bool reopen) {
  if (own == current) return (reopen || !shown) ? Act::Open : Act::None;
  return shown ? Act::Close : Act::None;
}

std::string UnionView::Shorten(const std::string& text, size_t max) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (n == max) return text.substr(0, i) + "…";
    ++n;
  }
  return text;
}

void UnionView::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  const engine::Json& idx = TemplateContext::Field(fields, "UnionIndex");
  if (idx.is_number_integer()) UnionIndex = idx.get<int>();
  ctx.BindRef(TemplateContext::Field(fields, "ThisCanvasGroup"), ThisCanvasGroup);
}

void UnionView::Subscribe() {
  if (token_) return;
  engine::Handle<UnionView> self(this);
  token_ = UnionController::Instance().UnionShowIndex.Add([self](int i) {
    if (UnionView* v = self.Get()) v->SetUIShow(i);
  });
  SetUIShow(UnionController::Instance().UnionIndex);
}

UnionView::~UnionView() {
  if (token_) UnionController::Instance().UnionShowIndex.Remove(token_);
}

void UnionView::SetUIShow(int) {
  const int current = UnionController::Instance().UnionIndex;
  const bool group = kind() == Kind::Group;
  const bool shown = group ? (ThisCanvasGroup && ThisCanvasGroup->alpha >= 1) : gameObject()->activeSelf();
  switch (Decide(kind(), UnionIndex, current, shown, reopens())) {
    case Act::Open:
      if (!group) gameObject()->SetActive(true);
      OpenUI();
      break;
    case Act::Close:
      CloseUI();
      if (!group) gameObject()->SetActive(false);
      break;
    case Act::None:
      break;
  }
}

void UnionView::ShowGroup(bool on) {
  if (!ThisCanvasGroup) return;
  ThisCanvasGroup->alpha = on ? 1.0f : 0.0f;
  ThisCanvasGroup->interactable = on;
  ThisCanvasGroup->blocksRaycasts = on;
}

}  // namespace brelm
