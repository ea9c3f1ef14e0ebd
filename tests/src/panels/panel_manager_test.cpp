/*
 * Drives UIMananger through opening, closing and its guards, and reads the results from the panel
 * counters, the stack, the log and the started sounds. A first opening goes through the UIWait
 * overlay: it is shown while the template loads and hidden before the panel is entered, while
 * NowLoadUI holds the name. Later openings reuse the object. Window sounds pass a gate that stays
 * closed for five fixed steps, so tests that count sounds first let those steps go by.
 * RegistryTest covers the reading of the panel table itself.
 */
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "src/ui/UIWait.h"
#include "tests/src/panels/panel_fixture.h"

namespace brelm::paneltest {
namespace {

using engine::LogLevel;
using engine::ScopedLogCapture;

class PanelManagerTest : public PanelEnv {
 protected:
  void SetUp() override {
    PanelEnv::SetUp();
    ASSERT_TRUE(InitManager());
  }
  UIMananger& M() { return UIMananger::Instance(); }
  // Null until a first opening has made the overlay, so tests that check it directly open a panel
  // before.
  UIWait* Wait() { return M().GetUIPanle<UIWait>(); }
};

TEST_F(PanelManagerTest, FirstOpeningMakesThePanelBehindTheOverlayAndKeepsIt) {
  PopupPanel* p = Open<PopupPanel>({std::string("hello")});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->enters, 1);
  EXPECT_EQ(std::any_cast<std::string>(p->lastParam.at(0)), "hello");
  EXPECT_EQ(p->gameObject()->name(), "TestPopup");
  EXPECT_EQ(p->gameObject()->parent(), canvas_);
  EXPECT_EQ(M().GetUIPanle<PopupPanel>(), p);
  EXPECT_TRUE(M().GetActive<PopupPanel>());
  // The overlay was made first, shown, and hidden again just before the panel was entered.
  ASSERT_NE(Wait(), nullptr);
  EXPECT_FALSE(Wait()->gameObject()->activeSelf());
  EXPECT_TRUE(M().NowLoadUI.empty());
  EXPECT_EQ(Stack(), (std::vector<std::string>{"TestPopup"}));
  EXPECT_EQ(M().GetPeekUIPanel(), "TestPopup");

  // Closed and opened again: the same object, brought to the front with its rect reset.
  M().Hide<PopupPanel>();
  EXPECT_FALSE(p->gameObject()->activeSelf());
  EXPECT_TRUE(Stack().empty());
  // A newer sibling takes the last place, so the panel can be in front again only if the manager
  // moves it there. The changed position and scale do the same for the rect reset.
  engine::GameObject::Create("UISomethingNewer", canvas_);
  p->transform()->anchoredPosition = {30, 40};
  p->transform()->localScale = {2, 2, 2};
  EXPECT_EQ(Open<PopupPanel>(), p);
  EXPECT_EQ(p->enters, 2);
  EXPECT_EQ(p->gameObject()->GetSiblingIndex(), int(canvas_->childCount()) - 1);
  EXPECT_EQ(p->transform()->anchoredPosition, (engine::Vec2{0, 0}));
  EXPECT_EQ(p->transform()->localScale, (engine::Vec3{1, 1, 1}));
}

TEST_F(PanelManagerTest, WhileAPanelLoadsTheOverlayStandsAndThePeekIsTheLoadingPanel) {
  // The overlay has to exist already, otherwise it would itself be loading and could not be active
  // right after Show.
  ASSERT_NE(Open<OtherPanel>(), nullptr);  // makes the overlay
  bool done = false;
  M().Show<PopupPanel>(false, [&](PopupPanel*) { done = true; });
  // The overlay is open at once (it exists); the template is still on its way.
  EXPECT_TRUE(Wait()->gameObject()->activeSelf());
  EXPECT_EQ(M().NowLoadUI, (std::vector<std::string>{"TestPopup"}));
  EXPECT_EQ(M().GetPeekUIPanel(), "TestPopup");
  ASSERT_TRUE(RunUntil([&] { return done; }));
  EXPECT_FALSE(Wait()->gameObject()->activeSelf());
}

TEST_F(PanelManagerTest, TwoOpeningsOfACreatedPanelInOneFrameOpenItOnce) {
  PopupPanel* p = Open<PopupPanel>();
  // Hidden first, since a panel that is still open takes another path and is handed back at once.
  M().Hide<PopupPanel>();
  ScopedLogCapture log;
  int first = 0, second = 0;
  M().Show<PopupPanel>(false, [&](PopupPanel*) { ++first; });
  M().Show<PopupPanel>(false, [&](PopupPanel*) { ++second; });
  EXPECT_EQ(log.Count("在短时间内打开两次界面:TestPopup", LogLevel::Error), 1u);
  // The first goes on after one fixed step.
  EXPECT_EQ(first, 0);
  FixedSteps(2);
  EXPECT_EQ(first, 1);
  // The second request is dropped for good, its completion included; a caller that relies on it
  // would wait forever.
  EXPECT_EQ(second, 0);
  // One entry from the opening at the start and one from the reopening, none from the dropped
  // request.
  EXPECT_EQ(p->enters, 2);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"TestPopup"}));
}

