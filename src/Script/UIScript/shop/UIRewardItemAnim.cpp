/*
 * Bobs one rectangle up and down by chaining tweens. FloatIn grows it and drifts it to rest, then
 * Anim1 hands a table of steps to RunSteps, which starts one tween at a time and begins the table
 * again at its end. StopFloat breaks the chain twice over: it kills the tweens and raises
 * generation_, which the chain's completion callbacks compare with the number they captured.
 */
#include "src/Script/UIScript/shop/UIRewardItemAnim.h"

#include <cmath>

#include "src/app/DebugUtil.h"
#include "src/ui/MotionTypes.h"

namespace brelm {

namespace {

constexpr float kSpeed = -1.0f;

}  // namespace

// The clone points at the source's ItemRect until RemapReferences replaces it. generation_ is not
// copied and starts at 0.
std::unique_ptr<engine::Component> UIRewardItemAnim::Clone() const {
  auto c = std::make_unique<UIRewardItemAnim>();
  c->ItemRect = ItemRect;
  c->FloatEase = FloatEase;
  c->SpeedMultiple = SpeedMultiple;
  c->SetEnabled(enabled());
  return c;
}

void UIRewardItemAnim::RemapReferences(
    const std::function<engine::Object*(const engine::Object*)>& map) {
  // When map gives null, the old reference stays.
  if (auto* t = ItemRect.Get())
    if (auto* m = map(t)) ItemRect = engine::Handle<engine::RectTransform>(
                              static_cast<engine::RectTransform*>(m));
}

void UIRewardItemAnim::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "ItemRect"), ItemRect);
  ReadEaseField(fields, "FloatEase", ctx, FloatEase);
  ctx.Read(fields, "SpeedMultiple", SpeedMultiple);
}

void UIRewardItemAnim::StopFloat() {
  ++generation_;
  if (ItemRect) engine::Tweens::Kill(ItemRect.Get());
}

void UIRewardItemAnim::FloatIn(float startY, float drift) {
  engine::RectTransform* rect = ItemRect.Get();
  if (!rect) return;
  StopFloat();
  rect->localScale = {0, 0, 0};
  engine::Vec3 p = rect->localPosition();
  rect->SetLocalPosition({p.x, startY, p.z});
  engine::Tweens::Scale(rect, 1.0f, 0.5f).SetTarget(rect);
  engine::Handle<UIRewardItemAnim> self(this);
  // Read after StopFloat has raised the counter; a number taken before would never match and Anim1
  // would not start.
  const int gen = generation_;
  engine::Tweens::LocalMoveY(rect, 0, drift).SetEase(FloatEase).SetTarget(rect).OnComplete(
      [self, gen] {
        if (self && self->generation_ == gen) self->Anim1();
      });
}

void UIRewardItemAnim::RunSteps(const Step* steps, int count, int index,
                                void (UIRewardItemAnim::*again)()) {
  engine::RectTransform* rect = ItemRect.Get();
  if (!rect) return;
  if (index >= count) {
    (this->*again)();
    return;
  }
  const Step& s = steps[index];
  float time = s.time;
  // The distance counts from where the rectangle stands now: at 0.07, going from 15 to -10 is 25
  // units and takes 1.75 s.
  if (time < 0) time = std::fabs(s.y - rect->localPosition().y) * SpeedMultiple;
  engine::Handle<UIRewardItemAnim> self(this);
  const int gen = generation_;
  engine::Tweens::LocalMoveY(rect, s.y, time).SetEase(FloatEase).SetTarget(rect).OnComplete(
      [self, gen, steps, count, index, again] {
        if (self && self->generation_ == gen) self->RunSteps(steps, count, index + 1, again);
      });
}

void UIRewardItemAnim::Anim1() {
  // The table must be static, because tween callbacks keep a pointer to it after Anim1 has
  // returned. One round from rest covers 70 units, 4.9 s at 0.07.
  static constexpr Step kSteps[] = {
      {15, kSpeed}, {5, kSpeed}, {15, kSpeed}, {-10, kSpeed}, {0, kSpeed}};
  RunSteps(kSteps, 5, 0, &UIRewardItemAnim::Anim1);
}

void UIRewardItemAnim::Anim2() {
  // The times are fixed, so SpeedMultiple has no effect here; one round takes 4.6 s.
  static constexpr Step kSteps[] = {{-10, 1}, {0, 1}, {-8, 0.8f}, {5, 1.3f}, {0, 0.5f}};
  RunSteps(kSteps, 5, 0, &UIRewardItemAnim::Anim2);
}

void UIRewardItemAnim::Anim3() {
  static constexpr Step kSteps[] = {{10, 1},    {0, 1},     {3, 0.3f},
                                    {0, 0.3f},  {-5, 0.5f}, {0, 0.5f}};
  RunSteps(kSteps, 6, 0, &UIRewardItemAnim::Anim3);
}

void UIRewardItemAnim::StartUpMove() {
  engine::RectTransform* rect = ItemRect.Get();
  if (!rect) return;
  // Without this the float and the hop would both drive the same y.
  StopFloat();
  engine::Handle<engine::RectTransform> hold(rect);
  engine::Tweens::LocalMoveY(rect, 60, 0.2f).SetTarget(rect).OnComplete([hold] {
    if (!hold) return;
    engine::Tweens::LocalMoveY(hold.Get(), 0, 0.2f).SetTarget(hold.Get()).OnComplete([] {
      DebugUtil::Log("还原完成");
    });
  });
}

}  // namespace brelm
