#include "src/Script/UIScript/team/UnionGuide.h"

#include "src/Script/UIScript/team/UnionAdd.h"
#include "src/data/service/ActivityService.h"
#include "src/home/HomeController.h"
#include "src/level/flow/GuideController.h"

namespace brelm {

void UnionGuide::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "Guide1"), Guide1);
}

void UnionGuide::Awake() {
  HomeController::Instance().SetHomeGuideCall(JudgeGuideCall(this));
}

void UnionGuide::JudgeGuide() {
  if (!GuideController::Enabled()) return;
  if (ActivityService::Instance().GuideID() != UnionAdd::kGuideStep) return;
  // The step's end hides the pointer; a missing pointer logs and ends the step at once.
  GuideController::Instance().ShowStep(Guide1.Get(), this, &UnionGuide::Guide190);
}

void UnionGuide::Guide190() {
  ActivityService::Instance().SetGuideID(-1);
  if (Guide1) Guide1->SetActive(false);
}

}  // namespace brelm
