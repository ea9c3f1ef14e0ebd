/*
 * Runs a card whose two buttons activate the pass or hide the card, while a loop keeps the
 * remaining season time on screen. UpMaskBtn gates the input: OnEnter and OnExit both raise it,
 * and each click handler asks Blocked about it before acting. OnEnter stops the coroutines of an
 * earlier opening before it starts new ones, so a reopened card still runs a single Clock.
 */
#include "src/Script/UIScript/events/UIPassActive.h"

#include "src/Script/UIScript/events/EventPanelParts.h"
#include "src/app/TimeUtil.h"
#include "src/app/ToolUtil.h"
#include "src/app/UIMananger.h"
#include "src/events/PassportController.h"
#include "src/ui/LangController.h"

namespace brelm {
namespace {

// The panel is looked up through its handle at click time, so a listener that outlives the panel
// does nothing.
template <class P>
auto Guarded(P* panel, std::function<void()> op) {
  engine::Handle<P> self(panel);
  return [self, op] {
    P* p = self.Get();
    if (p && !event_parts::Blocked(p->UpMaskBtn)) op();
  };
}

}  // namespace

void UIPassActive::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "TimeText"), TimeText);
  ctx.BindRef(TemplateContext::Field(fields, "ActiveBtn"), ActiveBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

void UIPassActive::Start() {
  if (ActiveBtn) ActiveBtn->onClick.AddListener(Guarded(this, [] { PassportController::Instance().Activate(); }));
  if (CloseBtn) CloseBtn->onClick.AddListener(Guarded(this, [] { UIMananger::Instance().HideByName(kName); }));
}

void UIPassActive::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, event_parts::LowerAfterFixedStep(UpMaskBtn));
  engine::StartCoroutine(this, Clock());
}

void UIPassActive::OnExit(const Params& param) {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
  UIEffectPanel::OnExit(param);
}

// The text is set only when the string changes; a remaining time of 0 or less shows the end label.
engine::Routine UIPassActive::Clock() {
  while (true) {
    int64_t left = PassportController::Instance().SeasonLeft(TimeUtil::NowTime);
    std::string t = left > 0 ? ToolUtil::Instance().StrTime(left) : LangController::Convert("结束");
    if (TimeText && TimeText->text() != t) TimeText->SetText(t);
    co_await engine::WaitForSeconds{1.0f};
  }
}

}  // namespace brelm
