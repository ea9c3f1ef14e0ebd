/*
 * Turns the top inset into an upper anchor above 1: height 1920 and inset 90 give 1920 / 1820,
 * about 1.055.
 */
#include "src/app/SafeAreaBG.h"

#include "src/app/AreaTop.h"
#include "src/app/GameUtil.h"

namespace brelm {

void SafeAreaBG::Awake() {
  float inset = AreaTop::Inset();
  if (inset <= 0) return;
  float h = GameUtil::height();
  transform()->anchorMax = {1, h / (h - (inset + 10))};
}

}  // namespace brelm
