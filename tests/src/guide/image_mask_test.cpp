// The mask with a hole: four bands around the target (and what lies under it), touches taken
// everywhere but inside the target's own rect, a closed hole, and a target that moves.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/core/frame_work.h"
#include "engine/loop/loop.h"
#include "engine/render/render.h"
#include "engine/ui/events.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/widgets.h"
#include "src/ui/ImageMask.h"

namespace brelm {
namespace {

using engine::Vec2;

class ImageMaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Get().Reset();
    engine::Loop::Get().Reset();
    engine::EventSystem::Get().Reset();
    engine::Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
    engine::UiScreen::Set(1920, 0, 1080, 1920);
    root = engine::GameObject::Create("UICanvas");
    engine::UiScreen::MakeRootCanvas(root);
    // A button under the mask, and the target the hole lies over.
    under = Box("Under", root, 540, 960, 400, 400)->gameObject()->AddComponent<engine::Button>();
    under->onClick.AddListener([this] { ++taps; });
    target = Box("Target", root, 540, 960, 200, 200)->transform();
    target->gameObject()->GetComponent<engine::Image>()->raycastTarget = false;
    engine::GameObject* m = engine::GameObject::Create("Mask", root);
    m->SetActive(false);
    m->transform()->StretchToParent();
    mask = m->AddComponent<ImageMask>();
    mask->color = {1, 0, 0, 1};
    m->AddComponent<engine::Button>();
  }
  void TearDown() override {
    engine::World::Get().Reset();
    engine::Loop::Get().Reset();
  }
  engine::Image* Box(const char* name, engine::GameObject* parent, float x, float y, float w, float h) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    engine::RectTransform* rt = o->transform();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    auto* img = o->AddComponent<engine::Image>();
    img->color = {0, 0, 1, 1};
    return img;
  }
  // Red where the mask draws, at design point p.
  bool Red(Vec2 p) {
    ui->Draw(true);
    engine::Bitmap shot = renderer->ReadPixels();
    const uint8_t* px = shot.at(int(p.x / 4), int((1920 - p.y) / 4));
    return px[0] > 200 && px[1] < 50 && px[2] < 50;
  }
  int TapAt(Vec2 p) {
    const int before = taps;
    engine::EventSystem::Get().PointerDown(p);
    engine::EventSystem::Get().PointerUp(p);
    return taps - before;
  }
  std::unique_ptr<engine::Renderer> renderer = engine::CreateRenderer(engine::RendererKind::Software, 270, 480);
  std::unique_ptr<engine::UiRenderer> ui = std::make_unique<engine::UiRenderer>(*renderer);
  engine::GameObject* root = nullptr;
  engine::Button* under = nullptr;
  engine::RectTransform* target = nullptr;
  ImageMask* mask = nullptr;
  int taps = 0;
};

TEST_F(ImageMaskTest, WithoutATargetItCoversAndTakesEverything) {
  mask->gameObject()->SetActive(true);
  EXPECT_TRUE(Red({540, 960}));
  EXPECT_TRUE(Red({20, 20}));
  EXPECT_EQ(TapAt({540, 960}), 0);
}

TEST_F(ImageMaskTest, TheHoleShowsTheTargetAndPassesItsTouchesOnly) {
  // A child reaching out beside the target: the drawn hole covers it, its touches are taken.
  engine::RectTransform* child = Box("Wing", target->gameObject(), 300, 100, 200, 100)->transform();
  child->gameObject()->GetComponent<engine::Image>()->raycastTarget = false;
  mask->inner_trans = target;
  mask->gameObject()->SetActive(true);
  EXPECT_FALSE(Red({540, 960}));   // inside the target
  EXPECT_FALSE(Red({700, 960}));   // over the child, beside the target
  EXPECT_TRUE(Red({540, 1200}));   // above the hole
  EXPECT_TRUE(Red({300, 960}));    // left of it
  EXPECT_EQ(TapAt({540, 960}), 1);  // through the hole to the button
  EXPECT_EQ(TapAt({700, 960}), 0);  // the child's part is outside the target's own rect
  EXPECT_EQ(TapAt({400, 960}), 0);  // on the button but outside the hole

  // A target scaled to nothing closes the hole: every touch is taken.
  target->localScale = {0, 0, 0};
  mask->SetTarget(target);
  EXPECT_TRUE(Red({540, 960}));
  EXPECT_EQ(TapAt({540, 960}), 0);
}

TEST_F(ImageMaskTest, AMovedTargetIsFollowedOnlyWithRealtimeRefresh) {
  mask->inner_trans = target;
  mask->gameObject()->SetActive(true);
  target->anchoredPosition = {540, 400};
  engine::Loop::Get().RunFrames(1);
  // The drawn hole stays where the target was; touches follow the target itself.
  EXPECT_FALSE(Red({540, 960}));
  EXPECT_TRUE(Red({540, 400}));
  EXPECT_EQ(TapAt({540, 960}), 0);
  mask->realtimeRefresh = true;
  engine::Loop::Get().RunFrames(1);
  EXPECT_TRUE(Red({540, 960}));
  EXPECT_FALSE(Red({540, 400}));

  // A still target leaves the hole as it is: nothing to redraw, nothing to poll for.
  ui->Draw(true);
  engine::Loop::Get().RunFrames(3);
  EXPECT_FALSE(ui->Draw());
  EXPECT_EQ(engine::PollingComponents(false), 0)
      << ::testing::PrintToString(engine::PollingComponentNames());
  // A child of the target dragged out by a plain write opens the hole over it too.
  engine::Image* badge = Box("Badge", target->gameObject(), 0, 0, 60, 60);
  engine::Loop::Get().RunFrames(1);
  EXPECT_TRUE(Red({240, 400}));
  badge->transform()->anchoredPosition = {-200, 100};  // from the target's lower left corner
  engine::Loop::Get().RunFrames(1);
  EXPECT_FALSE(Red({240, 400}));
  EXPECT_FALSE(Red({540, 400}));
}

}  // namespace
}  // namespace brelm
