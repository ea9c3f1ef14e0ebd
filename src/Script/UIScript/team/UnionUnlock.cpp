/*
 * Writes the unlock notice as the view wakes, with the level taken from
 * UnionController::kUnlockLevel.
 */
#include "src/Script/UIScript/team/UnionUnlock.h"

#include "src/team/UnionController.h"
#include "src/ui/LangController.h"

namespace brelm {

void UnionUnlock::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UnionView::ReadFields(fields, ctx);
  ctx.BindRef(engine::TemplateContext::Field(fields, "UnlockDesText"), UnlockDesText);
}

void UnionUnlock::Awake() {
  if (UnlockDesText)
    UnlockDesText->SetText(LangController::Convert("关卡") + " " + std::to_string(UnionController::kUnlockLevel) +
                           " " + LangController::Convert("解锁公会"));
  // The base wires and subscribes, which can close this view at once, so the text is set first.
  UnionView::Awake();
}

}  // namespace brelm