TEST_F(PanelManagerTest, AnOpenPanelIsNotEnteredAgainButTheCallerGetsIt) {
  PopupPanel* p = Open<PopupPanel>();
  // Lets the sound gate open again, so a sound wrongly played below would be heard and counted.
  FixedSteps(6);
  ScopedLogCapture log;
  size_t played = Played().size();
  PopupPanel* got = nullptr;
  M().Show<PopupPanel>(false, [&](PopupPanel* q) { got = q; });
  EXPECT_EQ(got, p);  // at once
  EXPECT_EQ(log.Count("测试===在短时间内打开两次界面GetActive:TestPopup", LogLevel::Warning), 1u);
  FixedSteps(10);
  EXPECT_EQ(p->enters, 1);
  EXPECT_FALSE(Wait()->gameObject()->activeSelf());
  EXPECT_EQ(Played().size(), played);
  EXPECT_EQ(Stack().size(), 1u);
}

TEST_F(PanelManagerTest, TheHomeScreenIsEnteredAgainAndHidingRemovesEveryEntry) {
  MainPanel* main = Open<MainPanel>();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(Open<PopupPanel>(), nullptr);
  // The second opening adds another entry instead of moving the first, which is why the stack
  // below lists the home screen twice.
  EXPECT_EQ(Open<MainPanel>(), main);
  EXPECT_EQ(main->enters, 2);
  ASSERT_NE(Open<OtherPanel>(), nullptr);
  EXPECT_EQ(Stack(),
            (std::vector<std::string>{"UIMainControl", "TestPopup", "UIMainControl", "TestOther"}));
  M().Hide<MainPanel>();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"TestPopup", "TestOther"}));
  // Hiding takes both entries off the stack but runs the exit only once.
  EXPECT_EQ(main->exits, 1);
}

// The first request starts loading UIWait. The second needs the overlay too and meets the guard
// under that name, so the error names UIWait and not TestOther.
TEST_F(PanelManagerTest, BeforeTheOverlayExistsASecondNewPanelInTheSameFrameIsDropped) {
  ScopedLogCapture log;
  int a = 0, b = 0;
  M().Show<PopupPanel>(false, [&](PopupPanel*) { ++a; });
  M().Show<OtherPanel>(false, [&](OtherPanel*) { ++b; });
  EXPECT_EQ(log.Count("在短时间内打开两次界面:UIWait", LogLevel::Error), 1u);
  ASSERT_TRUE(RunUntil([&] { return a == 1; }));
  // Ten more frames, so a request that was only delayed would still open and fail the check.
  Frames(10);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(M().GetUIPanle<OtherPanel>(), nullptr);
  EXPECT_TRUE(M().NowLoadUI.empty());
}

TEST_F(PanelManagerTest, GuardsThatDropARequest) {
  ScopedLogCapture log;
  bool ran = false;
  M().Show<UnlistedPanel>(false, [&](UnlistedPanel*) { ran = true; });
  EXPECT_EQ(log.Count("UIPanleInfo===配置错误===:TestUnlisted", LogLevel::Warning), 1u);
  // Hiding a panel that was never made only warns. Neither guard may leave a name in NowLoadUI, as
  // that would block later openings.
  M().Hide<UnlistedPanel>();
  EXPECT_EQ(log.Count("测试===当前UI不在显示中：TestUnlisted", LogLevel::Warning), 1u);
  Frames(5);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(M().NowLoadUI.empty());
  EXPECT_EQ(Wait(), nullptr);  // no overlay was asked for
}

TEST_F(PanelManagerTest, ClosingAnInactivePanelRunsItsExitAgainWithTheCloseSound) {
  PopupPanel* p = Open<PopupPanel>();
  M().Hide<PopupPanel>();
  FixedSteps(6);  // the gate opens again
  // Empties the list, so the clip found below can only come from the second close.
  device_->Effects().ClearStarted();
  M().Hide<PopupPanel>();
  EXPECT_EQ(p->exits, 2);
  // The clip may still have to load, so the sound need not have started when Hide returns.
  ASSERT_TRUE(RunUntil([&] { return !Played().empty(); }));
  EXPECT_NE(Played().back().find("window_close"), std::string::npos);
}

