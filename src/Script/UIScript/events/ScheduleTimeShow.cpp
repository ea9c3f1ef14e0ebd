/*
 * Each enable asks the schedule service for the entry of the subclass's type. If the widget is
 * still alive and active when the answer comes, the entry is stored and a coroutine rewrites the
 * label once a second. Countdown reads activeState without testing it, so the entry must be stored
 * before it starts.
 */
#include "src/Script/UIScript/events/ScheduleTimeShow.h"

#include "src/app/ToolUtil.h"
#include "src/data/service/ActiveStateService.h"
#include "src/events/EventTime.h"
#include "src/ui/LangController.h"

namespace brelm {

void ScheduleTimeShow::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, TextField()), text_);
}

void ScheduleTimeShow::OnEnable() {
  engine::Handle<ScheduleTimeShow> self(this);
  ActiveStateService::Instance().GetType(Type(), [self](const ActiveState* a) {
    ScheduleTimeShow* w = self.Get();
    // No entry: the text keeps what it showed (the judge hides the button anyway).
    if (!w || !a || !w->gameObject()->activeInHierarchy()) return;
    w->activeState = *a;
    // Stopping first keeps a second enable or a late answer from leaving two countdowns on one
    // label.
    engine::StopAllCoroutines(w);
    engine::StartCoroutine(w, w->Countdown());
  });
}

void ScheduleTimeShow::SetText(const std::string& s) {
  if (engine::Text* t = text_.Get(); t && t->text() != s) t->SetText(s);
}

engine::Routine ScheduleTimeShow::Countdown() {
  while (true) {
    if (activeState->close) {
      SetText(LangController::Convert("结束"));
      co_return;
    }
    int64_t left = EventTime::LeftSeconds(*activeState);
    if (left <= 0) {
      SetText(LangController::Convert("结束"));
      if (EndJudge) EndJudge();
      co_return;
    }
    SetText(ToolUtil::Instance().StrTime(left));
    co_await engine::WaitForSeconds{1.0f};
  }
}

}  // namespace brelm
