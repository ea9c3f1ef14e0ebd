/*
 * Opens the panel with a two-step scale of its body and deactivates it on closing. With the
 * default fields the body starts at 0.7, grows to 1.02 in 0.2 s and settles at 1 in another 0.1 s.
 */
#include "src/app/UIEffectPanel.h"

#include "engine/platform/log.h"
#include "engine/tween/tween.h"

namespace brelm {

void UIEffectPanel::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIPanel::ReadFields(fields, ctx);
  ctx.Read(fields, "StartPopupScale", StartPopupScale);
  ctx.Read(fields, "StartMaxPopupSacle", StartMaxPopupSacle);
  ctx.Read(fields, "StartMaxScaleTime", StartMaxScaleTime);
  ctx.Read(fields, "StartScaleTime", StartScaleTime);
}

void UIEffectPanel::OnEnter(const Params& param) {
  (void)param;
  TakeParts();
  engine::Log::Info("UIEffectPanel OnEnter:" + gameObject()->name());
  if (!UIGroup) return;
  UIGroup->alpha = 1;
  engine::RectTransform* body = PopUp.Get();
  if (!body) return;
  float end = StartScaleTime;
  body->localScale = {StartPopupScale, StartPopupScale, StartPopupScale};
  // The first tween may outlive the body, so its callback checks a handle instead of using the raw
  // pointer, and takes `end` by value so that it needs nothing from the panel.
  engine::Handle<engine::RectTransform> hold(body);
  engine::Tweens::Scale(body, engine::Vec3{StartMaxPopupSacle, StartMaxPopupSacle, 0},
                        StartMaxScaleTime)
      .OnComplete([hold, end] {
        if (hold) engine::Tweens::Scale(hold.Get(), engine::Vec3{1, 1, 0}, end);
      });
}

void UIEffectPanel::OnExit(const Params& param) {
  (void)param;
  TakeParts();
  engine::Log::Info("UIEffectPanel OnExit:" + gameObject()->name());
  if (UIGroup) gameObject()->SetActive(false);
}

}  // namespace brelm