TEST_F(PanelManagerTest, OnlyOneWindowSoundPerFiveFixedSteps) {
  // The first opening also makes the overlay; its own showing is silent.
  ASSERT_NE(Open<OtherPanel>(), nullptr);
  FixedSteps(6);
  device_->Effects().ClearStarted();
  ASSERT_NE(Open<PopupPanel>(), nullptr);
  M().Hide<OtherPanel>();  // within five fixed steps of the open sound
  // Three steps give both sounds time to start. Only the first may: the open sound closed the gate
  // before the close came.
  FixedSteps(3);
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_NE(Played()[0].find("window_open"), std::string::npos);
  // Once the gate is open again the next window sound plays.
  FixedSteps(6);
  M().Hide<PopupPanel>();
  FixedSteps(3);
  ASSERT_EQ(Played().size(), 2u);
  EXPECT_NE(Played()[1].find("window_close"), std::string::npos);
  // A gate closed from outside silences the panels opened meanwhile.
  SoundManager::SetWaitSoundOnce(true);
  ASSERT_NE(Open<PopupPanel>(), nullptr);
  // Eight steps are more than the five after which the gate opens by itself, and the count still
  // stays at 2.
  FixedSteps(8);
  EXPECT_EQ(Played().size(), 2u);
}

TEST_F(PanelManagerTest, ATemplateThatFailsToLoadFreesTheNameAndTheOverlay) {
  // Makes the overlay first, so that it is up as soon as the failing request is made.
  ASSERT_NE(Open<OtherPanel>(), nullptr);
  ScopedLogCapture log;
  bool ran = false;
  M().Show<MissingPanel>(false, [&](MissingPanel*) { ran = true; });
  EXPECT_TRUE(Wait()->gameObject()->activeSelf());
  Frames(5);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(M().NowLoadUI.empty());
  EXPECT_FALSE(Wait()->gameObject()->activeSelf());  // taps reach the game again
  EXPECT_EQ(log.Count("加载资源错误：Assets/UIPrefab/NotThere.prefab===Failed", LogLevel::Info), 1u);
  // Counts only error lines that hold both the panel's name and the path, so one line alone tells
  // which row of the registry is at fault.
  size_t named = 0;
  for (auto& l : log.Lines())
    if (l.level == LogLevel::Error && l.text.find("TestMissing") != std::string::npos &&
        l.text.find("Assets/UIPrefab/NotThere.prefab") != std::string::npos)
      ++named;
  EXPECT_EQ(named, 1u);
  // A later opening tries again instead of hitting the already-opening guard.
  log.Clear();
  M().Show<MissingPanel>();
  EXPECT_EQ(log.Count("在短时间内打开两次界面:TestMissing"), 0u);
  Frames(5);
  EXPECT_TRUE(M().NowLoadUI.empty());
}

TEST_F(PanelManagerTest, ATemplateWithoutThePanelComponentIsDroppedCleanly) {
  ScopedLogCapture log;
  M().Show<NoComponentPanel>();
  Frames(5);
  // The template itself loads here, so the name and the overlay must be released on this later
  // failure as well.
  EXPECT_TRUE(M().NowLoadUI.empty());
  EXPECT_EQ(M().GetUIPanle<NoComponentPanel>(), nullptr);
  EXPECT_FALSE(Wait()->gameObject()->activeSelf());
  EXPECT_EQ(canvas_->FindDeep("TestNoComponent"), nullptr);
  EXPECT_GE(log.Count("TestNoComponent", LogLevel::Error), 1u);
}

TEST_F(PanelManagerTest, TheOpeningPopAndThePanelWithoutGroup) {
  PopupPanel* p = nullptr;
  float atEnter = 0;
  // The scale is read inside the completion, as the pop starts there and a frame later it would
  // have moved on from 0.7.
  UIMananger::Instance().Show<PopupPanel>(false, [&](PopupPanel* q) {
    p = q;
    atEnter = q->PopUp->localScale.x;
  });
  ASSERT_TRUE(RunUntil([&] { return p != nullptr; }));
  engine::RectTransform* body = p->PopUp.Get();
  EXPECT_FLOAT_EQ(atEnter, 0.7f);
  EXPECT_FLOAT_EQ(p->UIGroup->alpha, 1);
  // The pop overshoots: from 0.7 to about 1.02 after 0.19 s, then back to exactly 1.0 by 0.34 s.
  engine::Loop::Get().Advance(0.19);
  EXPECT_NEAR(body->localScale.x, 1.02f, 0.005f);
  engine::Loop::Get().Advance(0.15);
  EXPECT_FLOAT_EQ(body->localScale.x, 1.0f);
  EXPECT_FLOAT_EQ(body->localScale.z, 0.0f);  // the pop tweens z to 0, as it always did

  BarePanel* bare = Open<BarePanel>();
  ASSERT_NE(bare, nullptr);
  EXPECT_FLOAT_EQ(bare->PopUp->localScale.x, 1.0f);  // no group: no pop
  M().Hide<BarePanel>();
  EXPECT_EQ(bare->exits, 1);
  EXPECT_TRUE(bare->gameObject()->activeSelf());  // and no deactivation
}

