/*
 * Measures the screen once and scales it to design units for the Math methods, while the pixel
 * queries ask the platform again on every call.
 */
#include "src/app/GameUtil.h"

#include <algorithm>

#include "engine/ui/screen.h"

namespace brelm {

// Clamped to 1 because both sizes later serve as divisors.
int GameUtil::ScreenWidth() { return std::max(1, engine::UiScreen::PixelWidth()); }
int GameUtil::ScreenHeight() { return std::max(1, engine::UiScreen::PixelHeight()); }

float GameUtil::SafeAreaTopEdge() {
  // The engine keeps the inset in its design units; one of them is width / 1080 pixels.
  float insetPx = engine::UiScreen::SafeAreaTop() * float(ScreenWidth()) / DesignW;
  // On a 1440 x 2960 screen an inset of 60 units is 80 pixels, which puts the edge at 2880.
  return float(ScreenHeight()) - insetPx;
}

const GameUtil::Metrics& GameUtil::Get() {
  if (!measured_) {
    metrics_ = {float(ScreenWidth()), float(ScreenHeight())};
    measured_ = true;
  }
  return metrics_;
}

engine::Vec2 GameUtil::MathHeight() {
  const Metrics& m = Get();
  return {DesignH / m.h * m.w, DesignH};
}

engine::Vec2 GameUtil::MathWidth() {
  const Metrics& m = Get();
  // 1440 x 2960 pixels give 1080 x 2220 units.
  return {DesignW, DesignW / m.w * m.h};
}

engine::Vec2 GameUtil::MathRatio() {
  const Metrics& m = Get();
  return {DesignW / m.w, DesignW / m.w};
}

void GameUtil::Reset() {
  measured_ = false;
  SafeAreaH = -1;
}

}  // namespace brelm
