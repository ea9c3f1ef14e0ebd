#pragma once
// What the win tests stand on: a virtual clock, a fresh object tree, the game's own templates in
// a scratch asset root beside a registry of our own (the real win panel; stand-ins for the home
// screen, the level screen and the finish flight), a loaded player, the ad stand-in and a level
// that counts as running.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "engine/storage/storage.h"
#include "engine/tween/tween.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_assets.h"
#include "engine/ui/widgets.h"
#include "src/Script/UIScript/level/RegisterWinTypes.h"
#include "src/Script/UIScript/level/UIGameWin.h"
#include "src/app/ComUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GameUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ObjectUtil.h"
#include "src/app/PanelTypes.h"
#include "src/app/ResManager.h"
#include "src/app/TrackUtil.h"
#include "src/app/UIEffectPanel.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RecordService.h"
#include "src/data/service/SetService.h"
#include "src/events/CollectController.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/flow/FinishAnimController.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/ads/AdSdk.h"
#include "src/ui/LangController.h"
#include "src/ui/LangTypes.h"
#include "src/ui/MotionTypes.h"

namespace brelm::wintest {

namespace fs = std::filesystem;

// A panel that only counts its openings.
class StubPanel : public UIEffectPanel {
 public:
  int enters = 0;
  void OnEnter(const Params& p) override {
    ++enters;
    UIEffectPanel::OnEnter(p);
  }
};

#define BRELM_WIN_STUB(Cls, Name)                           \
  class Cls : public StubPanel {                            \
   public:                                                  \
    static constexpr const char* kName = Name;              \
    std::string TypeName() const override { return kName; } \
  }

BRELM_WIN_STUB(HomeStub, "UIMainControl");
BRELM_WIN_STUB(FinishStub, "UIFinishAnim");
BRELM_WIN_STUB(LevelStub, "UILevel");

// Frame waits only: no clock, no network time.
class FrameWaits : public GlobalUtil {
 protected:
  void Start() override { GlobalUtil::Instance = this; }
};

// Lines logged while it lives.
class LogLines {
 public:
  LogLines() {
    token_ = engine::Log::AddSink([this](engine::LogLevel, const std::string& l) { lines.push_back(l); });
  }
  ~LogLines() { engine::Log::RemoveSink(token_); }
  int Count(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;

 private:
  uint64_t token_ = 0;
};

inline std::string StubTemplate(const std::string& type) {
  return R"({"name": ")" + type + R"(",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"type": "CanvasGroup"}, {"type": ")" + type + R"("}]})";
}

// Built once per process: the game's templates and sprites, copied (the store refuses links
// that leave its root), and our registry.
inline fs::path ScratchRoot() {
  static fs::path root = [] {
    fs::path r = fs::temp_directory_path() / ("brelm_win_assets_" + std::to_string(::getpid()));
    fs::remove_all(r);
    const fs::path real = BRELM_ASSET_ROOT;
    const auto opts = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    for (const char* d : {"Assets/UIPrefab", "Assets/UITexture/common", "Assets/UITexture/level",
                          "Assets/Config/JsonCnf/homeCollect"}) {
      fs::create_directories(r / d);
      fs::copy(real / d, r / d, opts);
    }
    for (const char* stub : {"UIMainControl", "UIFinishAnim", "UILevel"})
      std::ofstream(r / "Assets/UIPrefab" / (std::string("Stub") + stub + ".prefab"))
          << StubTemplate(stub);
    fs::create_directories(r / "Resources");
    std::ofstream(r / "Resources/UIPathInfo.json") << R"({
      "UIWait": {"Path": "Assets/UIPrefab/UIWait.prefab", "LoadType": 1},
      "UIGameWin": {"Path": "Assets/UIPrefab/UIGameWin.prefab", "LoadType": 1},
      "UIMainControl": {"Path": "Assets/UIPrefab/StubUIMainControl.prefab", "LoadType": 1},
      "UIFinishAnim": {"Path": "Assets/UIPrefab/StubUIFinishAnim.prefab", "LoadType": 1},
      "UILevel": {"Path": "Assets/UIPrefab/StubUILevel.prefab", "LoadType": 1}})";
    return r;
  }();
  // Gone when the test program ends.
  static struct Remover {
    fs::path p;
    ~Remover() {
      std::error_code ec;
      fs::remove_all(p, ec);
    }
  } remover{root};
  return root;
}

class WinEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Get().Reset();
    engine::Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
    engine::World::Get().Reset();
    engine::Tweens::Reset();
    engine::Settings::Get().Clear();
    ASSERT_TRUE(engine::Settings::Get().LoadDefaults());
    engine::Settings::Get().Set("ads.standin.ready_delay_seconds", 0.5);
    engine::App::SetMode(engine::PlatformMode::Editor);
    GlobalUtil::DEV_TEST = false;
    TrackUtil::IsAnalyticsUpTrack = true;

    engine::AssetStore::Get().Reset();
    engine::AssetStore::Get().SetRoot(ScratchRoot());
    engine::RegisterUiTypes();
    RegisterLangTypes();
    RegisterPanelTypes();
    RegisterWinTypes();
    RegisterMotionTypes();
    Reg<HomeStub>();
    Reg<FinishStub>();
    Reg<LevelStub>();
    engine::UiScreen::Set(1920, 0, 1080, 1920);
    GameUtil::Reset();
    UIMananger::Instance().Reset();
    ResManager::Instance().Reset();
    ComUtil::Reset();
    LangController::ResetForTests();

    fs::create_directories(data_);
    engine::App::SetDataDir(data_);
    ASSERT_TRUE(engine::Prefs::Open(data_ / "prefs.db"));
    for (auto unload : {+[] { GameUserService::Instance().Unload(); },
                        +[] { AchiService::Instance().Unload(); },
                        +[] { ActivityService::Instance().Unload(); },
                        +[] { CollectService::Instance().Unload(); },
                        +[] { RecordService::Instance().Unload(); },
                        +[] { SetService::Instance().Unload(); }})
      unload();
    GameUserService::Instance().GetCurUser("", "", "", [](const GameUser*) {});
    AchiService::Instance().Get(nullptr);
    ActivityService::Instance().Get(nullptr);
    CollectService::Instance().GetCollect(nullptr);
    RecordService::Instance().Get(nullptr);
    SetService::Instance().Get(nullptr);
    CollectController::Instance().TargetID = 0;

    LevelController::Instance().Reset();
    LevelFinishController::Instance().Reset();
    NewLevel();
    FinishAnimController::Instance().AddGoldNum = 0;

    AdvertUtil::Instance().ResetRun();
    canvas_ = engine::GameObject::Create("UICanvas");
    engine::UiScreen::MakeRootCanvas(canvas_);
    ObjectUtil::Instance().UICanvas = engine::Handle<engine::GameObject>(canvas_);
    engine::GameObject::Create("Global")->AddComponent<FrameWaits>();
    bool ready = false;
    UIMananger::Instance().Init([&] { ready = true; });
    ASSERT_TRUE(RunUntil([&] { return ready; }));
  }

  void TearDown() override {
    AdvertUtil::Instance().ResetRun();
    UIMananger::Instance().Reset();
    ComUtil::Reset();
    engine::World::Get().Reset();
    engine::Tweens::Reset();
    engine::AssetStore::Get().Reset();
    engine::Loop::Get().Reset();
    engine::Settings::Get().Clear();
    engine::Settings::Get().LoadDefaults();
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  // A new level starts: the level controller holds a new layout and the tray a new count.
  static void NewLevel(int clears = 0) {
    LevelController::Instance().levelCnf = std::make_shared<LevelCnf>();
    LevelController::Instance().IsShowAdGlod = true;
    LevelFinishController::Instance().MatchClearNum = clears;
  }

  static bool RunUntil(const std::function<bool()>& done, double limit = 5) {
    for (double t = 0; t < limit; t += 1.0 / 60) {
      if (done()) return true;
      engine::Loop::Get().Advance(1.0 / 60);
    }
    return done();
  }
  static void Advance(double seconds) { RunUntil([] { return false; }, seconds); }

  void StartAds() {
    AdvertUtil::Instance().Init([] {});
    ASSERT_TRUE(RunUntil([] { return AdvertUtil::Instance().IsInitialized(); }));
    Advance(engine::Settings::Get().GetDouble("ads.standin.ready_delay_seconds") + 0.2);
  }

  // Opens the win panel as the level controller does, with the cleared-triple count.
  UIGameWin* OpenWin() {
    UIGameWin* got = nullptr;
    const int clears = LevelFinishController::Instance().MatchClearNum;
    UIMananger::Instance().Show<UIGameWin>(false, [&](UIGameWin* p) { got = p; }, {std::any(clears)});
    RunUntil([&] { return got != nullptr; });
    return got;
  }

  template <class T>
  static T* Created() {
    return UIMananger::Instance().GetUIPanle<T>();
  }
  static int HomeEnters() {
    HomeStub* h = Created<HomeStub>();
    return h ? h->enters : 0;
  }
  static int FinishEnters() {
    FinishStub* f = Created<FinishStub>();
    return f ? f->enters : 0;
  }
  static std::string TextOf(engine::GameObject* root, const std::string& name) {
    engine::GameObject* o = root ? GameObjectSp::FindGameObject(root, name) : nullptr;
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  static bool InterstitialShowing() {
    return AdSdk::Get().IsShowing() && !AdSdk::Get().ShowingIsRewarded();
  }

  fs::path base_ = fs::temp_directory_path() /
                   ("brelm-win-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
  fs::path data_ = base_ / "data";
  engine::GameObject* canvas_ = nullptr;

 private:
  template <class T>
  static void Reg() {
    engine::ComponentRegistry::Get().Register(T::kName, [] { return std::make_unique<T>(); });
  }
  inline static int counter_ = 0;
};

}  // namespace brelm::wintest
