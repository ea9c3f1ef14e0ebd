/*
 * Starts a once-a-second loop on enable that hands the time to PassportController::TickClock() and
 * turns the returned state into label text. The controller decides the state; the widget only
 * shows it.
 */
#include "src/Script/UIScript/events/PassportTimeShow.h"

#include "src/app/TimeUtil.h"
#include "src/app/ToolUtil.h"
#include "src/events/PassportController.h"
#include "src/ui/LangController.h"

namespace brelm {
namespace {

void SetText(engine::Text* t, const std::string& s) {
  if (t && t->text() != s) t->SetText(s);
}

}  // namespace

void PassportTimeShow::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "TimeText"), TimeText);
}

void PassportTimeShow::OnEnable() { engine::StartCoroutine(this, Clock()); }

engine::Routine PassportTimeShow::Clock() {
  using C = PassportController::Clock;
  bool first = true;
  while (true) {
    // The flag is true only for the first tick of a run, so the controller can tell it from later
    // ones.
    PassportController::Tick tick = PassportController::Instance().TickClock(TimeUtil::NowTime, first);
    first = false;
    switch (tick.state) {
      case C::Locked:
        SetText(TimeText.Get(), LangController::Convert("结束"));
        // Ends the loop for good; only another enable starts a new clock.
        co_return;
      case C::Season:
        SetText(TimeText.Get(), ToolUtil::Instance().StrTime(tick.left));
        break;
      case C::SeasonEnded:
      case C::NewSeason:
        SetText(TimeText.Get(), "00:00");
        break;
      // The label keeps its last text.
      case C::Rest:
        break;
    }
    co_await engine::WaitForSeconds{1.0f};
  }
}

}  // namespace brelm
