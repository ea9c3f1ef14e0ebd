/*
 * Builds the world that each panel test runs in and takes it down again. SetUp clears the shared
 * state first, then registers types and loaders, writes the asset files, and only then creates the
 * canvas and the sound objects. The registry, the templates and the panel classes are tied
 * together by name, so a new test panel needs an entry in each. Tests call InitManager before
 * opening anything, and then let time pass through RunUntil, Frames or FixedSteps, because nothing
 * moves on the virtual clock by itself.
 */
#pragma once
// What the panel tests stand on: a virtual clock, a fresh object tree, an asset root of our own
// (the game's overlay templates copied in beside test templates), the UI root, the app-wide
// component for frame waits and a sound manager on a silent device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/platform/platform.h"
#include "engine/storage/storage.h"
#include "engine/tween/tween.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_assets.h"
#include "src/app/ComUtil.h"
#include "src/app/GameUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ObjectPool.h"
#include "src/app/ObjectUtil.h"
#include "src/app/PanelTypes.h"
#include "src/app/ResManager.h"
#include "src/app/SoundManager.h"
#include "src/app/UIEffectPanel.h"
#include "src/app/UIMananger.h"
#include "src/data/service/SetService.h"
#include "src/ui/LangController.h"
#include "src/ui/LangTypes.h"
#include "tests/src/common/temp_dir.h"
#include "tests/src/common/game_fixture.h"

namespace brelm::paneltest {

namespace fs = std::filesystem;

using gametest::TempDir;

using gametest::FrameWaits;

// A panel that counts what the manager does to it.
class CountingPanel : public UIEffectPanel {
 public:
  // Every call counts, even for a panel that is already hidden, so tests can tell a repeated enter
  // or exit from a skipped one.
  int enters = 0, exits = 0;
  Params lastParam;
  void OnEnter(const Params& p) override {
    // Counted before the base class runs, so the count and the parameters are already current in
    // whatever the base call sets off.
    ++enters;
    lastParam = p;
    UIEffectPanel::OnEnter(p);
  }
  void OnExit(const Params& p) override {
    ++exits;
    UIEffectPanel::OnExit(p);
  }
};

// The name has to match the registry key and, where there is a template, the component type in it.
// kName gives it without an object, TypeName from a live panel.
#define BRELM_TEST_PANEL(Cls, Name)                               \
  class Cls : public CountingPanel {                              \
   public:                                                        \
    static constexpr const char* kName = Name;                    \
    std::string TypeName() const override { return kName; }       \
  }

BRELM_TEST_PANEL(PopupPanel, "TestPopup");
BRELM_TEST_PANEL(BarePanel, "TestBare");
BRELM_TEST_PANEL(OtherPanel, "TestOther");
// Takes the name of the home screen, which the manager enters again even while it is open; the
// other names do not get this.
BRELM_TEST_PANEL(MainPanel, "UIMainControl");
// The last three each fail at a different point: this one has a registry row but no file, the next
// a file without the panel component, and the last no row at all.
BRELM_TEST_PANEL(MissingPanel, "TestMissing");
BRELM_TEST_PANEL(NoComponentPanel, "TestNoComponent");
BRELM_TEST_PANEL(UnlistedPanel, "TestUnlisted");

// A panel template: a stretched root with the panel component, a body "Body" and a title text.
inline std::string PanelTemplate(const std::string& type, bool group) {
  // Without the group a panel has no opening pop, and hiding it does not deactivate it; TestBare
  // is written this way.
  std::string components = group ? R"({"type": "CanvasGroup"}, )" : "";
  // The type is pasted in unescaped, so it must hold no quotes or backslashes. PopUp names the
  // child "Body" in the list below.
  components += R"({"type": ")" + type + R"(", "PopUp": "Body"})";
  return R"({"name": ")" + type + R"(",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [)" + components + R"(],
    "children": [
      {"name": "Body", "rect": {"sizeDelta": [800, 600]},
       "components": [{"type": "Image", "color": "#FFF6E5"}]}
    ]})";
}

