/*
 * Starts the star flight when the panel opens and hands back to the home page when it closes.
 * FinishAnimController gets FinishStar and calls back through EndAction, which may open the rating
 * prompt; OnExit then refreshes the home buttons and runs the guide call.
 */
#include "src/Script/UIScript/level/UIFinishAnim.h"

#include <algorithm>

#include "src/data/service/GameUserService.h"
#include "src/events/HomeActController.h"
#include "src/home/HomeController.h"
#include "src/level/flow/FinishAnimController.h"

namespace brelm {

void UIFinishAnim::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "FinishStar"), FinishStar);
  const engine::Json& levels = TemplateContext::Field(fields, "OpenScoring");
  // An array in the template replaces the built-in levels as a whole, even when it is empty;
  // entries that are not integers are skipped.
  if (levels.is_array()) {
    OpenScoring.clear();
    for (size_t i = 0; i < levels.size(); ++i)
      if (levels[i].is_number_integer()) OpenScoring.push_back(levels[i].get<int>());
  }
}

void UIFinishAnim::OnEnter(const Params& param) {
  // No body to pop: the base only makes the panel opaque.
  UIEffectPanel::OnEnter(param);
  StartAnim();
}

void UIFinishAnim::StartAnim() {
  FinishAnimController& anim = FinishAnimController::Instance();
  engine::Handle<UIFinishAnim> self(this);
  // Set before the flight starts, so even a flight that ends at once finds its callback.
  anim.EndAction = [self] {
    if (UIFinishAnim* p = self.Get()) p->AnimCall();
  };
  anim.StartCreateAnim(FinishStar.Get());
}

void UIFinishAnim::AnimCall() {
  const int lv = GameUserService::Instance().Lv();
  // Only an exact match counts: with the default list, level 80 opens the prompt and 81 does not.
  if (std::find(OpenScoring.begin(), OpenScoring.end(), lv) != OpenScoring.end())
    HomeController::ShowListed(kScoring);
}

void UIFinishAnim::OnExit(const Params& param) {
  UIEffectPanel::OnExit(param);
  HomeActController::Instance().RefreshHomeBtn();
  HomeController::Instance().ExecuteGuideCall();
}

}  // namespace brelm
