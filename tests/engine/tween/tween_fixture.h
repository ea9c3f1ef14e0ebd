#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/tween/tween.h"

namespace brelm::engine {

// A fresh world and loop on the virtual clock; frames of 1/60 s.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    Loop::Get().Reset();
    Loop::Get().SetClock(std::make_shared<VirtualClock>());
    Tweens::Reset();
  }
  void TearDown() override {
    Tweens::Reset();
    World::Get().Reset();
    Loop::Get().Reset();
  }

  static RectTransform* Rect(const std::string& name = "Item") {
    return GameObject::Create(name)->transform();
  }
  static void Advance(double seconds) { Loop::Get().Advance(seconds); }

  // One frame is 1/60 s; event times are checked to within a frame.
  static constexpr double kFrame = 1.0 / 60 + 1e-6;
};

}  // namespace brelm::engine
