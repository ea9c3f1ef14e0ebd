/*
 * Shows the home page's tutorial overlays one at a time, chosen by the step number that
 * ActivityService holds. Awake subscribes to the shared home guide call; JudgeGuide looks up the
 * waiting step, stops the pager and hands the overlay with its end operation to GuideController.
 * Each end operation closes its overlay, stores the next number and, in the middle of a run, fires
 * the guide call again so that the next owner can take over.
 */
#include "src/home/UIHomeGuide.h"

#include "src/Script/UIScript/events/UICollectDetails.h"
#include "src/Script/UIScript/level/UIGuideBase.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActivityService.h"
#include "src/home/HomeController.h"
#include "src/level/flow/GuideController.h"
#include "src/ui/SCUtil.h"

namespace brelm {

void UIHomeGuide::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  BindGuideFields(fields, ctx, {&Guide1, &Guide2, &Guide3, &Guide4, &Guide5, &Guide6});
}

void UIHomeGuide::Awake() {
  HomeController::Instance().SetHomeGuideCall(JudgeGuideCall(this));
}

void UIHomeGuide::JudgeGuide() {
  if (!GuideController::Enabled()) return;
  struct Step {
    int id;
    engine::Handle<engine::GameObject> UIHomeGuide::*overlay;
    void (UIHomeGuide::*end)();
  };
  // Pairs a step with its overlay and its end operation: 90 shows Guide3 and ends in Guide90.
  // Numbers without a row, such as 20, 110, 130 or -1, show nothing here and leave swiping as it
  // is.
  static constexpr Step kSteps[] = {
      {0, &UIHomeGuide::Guide1, &UIHomeGuide::Guide0},
      {10, &UIHomeGuide::Guide2, &UIHomeGuide::Guide10},
      {90, &UIHomeGuide::Guide3, &UIHomeGuide::Guide90},
      {100, &UIHomeGuide::Guide4, &UIHomeGuide::Guide100},
      {120, &UIHomeGuide::Guide5, &UIHomeGuide::Guide120},
      {121, &UIHomeGuide::Guide6, &UIHomeGuide::Guide121},
  };
  const int id = ActivityService::Instance().GuideID();
  for (const Step& s : kSteps) {
    if (s.id != id) continue;
    SCUtil::IsSlide = false;
    engine::GameObject* overlay = (this->*s.overlay).Get();
    // A skip closes the overlay without the end operation: the pager must swipe again then too.
    if (overlay)
      if (auto* g = overlay->GetComponent<UIGuideBase>()) g->OnSkipped = [] { SCUtil::IsSlide = true; };
    GuideController::Instance().ShowStep(overlay, this, s.end);
    return;
  }
}

void UIHomeGuide::Close(const engine::Handle<engine::GameObject>& overlay) {
  if (overlay) overlay->SetActive(false);
  SCUtil::IsSlide = true;
}

void UIHomeGuide::Guide0() {
  // Closing comes before the guide call: step 10 follows at once and stops the pager again, which
  // a later Close would undo.
  Close(Guide1);
  ActivityService::Instance().SetGuideID(10);
  ActivityService::Instance().SynCacheData();
  HomeController::Instance().ExecuteGuideCall();
}

void UIHomeGuide::Guide10() {
  Close(Guide2);
  ActivityService::Instance().SetGuideID(20);
  HomeController::Instance().ExecuteGuideCall();
}

void UIHomeGuide::Guide90() {
  Close(Guide3);
  ActivityService::Instance().SetGuideID(100);
  HomeController::Instance().ExecuteGuideCall();
}

void UIHomeGuide::Guide100() {
  Close(Guide4);
  ActivityService::Instance().SetGuideID(110);
  HomeController::Instance().ExecuteGuideCall();
}

void UIHomeGuide::Guide120() {
  Close(Guide5);
  // Ends this tutorial run with -1, which has no row above, and so opens the collection details
  // directly instead of firing the guide call.
  ActivityService::Instance().SetGuideID(-1);
  UIMananger::Instance().Show<UICollectDetails>();
}

void UIHomeGuide::Guide121() {
  Close(Guide6);
  ActivityService::Instance().SetGuideID(130);
}

}  // namespace brelm
