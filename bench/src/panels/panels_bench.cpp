// One opening of a panel that exists already: UIMananger.Show through the wait overlay, the one
// fixed-step wait and the entry (localisation pass and pop), then its close; and the overlay's
// own opening, which has no wait. Virtual clock, so the time is the work, not the wait.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/assets/assets.h"
#include "engine/loop/loop.h"
#include "engine/tween/tween.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_assets.h"
#include "src/app/GlobalUtil.h"
#include "src/app/PanelTypes.h"
#include "src/app/UIEffectPanel.h"
#include "src/app/UIMananger.h"
#include "src/ui/LangTypes.h"
#include "src/ui/UIWait.h"

using namespace brelm;
namespace fs = std::filesystem;

namespace {

// A panel that counts its entries. The opening finishes on a later frame, so the benchmark watches
// this count to learn when it is done.
class BenchPanel : public UIEffectPanel {
 public:
  // The same string is the registered type name, the key in UIPathInfo.json and the component type
  // in the prefab text below. All of them must change together.
  static constexpr const char* kName = "BenchPanel";
  std::string TypeName() const override { return kName; }
  int enters = 0;
  void OnEnter(const Params& p) override {
    ++enters;
    // The base entry has to run too, since its work is part of what is measured.
    UIEffectPanel::OnEnter(p);
  }
};

// Puts itself in place as the GlobalUtil instance when it starts. The base Start is not called, so
// nothing that it does happens here.
class FrameWaits : public GlobalUtil {
 protected:
  void Start() override { GlobalUtil::Instance = this; }
};

// Writes an asset root with just the two panels the benchmarks open: the real wait overlay and a
// made-up card. The process id in the folder name keeps runs at the same time apart.
fs::path MakeRoot() {
  fs::path root = fs::temp_directory_path() / ("brelm-panels-bench-" + std::to_string(::getpid()));
  fs::create_directories(root / "Resources");
  fs::create_directories(root / "Assets/UIPrefab");
  fs::copy_file(fs::path(BRELM_ASSET_ROOT) / "Assets/UIPrefab/UIWait.prefab",
                root / "Assets/UIPrefab/UIWait.prefab", fs::copy_options::overwrite_existing);
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before anything reads it.
  std::ofstream(root / "Resources/UIPathInfo.json") << R"({
    "UIWait": {"Path": "Assets/UIPrefab/UIWait.prefab", "LoadType": 1},
    "BenchPanel": {"Path": "Assets/UIPrefab/BenchPanel.prefab", "LoadType": 1}})";
  // A card with a title, a body text and two buttons: the size of a typical pop-up.
  std::ofstream(root / "Assets/UIPrefab/BenchPanel.prefab") << R"({
    "name": "BenchPanel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"type": "CanvasGroup"}, {"type": "BenchPanel", "PopUp": "Body"}],
    "children": [{"name": "Body", "rect": {"sizeDelta": [900, 1100]},
      "components": [{"type": "Image", "color": "#FFF6E5"}],
      "children": [
        {"name": "Title", "components": [{"type": "RTLText", "text": "设置"}]},
        {"name": "Desc", "components": [{"type": "RTLText", "text": "体力已满"}]},
        {"name": "Ok", "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "Close", "components": [{"type": "Image"}, {"type": "Button"}]}]}]})";
  return root;
}

// Brings up the engine and one panel that is already created and hidden, then takes it all down
// again. Each benchmark builds its own before its timed loop, so neither setup nor teardown is
// measured.
struct Env {
  Env() {
    engine::Loop::Get().Reset();
    engine::Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
    engine::World::Get().Reset();
    engine::AssetStore::Get().Reset();
    engine::RegisterUiTypes();
    RegisterLangTypes();
    RegisterPanelTypes();
    // Must be registered before the first Show, because the prefab's component list names this
    // type.
    engine::ComponentRegistry::Get().Register(BenchPanel::kName,
                                              [] { return std::make_unique<BenchPanel>(); });
    root = MakeRoot();
    engine::AssetStore::Get().SetRoot(root);
    engine::UiScreen::MakeRootCanvas(engine::GameObject::Create("UICanvas"));
    engine::GameObject::Create("Global")->AddComponent<FrameWaits>();
    UIMananger::Instance().Reset();
    bool ready = false;
    // Init reports through a callback, so frames are run until it arrives. The flag is captured by
    // reference, which holds because the constructor does not go on before the callback has run.
    UIMananger::Instance().Init([&] { ready = true; });
    while (!ready) engine::Loop::Get().Advance(1.0 / 60);
    BenchPanel* made = nullptr;
    // This first opening creates the panel from its prefab. Hiding it afterwards leaves the object
    // in place, so the timed loop opens an existing panel.
    UIMananger::Instance().Show<BenchPanel>(false, [&](BenchPanel* p) { made = p; });
    while (!made) engine::Loop::Get().Advance(1.0 / 60);
    panel = made;
    UIMananger::Instance().Hide<BenchPanel>();
  }
  ~Env() {
    UIMananger::Instance().Reset();
    engine::World::Get().Reset();
    engine::Tweens::Reset();
    engine::AssetStore::Get().Reset();
    engine::Loop::Get().Reset();
    // The error_code overload reports failure without throwing, as a destructor must not let an
    // exception out.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
  // Not owned here; it is usable until the destructor resets the manager and the world.
  BenchPanel* panel = nullptr;
};

void BM_ShowCreatedPanel(benchmark::State& state) {
  Env env;
  for (auto _ : state) {
    // The count is taken before Show, so the loop below ends on this round's entry and not an
    // earlier one.
    int before = env.panel->enters;
    UIMananger::Instance().Show<BenchPanel>();
    // The opening waits one fixed step (0.02 s of game time).
    while (env.panel->enters == before) engine::Loop::Get().Advance(engine::Time::kFixedDeltaTime);
    UIMananger::Instance().Hide<BenchPanel>();
  }
  // One entry may come from the setup, so only a count of two or more shows that the timed loop
  // opened the panel.
  if (env.panel->enters < 2) state.SkipWithError("the panel was never entered again");
}
BENCHMARK(BM_ShowCreatedPanel)->Unit(benchmark::kMicrosecond);

// No frame is run inside the loop, so only the direct work of Show and Hide is timed. The argument
// is stored as a float; std::any keeps the exact type, so writing 0.8 would pass a double instead.
void BM_ShowWaitOverlay(benchmark::State& state) {
  Env env;
  for (auto _ : state) {
    UIMananger::Instance().Show<UIWait>(std::vector<std::any>{0.8f});
    UIMananger::Instance().Hide<UIWait>();
  }
}
BENCHMARK(BM_ShowWaitOverlay)->Unit(benchmark::kMicrosecond);

}  // namespace
