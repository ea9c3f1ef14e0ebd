/*
 * Shows the main screen's own tutorial overlay when the stored step is 180, and hides it again
 * when the step ends.
 */
#include "src/home/MainControlGuide.h"

#include "src/data/service/ActivityService.h"
#include "src/home/HomeController.h"
#include "src/level/flow/GuideController.h"

namespace brelm {

void MainControlGuide::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "Guide1"), Guide1);
}

void MainControlGuide::Awake() {
  HomeController::Instance().SetHomeGuideCall(JudgeGuideCall(this));
}

void MainControlGuide::JudgeGuide() {
  if (!GuideController::Enabled()) return;
  ActivityService& activity = ActivityService::Instance();
  if (activity.GuideID() != 180) return;
  // Retired before the overlay shows, so a repeated guide call finds -1 and stops; with the
  // tutorial switched off, 180 stays waiting.
  activity.SetGuideID(-1);
  activity.SynCacheData();
  GuideController::Instance().ShowStep(Guide1.Get(), this, &MainControlGuide::Guide180);
}

void MainControlGuide::Guide180() {
  if (Guide1) Guide1->SetActive(false);
}

}  // namespace brelm