TEST_F(PanelManagerTest, UpperObjectSkipsTheGivenLayerAndLogsWhenNothingIsLeft) {
  // These three are the only children of the canvas, at index 0, 1 and 2, as no panel has been
  // opened yet.
  engine::GameObject* a = engine::GameObject::Create("UIA", canvas_);
  engine::GameObject* b = engine::GameObject::Create("UIB", canvas_);
  engine::GameObject* c = engine::GameObject::Create("Effect", canvas_);
  (void)a;
  // The skipped index is the child count less the argument; 3 - 0 = 3 is no child, so nothing is
  // skipped.
  EXPECT_EQ(M().GetUpperObj(0), b);  // the last "UI" child; "Effect" does not count
  EXPECT_EQ(M().GetUpperObj(2), a);  // index 3 - 2 = 1 (UIB) is skipped
  // Inactive objects do not count either, so with all three off the search comes back empty and
  // logs the argument.
  c->SetActive(false);
  b->SetActive(false);
  a->SetActive(false);
  ScopedLogCapture log;
  EXPECT_EQ(M().GetUpperObj(0), nullptr);
  EXPECT_EQ(log.Count("获取顶层界面失败:0", LogLevel::Error), 1u);
}

TEST_F(PanelManagerTest, CloseAllExitsEveryShownPanelTopFirstWithoutSound) {
  PopupPanel* p = Open<PopupPanel>();
  OtherPanel* o = Open<OtherPanel>();
  // With the gate open again, the silence checked below is owed to CloseAll and not to the earlier
  // open sounds.
  FixedSteps(6);
  device_->Effects().ClearStarted();
  M().CloseAll();
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(p->exits, 1);
  EXPECT_EQ(o->exits, 1);
  FixedSteps(3);
  EXPECT_TRUE(Played().empty());
}

// Leaves InitManager to the tests, since they need to change the registry file before it or check
// its result.
class RegistryTest : public PanelEnv {};

TEST_F(RegistryTest, KeysMatchWithoutRegardToCase) {
  ASSERT_TRUE(InitManager());
  auto& rows = UIMananger::Instance().PanlePath;
  ASSERT_TRUE(rows.count("TestOther"));
  // This row is written with "path" and "loadtype" in lower case; the value 1 becomes
  // ADDRESS_ABLES.
  EXPECT_EQ(rows["TestOther"].path, "Assets/UIPrefab/TestOther.prefab");
  EXPECT_EQ(rows["TestOther"].LoadType, ResLoadType::ADDRESS_ABLES);
  EXPECT_EQ(ObjectUtil::Instance().UICanvas.Get(), canvas_);
  // A second Init only calls back.
  bool again = false;
  // No frame runs before the check, so the callback has to come from within Init.
  UIMananger::Instance().Init([&] { again = true; });
  EXPECT_TRUE(again);
}

TEST_F(RegistryTest, ABrokenOrMissingRegistryStopsStartUpWithOneClearLine) {
  struct Case {
    const char* name;
    bool write;
    const char* text;
  };
  for (const Case& c : {Case{"not JSON", true, "{\"UIWait\": {\"Path\": "},
                        Case{"not an object", true, "[1, 2, 3]"}, Case{"missing", false, ""}}) {
    SCOPED_TRACE(c.name);
    // A manager that is already set up would only call back, so it has to be cleared for the new
    // file to be read.
    UIMananger::Instance().Reset();
    engine::AssetStore::Get().SetRoot(assets_.path());
    std::filesystem::remove(assets_.path() / "Resources/UIPathInfo.json");
    if (c.write) assets_.Write("Resources/UIPathInfo.json", c.text);
    ScopedLogCapture log;
    // On a broken registry Init never calls back, so this waits out all 30 frames before it
    // returns false.
    EXPECT_FALSE(InitManager());
    EXPECT_EQ(log.Count("UIMananger.InitPanelInfo: the panel registry", LogLevel::Error), 1u);
    EXPECT_TRUE(UIMananger::Instance().PanlePath.empty());
    // With an empty table every name is unknown, so the request ends at the guard for missing rows
    // instead of a crash.
    UIMananger::Instance().Show<PopupPanel>();
    EXPECT_EQ(log.Count("UIPanleInfo===配置错误===:TestPopup"), 1u);
  }
}

}  // namespace
}  // namespace brelm::paneltest
