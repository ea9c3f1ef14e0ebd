/*
 * Slides an object vertically from StartVal to EndVal while stretching its height to 1, and
 * reveals the listed objects when the stretch completes. Enabling starts the motion, disabling
 * kills it, and a fresh start hides the list first, so an interrupted run can be replayed.
 */
#include "src/Script/UIScript/level/UILevelEnableAnim.h"

#include "src/ui/AnimUtil.h"
#include "src/ui/MotionTypes.h"

namespace brelm {

void UILevelEnableAnim::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.Read(fields, "IsAuto", IsAuto);
  ReadEaseField(fields, "RunEase", ctx, RunEase);
  ctx.Read(fields, "Time", Time);
  ctx.Read(fields, "StartVal", StartVal);
  ctx.Read(fields, "EndVal", EndVal);
  ctx.BindRefs(engine::TemplateContext::Field(fields, "EnableObject"), EnableObject);
}

void UILevelEnableAnim::Awake() {
  rect_ = gameObject()->transform();
  awake_ = true;
}

void UILevelEnableAnim::OnEnable() {
  // The rectangle is stored in Awake, so there is nothing to move before awake_ is set.
  if (awake_ && IsAuto) PlayAnim();
}

void UILevelEnableAnim::OnDisable() {
  if (engine::RectTransform* r = rect_.Get()) engine::Tweens::Kill(r);
}

void UILevelEnableAnim::PlayAnim() {
  engine::RectTransform* r = rect_.Get();
  if (!r) return;
  HideObject();
  engine::Tweens::Kill(r);
  r->SetLocalPosition({r->localPosition().x, StartVal, 0});
  engine::Tweens::LocalMoveY(r, EndVal, Time * 0.5f).SetEase(RunEase);
  engine::Handle<UILevelEnableAnim> self(this);
  // At the default Time of 0.6 the stretch ends at 0.225 s and the slide at 0.3 s, so the objects
  // pop in just before the slide ends.
  engine::Tweens::ScaleY(r, 1, Time * 0.375f).OnComplete([self] {
    if (UILevelEnableAnim* a = self.Get()) a->ShowObject();
  });
}

void UILevelEnableAnim::HideObject() {
  for (auto& o : EnableObject)
    if (o) o->SetActive(false);
}

void UILevelEnableAnim::ShowObject() {
  for (auto& o : EnableObject) {
    if (!o) continue;
    o->SetActive(true);
    AnimUtil::Instance().ItemScaleBtnAnim(o.Get());
  }
}

}  // namespace brelm
