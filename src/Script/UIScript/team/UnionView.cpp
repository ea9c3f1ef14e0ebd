/*
 * Keeps a view in step with the page's index. Subscribe registers a listener, each change runs
 * SetUIShow, and Decide turns the own index, the current one and the shown state into opening,
 * closing or nothing. The other functions draw texts and parts for the team screens.
 */
#include "src/Script/UIScript/team/UnionView.h"

#include "src/team/UnionController.h"
#include "src/team/UnionEditController.h"
#include "src/ui/LangController.h"

namespace brelm {

UnionView::Act UnionView::Decide(int own, int current, bool shown, bool reopen) {
  if (own == current) return (reopen || !shown) ? Act::Open : Act::None;
  return shown ? Act::Close : Act::None;
}

std::string UnionView::Shorten(const std::string& text, size_t max) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a code point, so only lead bytes are counted and a cut
    // never splits one. With max 2, "abc" is cut on reaching c and gives "ab…", while "ab" comes
    // back whole.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (n == max) return text.substr(0, i) + "…";
    ++n;
  }
  return text;
}

void UnionView::Show(const engine::Handle<engine::GameObject>& obj, bool on) {
  if (obj && obj->activeSelf() != on) obj->SetActive(on);
}

void UnionView::Plain(engine::Text* text, const std::string& value) {
  if (!text) return;
  text->richText = false;
  text->SetText(value);
}

void UnionView::Plain(engine::GameObject* root, const char* name, const std::string& value) {
  engine::GameObject* part = root ? root->FindDeep(name) : nullptr;
  if (part) Plain(part->GetComponent<engine::Text>(), value);
}

void UnionView::DrawRecruit(engine::Text* label, bool on) {
  if (label) label->SetText(LangController::Convert(on ? "开启" : "关闭"));
}

void UnionView::StepGrade(int& grade, bool up, int maxGrade, engine::Text* label, int32_t& levelLimit) {
  grade = UnionEditController::StepGrade(grade, up, maxGrade);
  if (label) label->SetText(std::to_string(grade));
  levelLimit = grade;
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
  // A group at alpha 0.5 counts as hidden: a matching index opens it, another index leaves it
  // alone. Nothing here changes the alpha, so a group view's own OpenUI and CloseUI have to, for
  // example through ShowGroup.
  const bool shown = group ? (ThisCanvasGroup && ThisCanvasGroup->alpha >= 1) : gameObject()->activeSelf();
  switch (Decide(UnionIndex, current, shown, reopens())) {
    case Act::Open:
      // The object is switched on before OpenUI and off only after CloseUI, so both start with its
      // active flag on.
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
