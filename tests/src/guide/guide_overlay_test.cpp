// The tutorial overlays and step owners on the real game headless (tutorials off at start, so
// only what a test builds shows): typing by whole code points on the step's timing, the arming
// delay, mask against module taps, enabling again, the skip, a missing control, a broken text
// table, the undo step at level 6 and the level start's booster steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/assets/assets.h"
#include "engine/host/host.h"
#include "engine/platform/settings.h"
#include "src/Script/UIScript/level/UIGuide.h"
#include "src/Script/UIScript/level/UIGuide1.h"
#include "src/Script/UIScript/level/UIGuide4.h"
#include "src/Script/UIScript/level/UIGuide6.h"
#include "src/app/Loading.h"
#include "src/app/StartTypes.h"
#include "src/home/HomeController.h"
#include "src/app/ObjectUtil.h"
#include "src/Script/UIScript/team/UINull.h"
#include "src/Script/UIScript/team/UnionGuide.h"
#include "src/app/GameObjectSp.h"
#include "src/app/UIMananger.h"
#include "src/level/flow/GuideController.h"
#include "src/level/flow/LevelGuideController.h"
#include "src/ui/ImageMask.h"
#include "src/ui/LangController.h"
#include "tests/src/guide/guide_taps.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;
using guidetest::Armed;
using guidetest::Centre;
using guidetest::Tap;
using testing::AdvanceUntil;

ActivityService& Act() { return ActivityService::Instance(); }

engine::GameObject* EventSystemTop(engine::Vec2 p) { return engine::EventSystem::Get().Raycast(p).gameObject; }

int CountIn(const std::string& log, const std::string& part) {
  int n = 0;
  for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++n;
  return n;
}

