/*
 * Each enable starts an endless coroutine that asks the treasure controller once a second for the
 * seconds left and writes them to TimeText. The text is set when its string changes, and nothing
 * left shows as 00:00.
 */
#include "src/Script/UIScript/events/TreasureTimeShow.h"

#include "src/app/TimeUtil.h"
#include "src/app/ToolUtil.h"
#include "src/events/TreasureController.h"

namespace brelm {

void TreasureTimeShow::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "TimeText"), TimeText);
}

void TreasureTimeShow::OnEnable() { engine::StartCoroutine(this, Clock()); }

engine::Routine TreasureTimeShow::Clock() {
  while (true) {
    int64_t left = TreasureController::Instance().TickPeriod(TimeUtil::NowTime, false);
    std::string s = left > 0 ? ToolUtil::Instance().StrTime(left) : std::string("00:00");
    if (engine::Text* t = TimeText.Get(); t && t->text() != s) t->SetText(s);
    co_await engine::WaitForSeconds{1.0f};
  }
}

}  // namespace brelm
