/*
 * Shows the overlay of whichever step, 20 or 30, the stored guide id names, and moves the id on
 * when that step is done. JudgeGuide picks the overlay; Guide20 and Guide30 are the handlers it
 * passes to ShowStep.
 */
#include "src/level/flow/LevelTargetGuide.h"

#include "src/data/service/ActivityService.h"
#include "src/level/flow/GuideController.h"
#include "src/level/flow/LevelGuideController.h"

namespace brelm {

void LevelTargetGuide::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  BindGuideFields(fields, ctx, {&Guide1, &Guide2});
}

void LevelTargetGuide::Awake() {
  LevelGuideController::Instance().SetGuideCall(JudgeGuideCall(this));
}

void LevelTargetGuide::JudgeGuide() {
  if (!GuideController::Enabled()) return;
  const int id = ActivityService::Instance().GuideID();
  if (id == 20)
    GuideController::Instance().ShowStep(Guide1.Get(), this, &LevelTargetGuide::Guide20);
  else if (id == 30)
    GuideController::Instance().ShowStep(Guide2.Get(), this, &LevelTargetGuide::Guide30);
}

void LevelTargetGuide::Guide20() {
  // Set before ExecuteGuideCall, so a JudgeGuide that runs from here on finds 30 and shows Guide2
  // instead of Guide1 again.
  ActivityService::Instance().SetGuideID(30);
  if (Guide1) Guide1->SetActive(false);
  LevelGuideController::Instance().ExecuteGuideCall();
  ActivityService::Instance().SynCacheData();
}

void LevelTargetGuide::Guide30() {
  ActivityService::Instance().SetGuideID(40);
  if (Guide2) Guide2->SetActive(false);
  LevelGuideController::Instance().ExecuteGuideCall();
}

}  // namespace brelm