// Boots in a fresh data folder (or `assets` as the asset root) and runs `body` on the home
// screen; answers the run's log.
std::string OnHome(const char* tag, const std::function<void()>& body, bool guides = false,
                   const fs::path& assets = {}) {
  const fs::path dir = fs::temp_directory_path() / (std::string("brelm_guide_") + tag + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  testing::RunInChild([&] {
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;
    o.dataDir = dir.string();
    ASSERT_EQ(engine::Host::Run(o, [&](engine::Host&) {
      engine::Settings::Get().Set("guide.enabled", guides);
      if (!assets.empty()) engine::AssetStore::Get().SetRoot(assets);
      BootGame();
      ASSERT_TRUE(AdvanceUntil([] { return GameUserService::Instance().Lv() > 0 && UIMananger::Instance().initialised(); }, 30));
      ASSERT_TRUE(AdvanceUntil([] { return UIMananger::Instance().GetPeekUIPanel() != "" ; }, 30));
      body();
    }), 0);
  });
  std::ifstream in(dir / "brelm-match.log");
  std::string log(std::istreambuf_iterator<char>(in), {});
  fs::remove_all(dir);
  return log;
}

// An overlay as the templates make it, built in code above everything: mask (with its hole),
// early-tap blocker, text and, for overlays with a module, a button to lift.
template <class T>
T* MakeOverlay(engine::Button* module = nullptr) {
  engine::GameObject* root = ObjectUtil::Instance().UICanvas.Get();
  engine::GameObject* o = engine::GameObject::Create("TestGuide", root);
  o->SetActive(false);
  o->transform()->StretchToParent();
  auto* canvas = o->AddComponent<engine::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = 110;
  T* g = o->AddComponent<T>();
  engine::GameObject* mask = engine::GameObject::Create("MaskBtn", o);
  mask->transform()->StretchToParent();
  auto* hole = engine::GameObject::Create("MaskRect", o)->transform();
  ImageMask* img = mask->AddComponent<ImageMask>();
  img->inner_trans = hole;
  g->MaskBtn = mask->AddComponent<engine::Button>();
  g->MaskRect = hole;
  engine::GameObject* text = engine::GameObject::Create("DesText", o);
  g->DesText = text->AddComponent<engine::Text>();
  engine::GameObject* up = engine::GameObject::Create("UpMaskBtn", o);
  up->transform()->StretchToParent();
  up->AddComponent<engine::Image>()->color = {0, 0, 0, 0};
  g->UpMaskBtn = up;
  if (module) g->GuideModule = module->gameObject();
  return g;
}

// A button of its own on the screen, counting its taps.
engine::Button* MakeButton(int& taps) {
  engine::GameObject* o = engine::GameObject::Create("TestModule", ObjectUtil::Instance().UICanvas.Get());
  o->transform()->anchorMin = o->transform()->anchorMax = {0.5f, 0.5f};
  o->transform()->sizeDelta = {300, 200};
  o->AddComponent<engine::Image>();
  auto* b = o->AddComponent<engine::Button>();
  b->onClick.AddListener([&taps] { ++taps; });
  return b;
}

void UseTalk(int step, const std::string& talk) {
  GuideController& gc = GuideController::Instance();
  gc.GuideCnf = std::vector<GuideCnf>{{step, 0, "", talk}};
  Act().SetGuideID(step);
}

TEST(GuideOverlay, TypesWholeCodePointsArmsAfterHalfASecondAndEndsOnTheMask) {
  OnHome("type", [] {
    // Three code points, the middle one outside the 16-bit range.
    const std::string talk = "a\xF0\x9F\x98\x80z";
    UseTalk(0, talk);
    int ended = 0;
    GuideController::Instance().GuideCall = [&ended] { ++ended; };
    UIGuide1* g = MakeOverlay<UIGuide1>();
    const double start = engine::Time::time();
    g->gameObject()->SetActive(true);
    std::set<std::string> shown;
    double first = -1, full = -1;
    engine::Vec2 mask = guidetest::MaskPoint();
    bool tappedEarly = false;
    for (double t = 0; t < 1.5; t += 0.005) {
      engine::Loop::Get().Advance(0.005);
      const std::string now = g->DesText->text();
      if (!now.empty()) shown.insert(now);
      if (!now.empty() && first < 0) first = engine::Time::time();
      if (now == talk && full < 0) full = engine::Time::time();
      // A tap on the mask before it arms does nothing.
      if (!tappedEarly && engine::Time::time() - start > 0.25) {
        tappedEarly = true;
        Tap(mask);
        EXPECT_EQ(ended, 0);
      }
    }
    EXPECT_EQ(shown, (std::set<std::string>{"a", "a\xF0\x9F\x98\x80", talk}));
    ASSERT_GT(first, 0);
    EXPECT_NEAR(full - first, 2 * UIGuideBase::kTypeInterval, 0.011);
    EXPECT_TRUE(Armed(g->UpMaskBtn));
    EXPECT_EQ(UIMananger::Instance().GetPeekUIPanel(), "UINull");
    Tap(mask);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UINull"));
    // An empty text types nothing; a step without a row opens no blocker and types nothing.
    UseTalk(0, "");
    g->gameObject()->SetActive(false);
    g->gameObject()->SetActive(true);
    engine::Loop::Get().Advance(0.6);
    EXPECT_EQ(g->DesText->text(), "");
    Tap(mask);
    EXPECT_EQ(ended, 2);
    UseTalk(10, "x");
    GuideController::Instance().GuideCnf = std::vector<GuideCnf>{};
    g->gameObject()->SetActive(false);
    g->gameObject()->SetActive(true);
    engine::Loop::Get().Advance(0.6);
    EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UINull"));
    Tap(mask);
    EXPECT_EQ(ended, 3);  // the mask still ends it
  });
}

TEST(GuideOverlay, TheModuleEndsTheStepOnceHoweverOftenTheOverlayWasEnabled) {
  OnHome("module", [] {
    UseTalk(0, "tap");
    int ended = 0, taps = 0;
    GuideController::Instance().GuideCall = [&ended] { ++ended; };
    engine::Button* module = MakeButton(taps);
    UIGuide4* g = MakeOverlay<UIGuide4>(module);
    for (int i = 0; i < 3; ++i) {
      g->gameObject()->SetActive(true);
      engine::Loop::Get().Advance(0.05);
      g->gameObject()->SetActive(false);
    }
    g->gameObject()->SetActive(true);
    engine::Loop::Get().Advance(0.1);  // lifted a frame after the start, not yet armed
    EXPECT_FALSE(Armed(g->UpMaskBtn));
    EXPECT_EQ(EventSystemTop(Centre(module->transform())), module->gameObject());
    Tap(Centre(module->transform()));
    EXPECT_EQ(taps, 1);   // its own action
    EXPECT_EQ(ended, 1);  // and the end of the step, once
    // The mask of this kind does nothing, armed or not; the module is back in its place.
    engine::Loop::Get().Advance(0.6);
    Tap(guidetest::MaskPoint());
    EXPECT_EQ(ended, 1);
    ASSERT_NE(module->gameObject()->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_FALSE(module->gameObject()->GetComponent<engine::Canvas>()->overrideSorting);
  });
}

TEST(GuideOverlay, ASkipLeavesTheTutorialAndAMissingControlEndsTheStep) {
  const std::string log = OnHome("skip", [] {
    UseTalk(121, "skip me");
    int ended = 0, taps = 0, skipped = 0;
    GuideController::Instance().GuideCall = [&ended] { ++ended; };
    UIGuide6* g = MakeOverlay<UIGuide6>(MakeButton(taps));
    g->OnSkipped = [&skipped] { ++skipped; };
    g->gameObject()->SetActive(true);
    engine::Loop::Get().Advance(0.6);
    Tap(guidetest::MaskPoint());
    EXPECT_EQ(Act().GuideID(), -1);
    EXPECT_EQ(ended, 0);  // the owner's end operation does not run
    EXPECT_EQ(skipped, 1);
    EXPECT_FALSE(g->gameObject()->activeSelf());
    EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UINull"));

    // No control to lift: one line, the step ends, nothing waits behind the mask.
    UseTalk(100, "where?");
    UIGuide4* lost = MakeOverlay<UIGuide4>();
    GuideController::Instance().GuideCall = [&ended, lost] {
      ++ended;
      lost->gameObject()->SetActive(false);
    };
    lost->gameObject()->SetActive(true);
    engine::Loop::Get().Advance(0.1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(lost->gameObject()->activeSelf());
    EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UIWait"));
  });
  EXPECT_NE(log.find("TestGuide has no control to highlight: step 100 ended"), std::string::npos);
}

// The team page's introduction: only step 190 shows its pointer, and the step's end clears both.
TEST(GuideOverlay, TheTeamIntroductionShowsItsPointerForItsOwnStepOnly) {
  OnHome("team190", [] {
    ASSERT_TRUE(AdvanceUntil([] { return UIMananger::Instance().Created("UIMainControl") != nullptr; }, 30));
    engine::GameObject* page =
        GameObjectSp::FindGameObject(UIMananger::Instance().Created("UIMainControl")->gameObject(), "TeamPage");
    ASSERT_NE(page, nullptr);
    UnionGuide* guide = page->GetComponent<UnionGuide>();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(guide->Guide1);
    for (int step : {180, -1, 191}) {
      Act().SetGuideID(step);
      guide->JudgeGuide();
      EXPECT_FALSE(guide->Guide1->activeSelf()) << step;
    }
    Act().SetGuideID(190);
    HomeController::Instance().ExecuteGuideCall();
    EXPECT_TRUE(guide->Guide1->activeSelf());
    EXPECT_EQ(Act().GuideID(), 190);
    GuideController::Instance().ExecuteGuideCall();
    EXPECT_FALSE(guide->Guide1->activeSelf());
    EXPECT_EQ(Act().GuideID(), -1);
  }, true);
}

// The panel form fades in with taps held off for one fixed step, and out before it deactivates.
TEST(GuideOverlay, ThePanelFormFadesInAndOutAroundItsTapBlocker) {
  OnHome("panel", [] {
    engine::GameObject* o = engine::GameObject::Create("TestGuidePanel", ObjectUtil::Instance().UICanvas.Get());
    auto* group = o->AddComponent<engine::CanvasGroup>();
    UIGuide* g = o->AddComponent<UIGuide>();
    g->UIGroup = engine::Handle<engine::CanvasGroup>(group);
    g->UpMaskBtn = engine::Handle<engine::GameObject>(engine::GameObject::Create("UpMaskBtn", o));
    g->UpMaskBtn->SetActive(false);
    engine::Loop::Get().Advance(1.0 / 60);

    g->OnEnter({});
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_TRUE(g->UpMaskBtn->activeSelf());
    engine::Loop::Get().Advance(0.05);
    EXPECT_FALSE(g->UpMaskBtn->activeSelf()) << "taps come back after one fixed step";
    engine::Loop::Get().Advance(0.3);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    g->RemoveBtnEvent();
    EXPECT_TRUE(g->UpMaskBtn->activeSelf());
    g->AddBtnEvent();
    EXPECT_FALSE(g->UpMaskBtn->activeSelf());

    g->OnExit({});
    EXPECT_TRUE(g->UpMaskBtn->activeSelf());
    engine::Loop::Get().Advance(0.25);
    EXPECT_TRUE(o->activeSelf()) << "still fading out";
    engine::Loop::Get().Advance(0.35);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(o->activeSelf());
  });
}

TEST(GuideOverlay, ABrokenTextTableSkipsTheTutorialAndLevelOnePlays) {
  // The game's assets with a text table that is not JSON.
  const fs::path assets = fs::temp_directory_path() / ("brelm_guide_assets_" + std::to_string(::getpid()));
  fs::remove_all(assets);
  fs::copy(BRELM_ASSET_ROOT, assets, fs::copy_options::recursive);
  std::ofstream(assets / "Assets/Config/JsonCnf/guide/GuideCnf.json") << "[{\"CurentStep\": 0, ";
  const std::string log = OnHome("broken", [] {
    // The new player's first step asks for its text and is skipped.
    ASSERT_TRUE(AdvanceUntil([] { return Act().GuideID() == -1; }, 10));
    engine::Loop::Get().Advance(0.5);
    EXPECT_EQ(guidetest::ShownOverlay(), nullptr);
    EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UIWait"));
    EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UINull"));
    // Level 1 opens and plays without a tutorial.
    ASSERT_TRUE(AdvanceUntil([] { return testing::TapWhenReady("LevelBtn", "UIMainControl"); }, 10));
    ASSERT_TRUE(AdvanceUntil([] { return testing::TapWhenReady("StartBtn", "UILevelTarget"); }, 10));
    ASSERT_TRUE(AdvanceUntil(testing::BoardDealt, 10));
    engine::Loop::Get().Advance(2.5);
    EXPECT_EQ(guidetest::ShownFirstLevel(), nullptr);
    EXPECT_TRUE(testing::TapTowardTriple());
  }, true, assets);
  fs::remove_all(assets);
  EXPECT_EQ(CountIn(log, "guide/GuideCnf.json could not be read: the tutorials are skipped"), 1);
}

// Free tiles that do not complete a triple with the tray, so the tray only fills.
GameItem* TileWithoutATriple() {
  std::map<int, int> inTray;
  for (GameItem* t : LevelFinishController::Instance().PlaceItems()) ++inTray[t->Target.Id];
  for (auto& [id, tiles] : testing::FreeTilesByFace(true))
    if (inTray[id] < 2) return tiles.front();
  return nullptr;
}

TEST(GuideSteps, BoosterStepsAtTheStartAndTheUndoStepOncePerPlayer) {
  const std::string log = OnHome("steps", [] {
    // Past the new player's welcome, as if the earlier steps were done.
    ASSERT_NE(guidetest::ReadyOverlay(0, 20), nullptr);
    guidetest::ShownOverlay()->gameObject()->SetActive(false);
    UIMananger::Instance().Hide<UINull>();
    // Every start of levels 2, 3 and 4 writes its booster step, the same one again too.
    GameUserService& user = GameUserService::Instance();
    for (auto [lv, step] : {std::pair{2, 140}, {3, 150}, {4, 160}, {5, -1}, {1, -1}}) {
      Act().SetGuideID(-1);
      user.SetLv(lv);
      LevelGuideController::Instance().LevelInitGuide();
      EXPECT_EQ(Act().GuideID(), step) << "level " << lv;
      LevelGuideController::Instance().LevelInitGuide();
      EXPECT_EQ(Act().GuideID(), step) << "level " << lv << ", again";
    }
    Act().SetGuideID(-1);
    Act().SetIsGuideProps10003(false);
    engine::Loop::Get().Advance(0.5);
    ASSERT_TRUE(testing::PlayToDealtBoard(6, 66u));
    engine::Loop::Get().Advance(2.0);  // past the tiles' pop-in
    LevelFinishController& tray = LevelFinishController::Instance();
    for (int placed = 0; placed < 6; ++placed) {
      EXPECT_EQ(Act().GuideID(), -1) << placed << " tiles";
      GameItem* t = TileWithoutATriple();
      ASSERT_NE(t, nullptr) << "after " << placed << " tiles, " << testing::FreeTilesByFace(true).size()
                            << " free faces, peek " << UIMananger::Instance().GetPeekUIPanel();
      ASSERT_TRUE(AdvanceUntil([] { return LevelFinishController::Instance().PlaceComp; }, 5));
      t->Button->onClick.Invoke();
      engine::Loop::Get().Advance(0.3);
    }
    // The sixth tile: the undo step, shown at once through the level callback.
    EXPECT_EQ(tray.GetplaceCount(), 6);
    EXPECT_EQ(Act().GuideID(), 170);
    EXPECT_TRUE(Act().IsGuideProps10003());
    UIGuideBase* g = guidetest::ReadyOverlay(170, 2);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GuideModule->name(), "UndoBtn");
    Tap(Centre(g->GuideModule->transform()));
    EXPECT_EQ(Act().GuideID(), -1);
    engine::Loop::Get().Advance(0.5);
    EXPECT_EQ(tray.GetplaceCount(), 5);  // the free undo took the last tile back
    // Once per player: a full tray again writes nothing.
    LevelGuideController::Instance().LevelProps10003Guide();
    EXPECT_EQ(Act().GuideID(), -1);
    // A damaged record's unknown step stays, logged, and nothing shows for it.
    Act().SetGuideID(999);
    Loading().SetGuide();  // the start-up rule, as the next start runs it
    EXPECT_EQ(Act().GuideID(), 999);
    LevelGuideController::Instance().ExecuteGuideCall();
    HomeController::Instance().ExecuteGuideCall();
    engine::Loop::Get().Advance(2.5);
    EXPECT_EQ(guidetest::ShownOverlay(), nullptr);
  }, true);
  EXPECT_NE(log.find("unknown tutorial step 999 stored: no tutorial shows"), std::string::npos);
}

}  // namespace
}  // namespace brelm