// The rows differ on purpose of the tests: TestOther spells its keys in lower case, TestBare
// leaves out the file extension, and TestMissing points to a file that SetUp never writes.
// TestUnlisted must stay out.
inline const char* kRegistry = R"({
  "UIWait": {"Path": "Assets/UIPrefab/UIWait.prefab", "LoadType": 1},
  "TestPopup": {"Path": "Assets/UIPrefab/TestPopup.prefab", "LoadType": 1},
  "TestBare": {"Path": "Assets/UIPrefab/TestBare", "LoadType": 1},
  "TestOther": {"path": "Assets/UIPrefab/TestOther.prefab", "loadtype": 1},
  "UIMainControl": {"Path": "Assets/UIPrefab/UIMainControl.prefab", "LoadType": 1},
  "TestMissing": {"Path": "Assets/UIPrefab/NotThere.prefab", "LoadType": 1},
  "TestNoComponent": {"Path": "Assets/UIPrefab/TestNoComponent.prefab", "LoadType": 1}
})";

class PanelEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    // The loop, asset store, panel state and pools are shared by the whole process, so what an
    // earlier test left has to go before anything new is registered.
    gametest::ResetLoopAndWorld();
    engine::AssetStore::Get().Reset();
    gametest::RegisterBaseTypes();
    RegisterTestPanels();
    RegisterSilentAudio();
    gametest::ResetPanelState();
    ObjectPool::Instance().Reset();
    // A static flag that a test may leave set; left on, it would silence the window sounds of the
    // next test.
    SoundManager::WaitSoundOnce = false;
    ASSERT_TRUE(engine::Prefs::Open(data_.path() / "prefs.db"));
    // Dropped and fetched again after the new preferences file is open, so no settings of an
    // earlier test are kept in memory.
    SetService::Instance().Unload();
    SetService::Instance().Get(nullptr);

    assets_.CopyFromAssets("Assets/UIPrefab/UIWait.prefab");
    assets_.CopyFromAssets("Assets/UIPrefab/UITips.prefab");
    assets_.CopyFromAssets("Assets/Music/window_open.mp3");
    assets_.CopyFromAssets("Assets/Music/window_close.mp3");
    assets_.Write("Resources/UIPathInfo.json", kRegistry);
    assets_.Write("Assets/UIPrefab/TestPopup.prefab", PanelTemplate("TestPopup", true));
    assets_.Write("Assets/UIPrefab/TestBare.prefab", PanelTemplate("TestBare", false));
    assets_.Write("Assets/UIPrefab/TestOther.prefab", PanelTemplate("TestOther", true));
    assets_.Write("Assets/UIPrefab/UIMainControl.prefab", PanelTemplate("UIMainControl", true));
    assets_.Write("Assets/UIPrefab/TestNoComponent.prefab",
                  R"({"name": "X", "components": [{"type": "CanvasGroup"}]})");
    // Called after the files above are written, so they are in place when the store gets its root.
    engine::AssetStore::Get().SetRoot(assets_.path());

    // The manager finds its canvas in the tree, so this object has to exist before InitManager
    // runs.
    canvas_ = engine::GameObject::Create("UICanvas");
    engine::UiScreen::MakeRootCanvas(canvas_);
    global_ = engine::GameObject::Create("Global")->AddComponent<FrameWaits>();
    // The silent device is set before the component is added, so the sound manager has it from the
    // start.
    SoundManager::UseDevice(device_.get());
    sound_ = engine::GameObject::Create("Sound")->AddComponent<SoundManager>();
  }

  void TearDown() override {
    // The device belongs to this fixture and is destroyed after TearDown, so the sound manager
    // must let go of it first.
    SoundManager::UseDevice(nullptr);
    gametest::TearDownPanels();
    GameUtil::Reset();
    // Gives the next test the same screen even if this one changed it.
    engine::UiScreen::Set(1920, 0, 1080, 1920);
  }

  // Runs UIMananger.Init to its callback; false when it never called back.
  bool InitManager() {
    bool done = false;
    UIMananger::Instance().Init([&] { done = true; });
    return RunUntil([&] { return done; });
  }
  // The condition is checked before each frame, so one that already holds costs no time, and once
  // more after the last. The default limit of 30 frames is half a second.
  static bool RunUntil(const std::function<bool()>& done, int limit = 30) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      engine::Loop::Get().Advance(1.0 / 60);
    }
    return done();
  }
  // Frames of 1/60 s on the virtual clock (fixed steps fall due as time passes).
  static void Frames(int n) { engine::Loop::Get().Advance(n / 60.0); }
  static void FixedSteps(int n) { engine::Loop::Get().Advance(n * engine::Time::kFixedDeltaTime); }

  // Opens T and runs frames until its completion ran; null when it never did.
  template <class T>
  T* Open(UIPanel::Params param = {}) {
    T* got = nullptr;
    UIMananger::Instance().Show<T>(false, [&](T* p) { got = p; }, std::move(param));
    // A request the manager drops never runs the completion, so the wait ends at its limit and the
    // caller gets null.
    RunUntil([&] { return got != nullptr; });
    return got;
  }
  // Names of the clips the effects source started, in order.
  std::vector<std::string> Played() const {
    // Covers everything since the last ClearStarted, so tests clear the list before the part they
    // measure.
    std::vector<std::string> out;
    for (const auto& r : device_->Effects().Started()) out.push_back(r.clip);
    return out;
  }
  std::vector<std::string> Stack() const {
    // Runs from the bottom to the top, and a panel opened twice can appear twice. An entry whose
    // object was destroyed reads "<gone>".
    std::vector<std::string> out;
    for (auto& h : UIMananger::Instance().ShowPanel)
      out.push_back(h ? h->gameObject()->name() : "<gone>");
    return out;
  }

  // These three belong to the object tree and must not be deleted here; they are valid from SetUp
  // until the tree is cleared.
  engine::GameObject* canvas_ = nullptr;
  GlobalUtil* global_ = nullptr;
  SoundManager* sound_ = nullptr;
  std::unique_ptr<engine::AudioDevice> device_ = engine::AudioDevice::CreateSilent();
  // Both folders are new for each test, so no preferences or templates carry over.
  TempDir data_;
  TempDir assets_;

 private:
  static void RegisterTestPanels() {
    // MissingPanel, NoComponentPanel and UnlistedPanel are left out, as no template names them as
    // a component.
    gametest::Reg<PopupPanel>();
    gametest::Reg<BarePanel>();
    gametest::Reg<OtherPanel>();
    gametest::Reg<MainPanel>();
  }
  // The host registers the "audio" kind on its own device; these tests have no host.
  void RegisterSilentAudio() {
    engine::AssetKind k;
    k.name = "audio";
    k.resourceExtensions = {".mp3", ".wav"};
    // The loader keeps this plain pointer in the shared store, so it may be used only while the
    // fixture lives; the next SetUp resets the store.
    engine::AudioDevice* device = device_.get();
    k.load = [device](engine::AssetLoadContext& ctx) -> std::shared_ptr<engine::Asset> {
      auto clip = device->LoadClip(
          std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(ctx.bytes.data()),
                                   ctx.bytes.size()),
          ctx.address);
      if (!clip) {
        // The store gets null together with a reason instead of an asset that holds no clip.
        ctx.reason = "not a sound";
        return nullptr;
      }
      auto a = std::make_shared<engine::AudioClipAsset>();
      a->clip = std::move(clip);
      return a;
    };
    engine::AssetStore::Get().RegisterKind(std::move(k));
  }
};

}  // namespace brelm::paneltest
