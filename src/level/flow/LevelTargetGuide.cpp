#include "src/level/flow/LevelTargetGuide.h"

#include "src/data/service/ActivityService.h"
#include "src/level/flow/GuideController.h"
#include "src/level/flow/LevelGuideController.h"

namespace brelm {

void LevelTargetGuide::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "Guide1"), Guide1);
  ctx.BindRef(engine::TemplateContext::Field(fields, "Guide2"), Guide2);
}

void LevelTargetGuide::Awake() {
  engine::Handle<LevelTargetGuide> self(this);
  LevelGuideController::Instance().SetGuideCall([self] {
    if (LevelTargetGuide* g = self.Get()) g->JudgeGuide();
  });
}

void LevelTargetGuide::JudgeGuide() {
  if (!GuideController::Enabled()) return;
  engine::Handle<LevelTargetGuide> self(this);
  const int id = ActivityService::Instance().GuideID();
  if (id == 20)
    GuideController::Instance().ShowStep(Guide1.Get(), [self] {
      if (LevelTargetGuide* g = self.Get()) g->Guide20();
    }, kName);
  else if (id == 30)
    GuideController::Instance().ShowStep(Guide2.Get(), [self] {
      if (LevelTargetGuide* g = self.Get()) g->Guide30();
    }, kName);
}

void LevelTargetGuide::Guide20() {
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
