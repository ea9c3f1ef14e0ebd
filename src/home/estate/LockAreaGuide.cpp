/*
 * Shows the overlay of tutorial step 110 while guides are enabled and the guide ID is 110, and
 * hands ShowStep the method that picks the next ID by player level.
 */
#include "src/home/estate/LockAreaGuide.h"

#include "src/data/service/ActivityService.h"
#include "src/data/service/GameUserService.h"
#include "src/home/estate/LockAreaController.h"
#include "src/level/flow/GuideController.h"

namespace brelm {

void LockAreaGuide::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "Guide1"), Guide1);
}

void LockAreaGuide::Awake() {
  LockAreaController::Instance().SetGuideCall(JudgeGuideCall(this));
}

void LockAreaGuide::JudgeGuide() {
  if (!GuideController::Enabled()) return;
  if (ActivityService::Instance().GuideID() != 110) return;
  GuideController::Instance().ShowStep(Guide1.Get(), this, &LockAreaGuide::Guide110);
}

void LockAreaGuide::Guide110() {
  ActivityService& activity = ActivityService::Instance();
  if (GameUserService::Instance().Lv() < kCollectGuideLevel) {
    activity.SetGuideID(121);
    if (Guide1) Guide1->SetActive(false);
    return;
  }
  // From level 5 on the ID becomes 120, set before the guide call so that code run by it already
  // sees the new step.
  activity.SetGuideID(120);
  if (Guide1) Guide1->SetActive(false);
  LockAreaController::Instance().ExecuteGuideCall();
}

}  // namespace brelm
