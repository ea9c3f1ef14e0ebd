#pragma once
// Screen metrics in design units. The canvas scales with the screen's width, so one design unit
// is 1/1080 of the width and the visible height follows the aspect ratio. Taken from the screen
// at the first use and kept (the game runs in portrait only).
#include "engine/core/core.h"
#include "src/app/Singleton.h"

namespace brelm {

class GameUtil : public Singleton<GameUtil> {
 public:
  static constexpr float DesignW = 1080;
  static constexpr float DesignH = 1920;
  static engine::Vec2 DesignSize() { return {DesignW, DesignH}; }
  // The same two numbers under the names the banner room test reads.
  static constexpr float DesignSize_x = DesignW;
  static constexpr float DesignSize_y = DesignH;

  // The screen in design units if the height were matched (no reader).
  static engine::Vec2 MathHeight();
  // The screen in design units with the width matched.
  static engine::Vec2 MathWidth();
  // Design units per pixel along x and y (both from the width).
  static engine::Vec2 MathRatio();
  static float width() { return MathWidth().x; }
  static float height() { return MathWidth().y; }
  static float RatioW() { return MathRatio().x; }
  static float RatioH() { return MathRatio().y; }

  // The top safe-area inset in design units; -1 until the first panel measured it.
  inline static float SafeAreaH = -1;

  // Slide-in of list rows: start x, seconds of the slide, seconds between rows.
  static constexpr float DoLocalMoveX = 1200;
  static constexpr float LocalMoveXTime = 0.3f;
  static constexpr float WaitLocalTime = 0.08f;
  inline static bool IsRest = false;

  static void SetSafeArea() {}

  // The screen as the platform reports it now, in pixels (y up from the bottom edge).
  static int ScreenWidth();
  static int ScreenHeight();
  // The top edge of the safe area, in pixels from the bottom.
  static float SafeAreaTopEdge();
  static bool IsPortrait() { return ScreenHeight() >= ScreenWidth(); }

  // Tests and a changed screen: measure again at the next use, SafeAreaH back to -1.
  static void Reset();

 private:
  struct Metrics {
    float w, h;
  };
  static const Metrics& Get();
  inline static bool measured_ = false;
  inline static Metrics metrics_{0, 0};
};

}  // namespace brelm
