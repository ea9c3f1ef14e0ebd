#include "src/app/PosUtil.h"

#include "engine/ui/events.h"
#include "src/app/GameUtil.h"

namespace brelm {

engine::Vec2 PosUtil::InputTrue() {
  // The event system keeps the pointer in design units; the screen has width / 1080 pixels each.
  engine::Vec2 design = engine::EventSystem::Get().pointer().position;
  float px = float(GameUtil::ScreenWidth()) / GameUtil::DesignW;
  return design * px;
}

engine::Vec2 PosUtil::InputPos() {
  engine::Vec2 p = InputTrue();
  engine::Vec2 r = GameUtil::MathRatio();
  ChangeV = {p.x * r.x, p.y * r.y};
  return ChangeV;
}

engine::Vec2 PosUtil::InputCentre() {
  engine::Vec2 p = InputTrue();
  ChangeV = {p.x * GameUtil::RatioW() - GameUtil::width() / 2,
             p.y * GameUtil::RatioH() - GameUtil::height() / 2};
  return ChangeV;
}

}  // namespace brelm
