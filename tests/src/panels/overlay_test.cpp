/*
 * Checks the two overlays that lie above the panels: the waiting screen UIWait and the short
 * rising tips of UITips. The first table tests how UIWait reads its opacity from the opening
 * parameters. OverlayTest then opens it through the panel manager and follows mask, spinner and
 * darkening along the virtual clock, including closing and reopening. TipsTest goes through
 * ComUtil::Tips, which loads the overlay on first use and reuses it afterwards. The times given to
 * Advance matter: they are chosen to fall just before or just after a step that is due.
 */
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/ui/events.h"
#include "src/ui/RTLText.h"
#include "src/ui/UITips.h"
#include "engine/tween/tween.h"
#include "src/ui/UIWait.h"
#include "tests/src/panels/panel_fixture.h"

namespace brelm::paneltest {
namespace {

using engine::LogLevel;
using engine::ScopedLogCapture;

// Parameters keep their exact type, so float, double and int are each accepted, while true and
// "0.8" are not numbers here. Those two give the default 0.01 with a warning; an empty list gives
// the same default silently.
TEST(UIWaitAlpha, TheFirstParameterWhenItIsANumber) {
  struct Case {
    const char* name;
    UIPanel::Params param;
    float alpha;
    bool warns;
  };
  const Case cases[] = {
      {"none", {}, 0.01f, false},
      {"float", {0.8f}, 0.8f, false},
      {"double", {0.5}, 0.5f, false},
      {"int", {1}, 1.0f, false},
      {"only the first counts", {0.3f, std::string("x")}, 0.3f, false},
      {"text", {std::string("0.8")}, 0.01f, true},
      {"bool", {true}, 0.01f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps one case's warning out of the next count.
    ScopedLogCapture log;
    EXPECT_FLOAT_EQ(UIWait::AlphaOf(c.param), c.alpha);
    EXPECT_EQ(log.Count("UIWait: the first parameter is not a number", LogLevel::Warning),
              c.warns ? 1u : 0u);
  }
}

class OverlayTest : public PanelEnv {
 protected:
  // The manager must have read the registry before anything can open; a fatal failure here keeps
  // the test body from running.
  void SetUp() override {
    PanelEnv::SetUp();
    ASSERT_TRUE(InitManager());
  }
  UIWait* OpenWait(UIPanel::Params p = {}) { return Open<UIWait>(std::move(p)); }
  // Reads MaskImg without a null check, so it suits only overlays whose template has that image.
  static float MaskAlpha(UIWait* w) { return w->MaskImg->color.a; }
};

TEST_F(OverlayTest, ShowSequenceHidesTheMaskForOneFixedStepThenTurnsTheSpinner) {
  UIWait* w = nullptr;
  bool maskOn = true, circleOn = true;
  // The state is sampled inside the completion, since the mask and spinner are back on a fixed
  // step later and a check after the wait could miss them being off.
  UIMananger::Instance().Show<UIWait>(false, [&](UIWait* q) {
    w = q;
    maskOn = q->MaskBtn->gameObject()->activeSelf();
    circleOn = q->Circle->gameObject()->activeSelf();
  });
  ASSERT_TRUE(RunUntil([&] { return w != nullptr; }));
  EXPECT_FALSE(maskOn);
  EXPECT_FALSE(circleOn);
  engine::GameObject* mask = w->MaskBtn->gameObject();
  engine::GameObject* circle = w->Circle->gameObject();
  EXPECT_FLOAT_EQ(MaskAlpha(w), 0.01f);
  FixedSteps(2);
  EXPECT_TRUE(mask->activeSelf());
  EXPECT_TRUE(circle->activeSelf());
  engine::Loop::Get().Advance(1.0);  // half a turn, clockwise
  // At 180 degrees a second the tolerance of 12 is about 0.07 s, room for the turning already done
  // during the two fixed steps.
  EXPECT_NEAR(w->Circle->localRotationZ, -180, 12);
  // Taps on the mask reach nothing below it.
  engine::GameObject* below = engine::GameObject::Create("UIBelow", canvas_);
  // First among its siblings, the button lies under the overlay and fills the canvas, so the tap
  // in the middle would reach it if the mask let it through.
  below->SetSiblingIndex(0);
  below->transform()->StretchToParent();
  bool tapped = false;
  auto* button = below->AddComponent<engine::Button>();
  below->AddComponent<engine::Image>();
  button->onClick.AddListener([&] { tapped = true; });
  engine::EventSystem::Get().PointerDown({540, 960});
  engine::EventSystem::Get().PointerUp({540, 960});
  EXPECT_FALSE(tapped);
}

// A closed overlay leaves nothing turning: its spinner would keep a still screen at full rate.
TEST_F(OverlayTest, AClosedOverlayStopsItsSpinner) {
  UIWait* w = OpenWait();
  FixedSteps(2);
  engine::Loop::Get().Advance(0.5);
  // Without proof that the spinner was turning, finding it still after the close would mean
  // nothing.
  ASSERT_TRUE(engine::Tweens::IsTweening(w->Circle.Get()));
  UIMananger::Instance().Hide<UIWait>();
  engine::Loop::Get().Advance(0.1);
  EXPECT_FALSE(engine::Tweens::IsTweening(w->Circle.Get()));
  EXPECT_EQ(OpenWait(), w);
  FixedSteps(2);
  engine::Loop::Get().Advance(0.1);
  EXPECT_TRUE(engine::Tweens::IsTweening(w->Circle.Get())) << "turns again when opened again";
}

TEST_F(OverlayTest, ALongWaitDarkensTheMaskAShortOneNever) {
  UIWait* w = OpenWait({0.8f});
  EXPECT_FLOAT_EQ(MaskAlpha(w), 0.8f);
  // 3.5 s is past the three-second delay but within the darkening; the next 0.7 s make 4.2 s, when
  // it is complete.
  engine::Loop::Get().Advance(3.5);
  EXPECT_GT(MaskAlpha(w), 0.8f);
  EXPECT_LT(MaskAlpha(w), 1.0f);
  engine::Loop::Get().Advance(0.7);
  EXPECT_FLOAT_EQ(MaskAlpha(w), 1.0f);

  // Closed and opened again: the new opacity and a fresh three seconds.
  UIMananger::Instance().Hide<UIWait>();
  EXPECT_FALSE(w->gameObject()->activeSelf());
  EXPECT_EQ(OpenWait(), w);
  EXPECT_FLOAT_EQ(MaskAlpha(w), 0.01f);
  engine::Loop::Get().Advance(2.5);
  UIMananger::Instance().Hide<UIWait>();
  // 5.5 s after the reopening the darkening would be long finished, so an unchanged 0.01 shows
  // that closing at 2.5 s cancelled it.
  engine::Loop::Get().Advance(3.0);
  EXPECT_FLOAT_EQ(MaskAlpha(w), 0.01f);
}

TEST_F(OverlayTest, OpeningTheOpenOverlayChangesNeitherOpacityNorDelay) {
  UIWait* w = OpenWait({0.8f});
  engine::Loop::Get().Advance(2.0);
  EXPECT_EQ(OpenWait({0.2f}), w);
  EXPECT_FLOAT_EQ(MaskAlpha(w), 0.8f);
  // Had the second opening restarted the delay, only 2.2 s of it would have passed and the mask
  // would not be opaque yet.
  engine::Loop::Get().Advance(2.2);  // 4.2 s after the first opening
  EXPECT_FLOAT_EQ(MaskAlpha(w), 1.0f);
}

TEST_F(OverlayTest, AnOverlayTemplateWithoutItsPartsStillOpensAndCloses) {
  assets_.Write("Assets/UIPrefab/UIWait.prefab",
                R"({"name": "UIWait", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                    "components": [{"type": "UIWait", "MaskBtn": "NoSuchChild"}]})");
  engine::AssetStore::Get().SetRoot(assets_.path());
  ScopedLogCapture log;
  UIWait* w = OpenWait({0.5f});
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(log.Count("UIWait: the template lacks MaskBtn", LogLevel::Error), 1u);
  // These waits go past the mask's return, the spinner's start and the darkening, so each of them
  // runs on the incomplete template without a crash.
  FixedSteps(3);
  engine::Loop::Get().Advance(4.0);
  UIMananger::Instance().Hide<UIWait>();
  EXPECT_FALSE(w->gameObject()->activeSelf());
}

class TipsTest : public PanelEnv {
 protected:
  // Null until the first tip's overlay has loaded. Body() goes through it unchecked, so wait for
  // Tip() first.
  static UITips* Tip() { return ComUtil::UITipsRef.Get(); }
  static engine::RectTransform* Body() { return Tip()->TipsBG->transform(); }
};

TEST_F(TipsTest, TheFirstTipLoadsTheOverlayAndRisesFromTheMiddle) {
  ComUtil::Tips("体力已满", 1.0f);
  EXPECT_EQ(Tip(), nullptr);  // on its way
  ASSERT_TRUE(RunUntil([] { return Tip() != nullptr; }));
  UITips* tip = Tip();
  EXPECT_EQ(tip->gameObject()->parent(), canvas_);
  EXPECT_EQ(tip->HintContent, "体力已满");
  // No table has the text: it shows as written.
  EXPECT_EQ(static_cast<RTLText*>(tip->TipsText.Get())->OriginalText(), "体力已满");
  EXPECT_TRUE(tip->UITipsCom->activeSelf());
  EXPECT_FLOAT_EQ(tip->StartY, 960);
  EXPECT_FLOAT_EQ(tip->EndY, 1160);
  EXPECT_NEAR(Body()->localPosition().x, 540, 0.01);
  // The rise may already have begun when the wait ends: 200 units in one second are about 3 a
  // frame, so 20 leaves room for a few frames.
  EXPECT_NEAR(Body()->localPosition().y, 960, 20);
  // Its body's origin is the screen's lower left: the tip starts at the screen's centre.
  EXPECT_NEAR(Body()->position().x, 540, 0.01);
  // Just past the 1.0 s passed to Tips, when the rise has ended and the tip is hidden.
  engine::Loop::Get().Advance(1.05);
  EXPECT_NEAR(Body()->localPosition().y, 1160, 0.01);
  EXPECT_FALSE(tip->UITipsCom->activeSelf());
}

TEST_F(TipsTest, ASecondTipReplacesTheOneRising) {
  ComUtil::Tips("看视频失败", 0.8f);
  ASSERT_TRUE(RunUntil([] { return Tip() != nullptr; }));
  engine::Loop::Get().Advance(0.5);
  UITips* tip = Tip();
  ComUtil::Tips("无限体力中", 0.8f);
  EXPECT_EQ(Tip(), tip);  // the same overlay, at once
  EXPECT_EQ(tip->HintContent, "无限体力中");
  EXPECT_FLOAT_EQ(Body()->localPosition().y, 960);
  engine::Loop::Get().Advance(0.5);  // the first tip's rise would have ended here
  EXPECT_TRUE(tip->UITipsCom->activeSelf());
  // The second tip has now had 0.85 s of its 0.8 s. The first would have ended at 0.8 s, which the
  // check at 1.0 s above rules out.
  engine::Loop::Get().Advance(0.35);
  EXPECT_FALSE(tip->UITipsCom->activeSelf());
  EXPECT_EQ(canvas_->GetComponentsInChildren<UITips>(true).size(), 1u);
}

TEST_F(TipsTest, TipsAskedForWhileTheOverlayLoadsMakeOneOverlayShowingTheLast) {
  ComUtil::Tips("看视频失败", 0.8f);
  ComUtil::Tips("体力已满", 1.0f);
  ASSERT_TRUE(RunUntil([] { return Tip() != nullptr; }));
  // Gives a second overlay time to turn up, in case each of the two requests loaded its own.
  Frames(3);
  EXPECT_EQ(canvas_->GetComponentsInChildren<UITips>(true).size(), 1u);
  EXPECT_EQ(Tip()->HintContent, "体力已满");
}

TEST_F(TipsTest, AMissingTemplateShowsNothingAndTheNextTipTriesAgain) {
  std::filesystem::remove(assets_.path() / "Assets/UIPrefab/UITips.prefab");
  engine::AssetStore::Get().SetRoot(assets_.path());
  ComUtil::Tips("体力已满", 1.0f);
  Frames(5);
  EXPECT_EQ(Tip(), nullptr);
  // The template is back under the same root, so the second tip succeeds only if the failed load
  // left nothing behind that blocks a new one.
  assets_.CopyFromAssets("Assets/UIPrefab/UITips.prefab");
  ComUtil::Tips("体力已满", 1.0f);
  EXPECT_TRUE(RunUntil([] { return Tip() != nullptr; }));
}

}  // namespace
}  // namespace brelm::paneltest
