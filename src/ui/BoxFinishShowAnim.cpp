/*
 * Switches one reward box between its three looks by turning child objects on and off. Awake binds
 * the parts by name, and the setters skip a part that is not bound.
 */
#include "src/ui/BoxFinishShowAnim.h"

#include "src/app/DebugUtil.h"
#include "src/app/GameObjectSp.h"

namespace brelm {

void BoxFinishShowAnim::Awake() {
  // IconAnim alone decides: when it is already bound, none of the other parts are looked up.
  if (!IconAnim) FindParts();
}

void BoxFinishShowAnim::FindParts() {
  engine::GameObject* obj = gameObject();
  IconAnim = GameObjectSp::Find<engine::Image>(obj, "IconAnim");
  BoxIcon = GameObjectSp::Find<engine::Image>(obj, "BoxIcon");
  BoxLizi = GameObjectSp::FindGameObject(obj, "BoxLizi");
  FinishImg = GameObjectSp::FindGameObject(obj, "FinishImg");
  BoxText = GameObjectSp::Find<engine::Text>(obj, "BoxText");
}

void BoxFinishShowAnim::SetBoxText(int threshold) {
  if (BoxText) BoxText->SetText(std::to_string(threshold));
}

void BoxFinishShowAnim::SetState(int state) {
  if (state < 0 || state > 2) {
    DebugUtil::LogError("宝箱显示超索引:" + std::to_string(state));
    return;
  }
  auto show = [](engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
  };
  // State 0 shows BoxIcon alone, 1 shows IconAnim with BoxLizi, and 2 shows BoxIcon with
  // FinishImg.
  show(IconAnim ? IconAnim->gameObject() : nullptr, state == 1);
  show(BoxIcon ? BoxIcon->gameObject() : nullptr, state != 1);
  show(BoxLizi.Get(), state == 1);
  show(FinishImg.Get(), state == 2);
}

void BoxFinishShowAnim::SetInitInfo(const std::string& sprite, int threshold) {
  if (IconAnim) GameObjectSp::SetSprite(IconAnim.Get(), sprite);
  if (BoxIcon) GameObjectSp::SetSprite(BoxIcon.Get(), sprite);
  SetBoxText(threshold);
}

}  // namespace brelm
