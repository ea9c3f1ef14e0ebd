#include "src/Script/UIScript/team/UnionGuide.h"

#include "src/Script/UIScript/team/UnionAdd.h"
#include "src/data/service/ActivityService.h"
#include "src/home/HomeController.h"

namespace brelm {

void UnionGuide::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "Guide1"), Guide1);
}

void UnionGuide::Awake() {
  engine::Handle<UnionGuide> self(this);
  HomeController::Instance().SetHomeGuideCall([self] {
    if (UnionGuide* g = self.Get()) g->JudgeGuide();
  });
}

void UnionGuide::JudgeGuide() {
  if (ActivityService::Instance().GuideID() != UnionAdd::kGuideStep) return;
  if (Guide1) Guide1->SetActive(true);
}

void UnionGuide::Guide190() {
  ActivityService::Instance().SetGuideID(-1);
  if (Guide1) Guide1->SetActive(false);
}

}  // namespace brelm
