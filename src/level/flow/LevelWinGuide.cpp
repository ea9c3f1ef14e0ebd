/*
 * Shows one overlay while the stored guide id is 80 and moves the id to 90 when the step is done,
 * after which JudgeGuide shows nothing.
 */
#include "src/level/flow/LevelWinGuide.h"

#include "src/data/service/ActivityService.h"
#include "src/level/flow/GuideController.h"
#include "src/level/flow/LevelGuideController.h"

namespace brelm {

void LevelWinGuide::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "Guide1"), Guide1);
}

void LevelWinGuide::Awake() {
  LevelGuideController::Instance().SetGuideCall(JudgeGuideCall(this));
}

void LevelWinGuide::JudgeGuide() {
  if (!GuideController::Enabled()) return;
  if (ActivityService::Instance().GuideID() != 80) return;
  GuideController::Instance().ShowStep(Guide1.Get(), this, &LevelWinGuide::Guide80);
}

void LevelWinGuide::Guide80() {
  // The id changes before the guide call runs, so a JudgeGuide reached from there no longer
  // matches 80.
  ActivityService::Instance().SetGuideID(90);
  if (Guide1) Guide1->SetActive(false);
  LevelGuideController::Instance().ExecuteGuideCall();
  ActivityService::Instance().SynCacheData();
}

}  // namespace brelm
