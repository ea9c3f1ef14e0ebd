/*
 * Entering the page counts as resuming it with empty parameters, and leaving it does nothing.
 */
#include "src/Script/UIScript/home/UIMainCollect.h"

namespace brelm {

void UIMainCollect::OnEnter(const Params& param) {
  (void)param;
  OnResume({});
}

void UIMainCollect::OnResume(const Params& param) { UIEffectPanel::OnResume(param); }

void UIMainCollect::OnExit(const Params& param) { (void)param; }

}  // namespace brelm
