#pragma once
// The design screen: 1080 units wide, as tall as the output's aspect ratio makes it (at least
// 1920 when the output is wider than 9:16), with the top safe-area inset in design units.
#include "engine/core/core.h"

namespace brelm::engine {

class UiScreen {
 public:
  static constexpr float kWidth = 1080;
  static float Width() { return kWidth; }
  static float Height();
  // Top inset (notch, status bar) in design units; the setting "platform.safe_area_top" (pixels
  // of the output) sets it at start, tests set it directly.
  static float SafeAreaTop();
  // Output pixels, for code that reasons in screen pixels (flick thresholds).
  static int PixelWidth();
  static int PixelHeight();
  static void Set(float designHeight, float safeAreaTopUnits, int pixelWidth, int pixelHeight);
  static uint64_t version();  // bumps on every change

  // Makes `o` a root canvas covering the design screen (pivot at its lower-left corner, so world
  // space is design units with the origin at the screen's lower left, y up).
  static class Canvas* MakeRootCanvas(GameObject* o, int sortingOrder = 0);
  // Re-sizes every root canvas to the current screen.
  static void FitRootCanvases();
};

}  // namespace brelm::engine
