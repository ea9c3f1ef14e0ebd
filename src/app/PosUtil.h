#pragma once
// The pointer in design units, and the fly-to targets of reward animations (design units, set
// by the home and level screens when they lay out).
#include "engine/core/core.h"
#include "src/app/Singleton.h"

namespace brelm {

class PosUtil : public Singleton<PosUtil> {
 public:
  engine::Vec2 HomeAreaPos, HomeLevelPos, HomeGoldBtnPos, HomeGoldIconPos, MainDownHomBtn,
      HomeProps10006;
  engine::Vec2 LevelProps10001, LevelProps10002, LevelProps10003, LevelProps10004;

  // The last computed pointer position.
  inline static engine::Vec2 ChangeV{};

  // The pointer in pixels from the screen's lower left.
  static engine::Vec2 InputTrue();
  // The pointer in design units from the lower left.
  static engine::Vec2 InputPos();
  // The pointer in design units from the screen's centre.
  static engine::Vec2 InputCentre();
};

}  // namespace brelm
