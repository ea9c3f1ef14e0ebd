/*
 * Turns a progress number and a list of thresholds into a bar width and tweens the bar to it.
 * SetBoxNum only stores the numbers, so StartAnim must follow it before anything moves; StartAnim
 * gets the goal from TargetWidth.
 */
#include "src/ui/BoxProShowAnim.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/tween/tween.h"

namespace brelm {

void BoxProShowAnim::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "ProRect"), ProRect);
  ctx.Read(fields, "MinMaxWidth", MinMaxWidth);
  ctx.Read(fields, "ProHeight", ProHeight);
}

void BoxProShowAnim::SetBoxNum(int progress, const std::vector<int>& thresholds) {
  BoxNum = thresholds;
  TargetNum = progress;
}

float BoxProShowAnim::TargetWidth() const {
  if (BoxNum.empty()) return 0;
  if (TargetNum >= BoxNum.back()) return MinMaxWidth.y;
  // With thresholds {10, 30}, full width 800 and progress 20, each share is 400: the first box
  // adds 400, the second 400 * (20 - 10) / 20 = 200, giving 600.
  float share = MinMaxWidth.y / float(BoxNum.size());
  float w = 0;
  int previous = 0;
  for (int threshold : BoxNum) {
    if (TargetNum < threshold) {
      int span = threshold - previous;
      // Two equal thresholds leave no room inside the box: its share counts as not begun.
      if (span > 0) w += share * float(TargetNum - previous) / float(span);
      break;
    }
    w += share;
    previous = threshold;
  }
  return w;
}

// Against the left edge of the parent with no inset, `width` wide.
void BoxProShowAnim::SetWidthNow(float width) {
  engine::RectTransform* rect = ProRect.Get();
  rect->anchorMin.x = 0;
  rect->anchorMax.x = 0;
  // Offsetting by the pivot's share keeps the left edge at the parent's: width 200 with pivot 0.5
  // gives x = 100.
  rect->anchoredPosition.x = width * rect->pivot.x;
  rect->sizeDelta.x = width;
}

void BoxProShowAnim::StartAnim(bool reset) {
  if (BoxNum.empty()) return;
  engine::RectTransform* rect = ProRect.Get();
  if (!rect) {
    engine::Log::Error("BoxProShowAnim.StartAnim: no ProRect; the bar is not drawn");
    return;
  }
  engine::Tweens::Kill(rect);
  engine::Log::Info("StartAnim TargetNum:" + std::to_string(TargetNum));
  float w = TargetWidth();
  bool full = TargetNum >= BoxNum.back();
  if (!full) {
    if (w < 1) {
      SetWidthNow(-1);
      return;
    }
    w = std::max(w, MinMaxWidth.x);
  }
  if (w < 1) {
    SetWidthNow(w);
    return;
  }
  if (reset) SetWidthNow(MinMaxWidth.x);
  float current = rect->size().x;
  // Growing by 1400 takes 2 seconds; small steps and shrinking, where the quotient is negative,
  // take kLeastTime.
  float seconds = std::max((w - current) / kGrowSpeed, kLeastTime);
  engine::Tweens::SizeDelta(rect, {w, ProHeight}, seconds);
}

}  // namespace brelm
