/*
 * Places one plane and animates its climb. InitAircraftItem puts it at BottomPos, and
 * MoveAircraftItem fills in the racer and tweens to the height PlaneY gives. The owner sets Index,
 * BottomPos and LittleHeight before calling them.
 */
#include "src/Script/UIScript/events/UIActFlyItem.h"

#include <algorithm>

#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "src/Script/UIScript/events/EventPanelParts.h"
#include "src/Script/UIScript/events/RankName.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"

namespace brelm {

using namespace event_parts;

float UIActFlyItem::PlaneY(int32_t num, float bottom, float step) {
  // With bottom 89 and step 40, num 3 gives 209, num 9 is cut to 7 and gives 369, and a negative
  // num stays at 89.
  return bottom + static_cast<float>(std::min(std::max(num, 0), kShownSteps)) * step;
}

void UIActFlyItem::InitAircraftItem() {
  engine::GameObject* root = gameObject();
  if (Index == 0) SetIcon(root, "Aircraft", kOwnPlane);
  Show(root, "Img", false);
  Show(root, "Icon", false);
  if (engine::GameObject* plane = Part(root, "Aircraft")) {
    engine::RectTransform* r = plane->transform();
    engine::Tweens::Kill(r);
    r->anchoredPosition = {0, BottomPos};
  }
}

void UIActFlyItem::MoveAircraftItem(const Flying& fly) {
  engine::GameObject* root = gameObject();
  if (Index == 0) SetIcon(root, "Aircraft", kOwnPlane);
  if (engine::GameObject* name = Part(root, "Name"))
    RankName::Apply(name->GetComponent<engine::Text>(), fly.nickName, fly.pass);
  Show(root, "Icon", true);
  SetIcon(root, "Icon", PathUtil::Instance().GetCityIconPath(fly.regIcon));
  engine::GameObject* plane = Part(root, "Aircraft");
  if (!plane) return;
  engine::RectTransform* r = plane->transform();
  engine::Handle<engine::GameObject> hold(root);
  const bool marker = ShowMarker(fly.num);
  // A climb still running would move the same rectangle as the new one, so it is ended first.
  engine::Tweens::Kill(r);
  engine::Tweens::AnchorPosY(r, PlaneY(fly.num, BottomPos, LittleHeight), kMoveSeconds)
      .SetTarget(r)
      .OnComplete([hold, marker] {
        if (engine::GameObject* o = hold.Get()) Show(o, "Img", marker);
      });
}

}  // namespace brelm
