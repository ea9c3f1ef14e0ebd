/*
 * Shows the level overlay that belongs to the stored tutorial step. Enabling the component starts
 * a delayed look, and Awake subscribes the same look to LevelGuideController, so a step that
 * begins in mid-level needs no delay. JudgeGuide gives GuideController the overlay together with
 * the method that hides it when the step ends.
 */
#include "src/level/flow/LevelGuide.h"

#include "src/data/service/ActivityService.h"
#include "src/level/flow/GuideController.h"
#include "src/level/flow/LevelGuideController.h"

namespace brelm {

namespace {
void Hide(const engine::Handle<engine::GameObject>& o) {
  if (o) o->SetActive(false);
}
}  // namespace

void LevelGuide::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  BindGuideFields(fields, ctx, {&Guide1, &Guide2, &Guide3, &Guide4, &Guide5});
}

void LevelGuide::Awake() {
  LevelGuideController::Instance().SetGuideCall(JudgeGuideCall(this));
}

void LevelGuide::OnEnable() {
  // Enabling again within the delay restarts the wait instead of leaving two looks pending.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, StartGuide());
}

engine::Routine LevelGuide::StartGuide() {
  co_await engine::WaitForSeconds{kStartDelay};
  JudgeGuide();
}

void LevelGuide::JudgeGuide() {
  if (!GuideController::Enabled()) return;
  struct Step {
    int id;
    bool LevelGuide::*shown;
    engine::Handle<engine::GameObject> LevelGuide::*overlay;
    void (LevelGuide::*end)();
  };
  static constexpr Step kSteps[] = {
      {140, &LevelGuide::IsGuide1, &LevelGuide::Guide1, &LevelGuide::Guide140},
      {150, &LevelGuide::IsGuide2, &LevelGuide::Guide2, &LevelGuide::Guide150},
      {160, &LevelGuide::IsGuide3, &LevelGuide::Guide3, &LevelGuide::Guide160},
      {170, &LevelGuide::IsGuide4, &LevelGuide::Guide4, &LevelGuide::Guide170},
      {40, &LevelGuide::IsGuide5, &LevelGuide::Guide5, &LevelGuide::Guide40},
  };
  const int id = ActivityService::Instance().GuideID();
  for (const Step& s : kSteps) {
    // With 150 stored, the second row matches and shows Guide2; at the next look IsGuide2 is
    // already true, so no row is taken and the end callback stays untouched.
    if (s.id != id || this->*s.shown) continue;
    this->*s.shown = true;
    GuideController::Instance().ShowStep((this->*s.overlay).Get(), this, s.end);
    return;
  }
}

void LevelGuide::Guide140() { Hide(Guide1); }
void LevelGuide::Guide150() { Hide(Guide2); }
void LevelGuide::Guide160() { Hide(Guide3); }
void LevelGuide::Guide170() { Hide(Guide4); }
void LevelGuide::Guide40() { Hide(Guide5); }

}  // namespace brelm
