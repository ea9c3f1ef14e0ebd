/*
 * Drives an event card from one schedule entry, which is fetched anew on each opening and reread
 * every second. Until the entry arrives the card shows a placeholder time with the normal texts;
 * once it has ended, the texts change and the big button only closes the card. Derived panels
 * supply the schedule type and the wording, and type 0 skips the schedule altogether.
 */
#include "src/Script/UIScript/events/UIEventIntro.h"

#include <functional>
#include <vector>

#include "src/app/ToolUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActiveStateService.h"
#include "src/events/EventTime.h"
#include "src/level/LevelController.h"
#include "src/ui/LangController.h"
#include "src/ui/ShadowedText.h"

namespace brelm {

void UIEventIntro::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "TimeBar"), TimeBar);
  ctx.BindRef(TemplateContext::Field(fields, "TimeText"), TimeText);
  ctx.BindRef(TemplateContext::Field(fields, "DescribeText"), DescribeText);
  ctx.BindRef(TemplateContext::Field(fields, "BtnText"), BtnText);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.BindRef(TemplateContext::Field(fields, "StartBtn"), StartBtn);
}

void UIEventIntro::Start() {
  engine::Handle<UIEventIntro> self(this);
  // The tap that opened the card must not press its buttons: the mask blocks them a moment.
  auto guard = [self](void (UIEventIntro::*op)()) {
    return [self, op] {
      if (UIEventIntro* p = self.Get(); p && !p->Blocked()) (p->*op)();
    };
  };
  if (StartBtn) StartBtn->onClick.AddListener(guard(&UIEventIntro::OnClickStart));
  if (CloseBtn) CloseBtn->onClick.AddListener(guard(&UIEventIntro::OnClickClose));
}

void UIEventIntro::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  RemoveBtnEvent();
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, WaitEvent());
  // Forgets the entry of the previous opening, so RefreshTime shows "--:--" until the new answer
  // comes.
  activeState.reset();
  if (TimeBar) TimeBar->SetActive(EventType() != 0);
  RefreshTime();
  if (EventType() == 0) return;
  engine::Handle<UIEventIntro> self(this);
  ActiveStateService::Instance().GetType(EventType(), [self](const ActiveState* a) {
    UIEventIntro* p = self.Get();
    // Without an entry the per-second loop never starts and the placeholder stays.
    if (!p || !a) return;
    p->activeState = *a;
    // Refresh redraws before its first wait, so the real time appears without a second's delay.
    engine::StartCoroutine(p, p->Refresh());
  });
}

void UIEventIntro::OnExit(const Params& param) {
  RemoveBtnEvent();
  engine::StopAllCoroutines(this);
  UIEffectPanel::OnExit(param);
}

engine::Routine UIEventIntro::WaitEvent() {
  co_await engine::WaitFixedStep{};
  AddBtnEvent();
}

engine::Routine UIEventIntro::Refresh() {
  while (true) {
    RefreshTime();
    co_await engine::WaitForSeconds{1.0f};
  }
}

bool UIEventIntro::Running() const {
  // The entry must be tested first, since the other two conditions read through it. Zero seconds
  // left already counts as over.
  return activeState && !activeState->close && EventTime::LeftSeconds(*activeState) > 0;
}

void UIEventIntro::RefreshTime() {
  // An unknown entry is not an ended one: Running is false for both, so the entry is checked as
  // well.
  bool ended = activeState && !Running();
  if (TimeText) {
    std::string t = !activeState ? std::string("--:--")
                    : ended      ? LangController::Convert("结束")
                                 : ToolUtil::Instance().StrTime(EventTime::LeftSeconds(*activeState));
    TimeText->SetText(t);
  }
  if (DescribeText)
    DescribeText->SetText(LangController::Convert(ended ? "活动已结束" : Describe()));
  if (BtnText) SetShadowedText(BtnText.Get(), LangController::Convert(ended ? "结束" : StartLabel()));
  // After the end only the big button remains, and OnClickStart then hides the card.
  if (CloseBtn) CloseBtn->gameObject()->SetActive(!ended);
}

void UIEventIntro::OnClickStart() {
  // A scheduled event whose entry has not arrived still starts the level. An ended event and a
  // type 0 card fall through to hiding.
  if (EventType() != 0 && (!activeState || Running())) {
    StartLevel();
    return;
  }
  UIMananger::Instance().HideByName(TypeName());
}

void UIEventIntro::OnClickClose() { UIMananger::Instance().HideByName(TypeName()); }

void UIEventIntro::StartLevel() {
  std::string name = TypeName();
  // The callback carries the panel's name rather than a pointer, so it can run after the panel is
  // gone. The type is spelled out because std::any keeps the exact type it is given, and a bare
  // lambda would be stored as its own closure type.
  std::function<void()> close = [name] { UIMananger::Instance().HideByName(name); };
  LevelController::Instance().Start({std::any(close)});
}

void UIEventIntro::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIEventIntro::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

}  // namespace brelm
