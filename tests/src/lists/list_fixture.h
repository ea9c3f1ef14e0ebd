#pragma once
// What the list and page tests stand on: a virtual clock, a fresh object tree, a 1080 x 1920
// screen with a root canvas, the list types registered and the home page state as at start-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/json/json.h"
#include "engine/loop/loop.h"
#include "engine/assets/template.h"
#include "engine/tween/tween.h"
#include "engine/ui/events.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_assets.h"
#include "src/app/GameUtil.h"
#include "src/ui/ListTypes.h"
#include "src/ui/SCUtil.h"

namespace brelm::liststest {

class ListEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Get().Reset();
    engine::Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
    engine::World::Get().Reset();
    engine::Tweens::Reset();
    engine::EventSystem::Get().Reset();
    RegisterListTypes();
    engine::UiScreen::Set(1920, 0, 1080, 1920);
    GameUtil::Reset();
    SCUtil::PageIndex = SCUtil::kHomePage;
    SCUtil::IsSlide = true;
    SCUtil::RollDistance = 50;
    SCUtil::srcollRectUpdata = {};
    canvas_ = engine::GameObject::Create("UICanvas");
    engine::UiScreen::MakeRootCanvas(canvas_);
  }
  void TearDown() override {
    SCUtil::IsSlide = true;
    SCUtil::PageIndex = SCUtil::kHomePage;
    engine::EventSystem::Get().Reset();
    engine::World::Get().Reset();
    engine::Tweens::Reset();
    engine::Loop::Get().Reset();
    GameUtil::Reset();
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Loop::Get().Advance(1.0 / 60);
  }
  static void Seconds(double s) { engine::Loop::Get().Advance(s); }

  // Builds a template from JSON text under the canvas; fails the test when it does not parse.
  engine::GameObject* Build(const std::string& json) {
    std::string reason;
    auto tpl = engine::Template::Parse(engine::Json::parse(json), "test", "Test", nullptr, reason);
    EXPECT_TRUE(tpl) << reason;
    if (!tpl) return nullptr;
    keep_ = tpl;
    return tpl->InstantiateNamed(canvas_, "Built");
  }

  engine::GameObject* canvas_ = nullptr;
  std::shared_ptr<engine::Template> keep_;
};

}  // namespace brelm::liststest
