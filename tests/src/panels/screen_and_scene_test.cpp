/*
 * Checks the screen metrics, the top inset as panels and components apply it, and the scene
 * helpers for searching, colours, greying, sprites and removing children. Screen() hands the
 * engine a pixel size and clears the values GameUtil keeps, so it has to run before anything that
 * reads them, such as opening a panel or activating a component. The greying tests share a small
 * tree of a button, an icon and an inactive label. Some effects show within the call and others
 * only after frames have passed, and the tests step frames accordingly.
 */
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/ui/widgets.h"
#include "src/app/AreaTop.h"
#include "src/app/GameObjectSp.h"
#include "src/app/RecordGray.h"
#include "src/app/SafeAreaBG.h"
#include "tests/src/panels/panel_fixture.h"

namespace brelm::paneltest {
namespace {

using engine::LogLevel;
using engine::ScopedLogCapture;

// The engine's screen as the platform would report it: pixels and a top inset in pixels.
void Screen(int w, int h, float insetPx) {
  // The design width is fixed at 1080 units and everything else scales with it. A 1440 by 3200
  // screen with a 100 pixel inset becomes 2400 units high with an inset of 75.
  engine::UiScreen::Set(1080.f * h / w, insetPx * 1080.f / w, w, h);
  // Without this, GameUtil would go on answering with the screen it first read.
  GameUtil::Reset();
}

TEST(GameUtilMetrics, WidthIsMatchedAndHeightFollowsTheAspect) {
  struct Case {
    int w, h;
    // The ratio is design units per pixel, so 720 pixels across give 1080 / 720 = 1.5 and 1440
    // give 0.75.
    float height, ratio;
  };
  for (const Case& c : {Case{1080, 2400, 2400, 1}, Case{720, 1600, 2400, 1.5f},
                        Case{1440, 3200, 2400, 0.75f}, Case{1080, 1920, 1920, 1}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen(c.w, c.h, 0);
    EXPECT_FLOAT_EQ(GameUtil::width(), 1080);
    EXPECT_FLOAT_EQ(GameUtil::height(), c.height);
    EXPECT_FLOAT_EQ(GameUtil::RatioW(), c.ratio);
    EXPECT_FLOAT_EQ(GameUtil::RatioH(), c.ratio);
    // This height stays at 1920 whatever the screen's aspect.
    EXPECT_FLOAT_EQ(GameUtil::MathHeight().y, 1920);
  }
  // Fixed at the first use: a later screen change is not seen until a reset.
  Screen(1080, 2400, 0);
  (void)GameUtil::height();
  // Set on the engine directly, since Screen() would also reset GameUtil and hide that the old
  // height is kept.
  engine::UiScreen::Set(1920, 0, 1080, 1920);
  EXPECT_FLOAT_EQ(GameUtil::height(), 2400);
  GameUtil::Reset();
  // -1 is the value before an inset has been worked out; the landscape case below also ends with
  // it.
  EXPECT_EQ(GameUtil::SafeAreaH, -1);
}

class SafeAreaTest : public PanelEnv {
 protected:
  void SetUp() override {
    PanelEnv::SetUp();
    // A fatal failure here keeps the test body from running without a manager.
    ASSERT_TRUE(InitManager());
  }
};

TEST_F(SafeAreaTest, EveryPanelsTopEdgeSitsUnderTheInset) {
  struct Case {
    const char* name;
    int w, h;
    float insetPx;
    float safeH;     // design units
    float anchorY;   // top anchor of every panel
  };
  // In the first case 100 pixels are 75 units, and 1 - 75 / 2400 equals 1 - 100 / 3200 = 0.96875,
  // so the anchor can be written in pixels. In landscape the inset is ignored and the anchor stays
  // at 1.
  const Case cases[] = {
      {"1440 wide, 100 px notch", 1440, 3200, 100, 75, 1 - 100.f / 3200},
      {"no notch", 1080, 1920, 0, 0, 1},
      {"1080 wide, 100 px notch", 1080, 2400, 100, 100, 1 - 100.f / 2400},
      {"landscape", 1920, 1080, 100, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The manager lets go of its panels before they are destroyed, then is set up again for the
    // new screen size.
    UIMananger::Instance().Reset();
    // Walks a copy, because destroying a child changes the canvas's own list.
    for (auto* child : std::vector<engine::GameObject*>(canvas_->children()))
      engine::DestroyImmediate(child);
    Screen(c.w, c.h, c.insetPx);
    ASSERT_TRUE(InitManager());
    PopupPanel* a = Open<PopupPanel>();
    OtherPanel* b = Open<OtherPanel>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(GameUtil::SafeAreaH, c.safeH);
    EXPECT_FLOAT_EQ(a->UIRect->anchorMax.y, c.anchorY);
    // The second panel must be lowered by the same amount as the first, neither twice nor not at
    // all.
    EXPECT_FLOAT_EQ(b->UIRect->anchorMax.y, c.anchorY);
    EXPECT_FLOAT_EQ(a->UIRect->anchorMax.x, 1);
    if (c.w < c.h) {
      // The top edge in pixels is the safe area's top edge.
      float topPx = a->UIRect->anchorMax.y * GameUtil::height() / GameUtil::RatioH();
      // For the 1440 case this is 0.96875 * 2400 / 0.75 = 3100, which is 3200 - 100. The tolerance
      // covers float rounding.
      EXPECT_NEAR(topPx, c.h - c.insetPx, 0.01);
    }
  }
}

TEST_F(SafeAreaTest, RectHelpersActOnlyBelowTheInset) {
  Screen(1440, 3200, 100);  // inset 75 units, height 2400
  PopupPanel* p = Open<PopupPanel>();
  ASSERT_NE(p, nullptr);
  struct Case {
    const char* name;
    // A member pointer lets one loop run both helpers.
    void (UIPanel::*op)(float);
    float add;
    float anchorY;
  };
  const float lowered = 1 - 75.f / 2400;
  // With an inset of 75, SetUIRect(25) places the edge 25 units above the full height, while
  // SetRect(25) gives back 25 units of the inset and leaves 75 - 25 = 50. A value equal to the
  // inset or larger changes nothing.
  const Case cases[] = {
      {"SetUIRect 25", &UIPanel::SetUIRect, 25, 1 + 25.f / 2400},
      {"SetRect 25", &UIPanel::SetRect, 25, 1 - 50.f / 2400},
      {"SetUIRect at the inset", &UIPanel::SetUIRect, 75, lowered},
      {"SetRect above the inset", &UIPanel::SetRect, 80, lowered},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the lowered anchor, so a helper that does nothing is seen to leave it
    // there.
    p->UIRect->anchorMax = {1, lowered};
    (p->*c.op)(c.add);
    EXPECT_FLOAT_EQ(p->UIRect->anchorMax.y, c.anchorY);
  }
  // Drops the inset altogether instead of returning to the lowered anchor.
  p->ResetUIRect();
  EXPECT_EQ(p->UIRect->anchorMax, (engine::Vec2{1, 1}));
}

TEST_F(SafeAreaTest, AreaTopAndSafeAreaBackgroundOnADevice) {
  struct Case {
    const char* name;
    int w, h;
    float insetPx;
    float moved;
    float bgAnchor;
  };
  // With the notch, the top item rises by the full inset, from -120 to -20, and the background's
  // anchor goes past 1, to about 1.048, so it reaches beyond its parent's top edge. Without an
  // inset or in landscape both stay put.
  const Case cases[] = {
      {"100 px notch", 1080, 2400, 100, 100, 2400.f / 2290},
      {"no notch", 1080, 2400, 0, 0, 1},
      {"landscape", 2400, 1080, 100, 0, 1},
  };
  engine::App::SetMode(engine::PlatformMode::Device);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen(c.w, c.h, c.insetPx);
    engine::GameObject* top = engine::GameObject::Create("Top", canvas_);
    // Stays inactive until its position and component are in place, so the adjustment made on
    // activation starts from these values.
    top->SetActive(false);
    top->transform()->anchoredPosition = {0, -120};
    top->AddComponent<AreaTop>();
    engine::GameObject* bg = engine::GameObject::Create("BG", canvas_);
    bg->SetActive(false);
    bg->transform()->anchorMax = {1, 1};
    bg->AddComponent<SafeAreaBG>();
    // No frame is stepped before the checks, so both components must adjust during activation
    // itself.
    top->SetActive(true);
    bg->SetActive(true);
    EXPECT_FLOAT_EQ(top->transform()->anchoredPosition.y, -120 + c.moved);
    EXPECT_FLOAT_EQ(bg->transform()->anchorMax.y, c.bgAnchor);
  }
  // The mode is global, so it is put back for the tests that run later.
  engine::App::SetMode(engine::PlatformMode::Editor);
}

TEST(GameObjectSpFind, FirstMatchInDepthFirstOrderInactiveIncluded) {
  engine::World::Get().Reset();
  engine::GameObject* root = engine::GameObject::Create("A");
  engine::GameObject* b = engine::GameObject::Create("B", root);
  // This twin lies deeper but under the earlier child, so a depth-first search meets it before the
  // one directly under the root.
  engine::GameObject* deep = engine::GameObject::Create("Twin", b);
  engine::GameObject* later = engine::GameObject::Create("Twin", root);
  // Makes the first twin inactive through its parent; the search must still find it.
  b->SetActive(false);
  deep->AddComponent<engine::Image>();
  later->AddComponent<engine::Button>();
  EXPECT_EQ(GameObjectSp::FindGameObject(root, "Twin"), deep);
  EXPECT_EQ(GameObjectSp::FindGameObject(root, "A"), root);  // the object itself first
  EXPECT_NE(GameObjectSp::Find<engine::Image>(root, "Twin"), nullptr);
  EXPECT_EQ(GameObjectSp::Find<engine::Button>(root, "Twin"), nullptr);  // the first has none
  EXPECT_EQ(GameObjectSp::Find<engine::Image>(root, "twin"), nullptr);   // exact names
  EXPECT_EQ(GameObjectSp::FindGameObject(nullptr, "A"), nullptr);
  engine::RectTransform* t = nullptr;
  EXPECT_FALSE(GameObjectSp::TryFind(root, "Nope", t));
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(GameObjectSp::FindParentPath(root), "/A");
  EXPECT_EQ(GameObjectSp::FindParentPath(deep), "/A/B/Twin");
  EXPECT_EQ(GameObjectSp::FindParentPath(nullptr), "物体为空");
  engine::World::Get().Reset();
}

TEST(GameObjectSpColour, HtmlColoursAndNames) {
  struct Case {
    const char* html;
    bool ok;
    engine::Color c;
  };
  // Short forms double each digit: #0F08 reads as #00FF0088, and 0x88 / 255 is 136 / 255. Without
  // alpha digits the colour is opaque. Names match in any case but only as a whole, so "reddish"
  // is refused, as are five digits.
  const Case cases[] = {
      {"#FF0000", true, {1, 0, 0, 1}},
      {"#f00", true, {1, 0, 0, 1}},
      {"#00FF0080", true, {0, 1, 0, 128 / 255.f}},
      {"#0F08", true, {0, 1, 0, 136 / 255.f}},
      {"red", true, {1, 0, 0, 1}},
      {"Yellow", true, {1, 1, 0, 1}},
      {"#12345", false, {}},
      {"#GG0000", false, {}},
      {"reddish", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    // Starts from a colour that no case expects, so a parse reporting success without writing
    // anything would fail.
    engine::Color got{0.2f, 0.3f, 0.4f, 1};
    EXPECT_EQ(GameObjectSp::ParseHtmlColor(c.html, got), c.ok);
    if (c.ok) {
      EXPECT_NEAR(got.r, c.c.r, 1e-6);
      EXPECT_NEAR(got.g, c.c.g, 1e-6);
      EXPECT_NEAR(got.b, c.c.b, 1e-6);
      EXPECT_NEAR(got.a, c.c.a, 1e-6);
    }
  }
}

class GreyTest : public PanelEnv {
 protected:
  void SetUp() override {
    PanelEnv::SetUp();
    assets_.CopyFromAssets("Resources/Other/ColorGrayMat.json");
    assets_.CopyFromAssets("Resources/Other/ZTZGray.json");
    engine::AssetStore::Get().SetRoot(assets_.path());
    group = engine::GameObject::Create("Group", canvas_);
    img = engine::GameObject::Create("Icon", group)->AddComponent<engine::Image>();
    engine::GameObject* label = engine::GameObject::Create("Label", group);
    label->SetActive(false);  // inactive parts grey too
    text = label->AddComponent<engine::Text>();
    // The channels average 0.6, the grey expected below. Green already has that value, so the
    // tests look at red and blue.
    text->color = {0.9f, 0.6f, 0.3f, 1};
    button = group->AddComponent<engine::Button>();
  }
  engine::GameObject* group = nullptr;
  engine::Image* img = nullptr;
  engine::Text* text = nullptr;
  engine::Button* button = nullptr;
};

TEST_F(GreyTest, GreyingTwiceThenOneCancelRestoresTheFormerLook) {
  GameObjectSp::SetGray(group);
  Frames(3);
  EXPECT_TRUE(img->grey);
  EXPECT_TRUE(text->grey);
  EXPECT_NEAR(text->color.r, 0.6f, 1e-6);
  EXPECT_NEAR(text->color.b, 0.6f, 1e-6);
  // A second greying must not record 0.6 as the former colour, or the single cancel below would
  // restore grey.
  GameObjectSp::SetGray(group);  // already grey: nothing changes
  Frames(3);
  EXPECT_NEAR(text->color.r, 0.6f, 1e-6);
  GameObjectSp::SetButtonEnable(group, false);
  EXPECT_FALSE(button->interactable());

  // The checks follow without a frame in between, so the old look must be back at once.
  GameObjectSp::CancelGray(group);
  GameObjectSp::SetButtonEnable(group, true);
  EXPECT_FALSE(img->grey);
  EXPECT_FALSE(text->grey);
  EXPECT_EQ(text->color, (engine::Color{0.9f, 0.6f, 0.3f, 1}));
  EXPECT_TRUE(button->interactable());
}

TEST_F(GreyTest, CancellingWhatWasNeverGreyed) {
  ScopedLogCapture log;
  GameObjectSp::CancelGray(group);  // no records: nothing
  EXPECT_FALSE(img->grey);
  EXPECT_EQ(log.Lines().size(), 0u);
  // A record added by hand holds no former look, so cancelling through it logs an error with the
  // object's path.
  RecordGray* rec = img->gameObject()->AddComponent<RecordGray>();
  rec->CancelGray(img);
  EXPECT_EQ(log.Count("测试===取消置灰失败:/UICanvas/Group/Icon", LogLevel::Error), 1u);
}

TEST_F(GreyTest, ASpriteForAnImageGoneMeanwhileIsLogged) {
  assets_.CopyFromAssets("Assets/UITexture/common/icon_star.png");
  engine::AssetStore::Get().SetRoot(assets_.path());
  // This load succeeds, which proves the path good; the error later in the test can then only come
  // from the missing image.
  GameObjectSp::SetSprite(img, "Assets/UITexture/common/icon_star.png");
  Frames(3);
  ASSERT_NE(img->sprite, nullptr);
  engine::Image* gone = engine::GameObject::Create("Gone", group)->AddComponent<engine::Image>();
  ScopedLogCapture log;
  GameObjectSp::SetSprite(gone, "Assets/UITexture/common/icon_star.png");
  // Destroyed before the sprite arrives. The gone pointer must not be used after this.
  engine::DestroyImmediate(gone->gameObject());
  Frames(3);
  EXPECT_EQ(log.Count("加载图片设置失败:Assets/UITexture/common/icon_star.png", LogLevel::Error), 1u);
}

TEST_F(GreyTest, DestroyChildEmptiesTheListAtTheEndOfTheFrame) {
  GameObjectSp::DestroyChild(group);
  // Both children count, including the inactive label.
  EXPECT_EQ(group->childCount(), 2u);  // still there within the frame
  Frames(1);
  EXPECT_EQ(group->childCount(), 0u);
}

}  // namespace
}  // namespace brelm::paneltest
