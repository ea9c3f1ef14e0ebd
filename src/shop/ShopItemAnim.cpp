/*
 * Slides the item from x = 400 to 0, replacing any tween already running on it; index 2 takes 0.51
 * seconds.
 */
#include "src/shop/ShopItemAnim.h"

namespace brelm {

void ShopItemAnim::PlayAnimItem1(engine::Ease ease, int index) {
  engine::RectTransform* rt = transform();
  engine::Tweens::Kill(rt);
  const engine::Vec3 p = rt->localPosition();
  rt->SetLocalPosition({400, p.y, p.z});
  engine::Tweens::LocalMoveX(rt, 0, Duration(index)).SetEase(ease).SetTarget(rt);
}

}  // namespace brelm
