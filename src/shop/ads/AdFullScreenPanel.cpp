/*
 * Draws one state of the placeholder ad on each Show and keeps no countdown of its own; the close
 * button hands control back to the SDK singleton. Every bound reference is tested before use, so a
 * template that lacks one still updates the others.
 */
#include "src/shop/ads/AdFullScreenPanel.h"

#include "engine/ui/widgets.h"
#include "src/shop/ads/AdSdk.h"
#include "src/ui/LangController.h"

namespace brelm {

void AdFullScreenPanel::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "Title"), Title);
  ctx.BindRef(engine::TemplateContext::Field(fields, "Hint"), Hint);
  ctx.BindRef(engine::TemplateContext::Field(fields, "Countdown"), Countdown);
  ctx.BindRef(engine::TemplateContext::Field(fields, "Timer"), Timer);
  ctx.BindRef(engine::TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.BindRef(engine::TemplateContext::Field(fields, "Ring"), Ring);
}

void AdFullScreenPanel::Awake() {
  if (!CloseBtn) return;
  if (auto* b = CloseBtn->GetComponent<engine::Button>())
    b->onClick.AddListener([] { AdSdk::Get().CloseShowing(); });
}

void AdFullScreenPanel::Show(bool rewarded, int left, int total, bool granted) {
  if (Title) Title->SetText(LangController::Convert(kAdLabel));
  if (Hint) {
    // `granted` matters only for a video; an interstitial keeps its own hint whatever is passed.
    const char* hint = !rewarded ? kIntersHint : granted ? kRewardedHint : kWatchHint;
    Hint->SetText(LangController::Convert(hint));
  }
  if (Countdown) {
    Countdown->gameObject()->SetActive(left > 0);
    Countdown->SetText(std::to_string(left));
  }
  // An empty bubble once the count is gone reads as a broken badge.
  if (Timer) Timer->SetActive(left > 0);
  // With 3 of 5 seconds left the ring is 0.6 full; the cast avoids integer division, and a zero
  // total empties it.
  if (Ring) Ring->fillAmount = total > 0 ? static_cast<float>(left) / total : 0;
}

}  // namespace brelm
