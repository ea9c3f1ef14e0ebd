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
  engine::Handle<LockAreaGuide> self(this);
  LockAreaController::Instance().SetGuideCall([self] {
    if (LockAreaGuide* g = self.Get()) g->JudgeGuide();
  });
}

void LockAreaGuide::JudgeGuide() {
  if (!GuideController::Enabled()) return;
  if (ActivityService::Instance().GuideID() != 110) return;
  engine::Handle<LockAreaGuide> self(this);
  GuideController::Instance().ShowStep(Guide1.Get(), [self] {
    if (LockAreaGuide* g = self.Get()) g->Guide110();
  }, kName);
}

void LockAreaGuide::Guide110() {
  ActivityService& activity = ActivityService::Instance();
  if (GameUserService::Instance().Lv() < kCollectGuideLevel) {
    activity.SetGuideID(121);
    if (Guide1) Guide1->SetActive(false);
    return;
  }
  activity.SetGuideID(120);
  if (Guide1) Guide1->SetActive(false);
  LockAreaController::Instance().ExecuteGuideCall();
}

}  // namespace brelm
