/*
 * Shows one area's full build on its own background and leads back to the area list. The area
 * number picks the build to play on entering and the copy to remove on closing, so it has to stay
 * the same in between.
 */
#include "src/Script/UIScript/home/UIAreaShow.h"

#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "src/Script/UIScript/home/UIArea.h"
#include "src/app/UIMananger.h"
#include "src/home/estate/AreaController.h"

namespace brelm {

void UIAreaShow::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  ctx.BindRef(engine::TemplateContext::Field(fields, "BG"), BG);
  ctx.BindRef(engine::TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

void UIAreaShow::OnEnter(const Params& param) {
  // Without a number the last area shown is used, at first area 1.
  if (!param.empty())
    if (auto* n = std::any_cast<int>(&param[0])) NowAreaIndex = *n;
  TakeParts();
  if (UIGroup) {
    engine::Tweens::Kill(UIGroup.Get());
    UIGroup->alpha = 1;
  }
  AreaController::Instance().ShowAllAreaAnim(NowAreaIndex, BG.Get(), [] { engine::Log::Info("播放动画完成"); });
  if (engine::Button* b = CloseBtn.Get()) {
    // OnEnter runs on each opening, so the old listener has to go first; otherwise one tap would
    // close several times.
    b->onClick.RemoveAllListeners();
    engine::Handle<UIAreaShow> self(this);
    b->onClick.AddListener([self] {
      if (UIAreaShow* p = self.Get()) p->OnClickClose();
    });
  }
}

void UIAreaShow::OnExit(const Params& param) {
  (void)param;
  gameObject()->SetActive(false);
}

void UIAreaShow::OnClickClose() {
  // Copied into the callback, which then needs no pointer to this panel.
  const int n = NowAreaIndex;
  // Cleans up only once the list is shown: the copy goes, the viewer hides and the home background
  // returns. The false tells the list not to scroll to the current area, so the player finds it
  // where it was left.
  UIMananger::Instance().ShowByName(
      UIArea::kName,
      [n](UIPanel*) {
        AreaController::Instance().RemoveViewHouse(n);
        UIMananger::Instance().Hide<UIAreaShow>();
        if (engine::GameObject* bg = AreaController::Instance().HomeBG.Get()) bg->SetActive(true);
      },
      {false});
}

}  // namespace brelm
