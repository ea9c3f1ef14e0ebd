#include "src/app/AreaTop.h"

#include "engine/platform/platform.h"
#include "src/app/GameUtil.h"

namespace brelm {

float AreaTop::Inset() {
  if (!GameUtil::IsPortrait()) return 0;
  float inset = (float(GameUtil::ScreenHeight()) - GameUtil::SafeAreaTopEdge()) * GameUtil::RatioW();
  // The desktop editor has no notch of its own: it follows what the panels measured.
  if (engine::App::IsEditor() || inset < 0) inset = GameUtil::SafeAreaH;
  return inset;
}

void AreaTop::Awake() {
  float inset = Inset();
  if (inset <= 0) return;
  transform()->anchoredPosition.y += inset;
}

}  // namespace brelm
