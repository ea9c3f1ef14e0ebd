/*
 * Sets a tab to its selected or unselected width, either at once through ScrollUpItem or with a
 * short size tween. Each method first stops the tweens on the transform, so an older resize cannot
 * overwrite the new size.
 */
#include "src/ui/ScrollItemUpdata.h"

#include "engine/tween/tween.h"
#include "src/ui/SCUtil.h"
#include "src/ui/ScrollUpItem.h"

namespace brelm {

using engine::Tweens;

std::unique_ptr<engine::Component> ScrollItemUpdata::Clone() const {
  auto c = std::make_unique<ScrollItemUpdata>();
  c->SetEnabled(enabled());
  return c;
}

void ScrollItemUpdata::Awake() {
  rect_ = engine::Handle<engine::RectTransform>(transform());
  image_ = engine::Handle<engine::Image>(gameObject()->GetComponent<engine::Image>());
}

void ScrollItemUpdata::SetUp() {
  Tweens::Kill(transform());
  ScrollUpItem::AttachRight(transform(), SCUtil::WidthBig);
}

void ScrollItemUpdata::SetDown() {
  Tweens::Kill(transform());
  ScrollUpItem::AttachRight(transform(), SCUtil::WidthSmall);
}

void ScrollItemUpdata::SetScaleUp() {
  Tweens::Kill(transform());
  Tweens::SizeDelta(transform(), {SCUtil::WidthBig, SCUtil::HeightBig}, SCUtil::ItemUpdataTime);
}

void ScrollItemUpdata::SetScaleDown() {
  Tweens::Kill(transform());
  // Both tweens use the same height, so only the width moves, here to 200 over 0.2 seconds.
  Tweens::SizeDelta(transform(), {SCUtil::WidthSmall, SCUtil::HeightBig}, SCUtil::ItemUpdataTime);
}

}  // namespace brelm
