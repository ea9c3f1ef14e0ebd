/*
 * Shows a static card that a button closes, with UpMaskBtn deciding whether the click counts.
 * Neither OnEnter nor OnExit calls the UIEffectPanel version, so both do the showing and hiding
 * themselves.
 */
#include "src/Script/UIScript/events/UIPassDetails.h"

#include "src/Script/UIScript/events/EventPanelParts.h"
#include "src/app/UIMananger.h"

namespace brelm {

void UIPassDetails::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  ctx.BindRef(engine::TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(engine::TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
}

void UIPassDetails::Start() {
  if (CloseBtn) CloseBtn->onClick.AddListener([self = engine::Handle<UIPassDetails>(this)] {
      UIPassDetails* p = self.Get();
      if (p && !event_parts::Blocked(p->UpMaskBtn)) UIMananger::Instance().HideByName(kName);
    });
}

// With the base call left out, the parts are fetched and the group made opaque here; TakeParts
// comes first because UIGroup is read right after it.
void UIPassDetails::OnEnter(const Params& param) {
  (void)param;
  TakeParts();
  if (UIGroup) UIGroup->alpha = 1;
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, event_parts::LowerAfterFixedStep(UpMaskBtn));
}

void UIPassDetails::OnExit(const Params& param) {
  (void)param;
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
  gameObject()->SetActive(false);
}

}  // namespace brelm
