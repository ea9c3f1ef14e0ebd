#pragma once
// What every panel-driving fixture starts from: the frame loop on a virtual clock, a fresh object
// tree, the panel framework's singletons as at start-up, a frame stepper, stand-in panels that
// count their openings and a capture of the log lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_assets.h"
#include "src/app/ComUtil.h"
#include "src/app/GameUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/PanelTypes.h"
#include "src/app/ResManager.h"
#include "src/app/UIEffectPanel.h"
#include "src/app/UIMananger.h"
#include "src/ui/LangController.h"
#include "src/ui/LangTypes.h"

namespace brelm::gametest {

namespace fs = std::filesystem;

// A fresh frame loop on the virtual clock, an empty object tree and no running tweens.
inline void ResetLoopAndWorld() {
  engine::Loop::Get().Reset();
  engine::Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
  engine::World::Get().Reset();
  engine::Tweens::Reset();
}

// The components every panel template may name: widgets, localised texts, the framework's own.
inline void RegisterBaseTypes() {
  engine::RegisterUiTypes();
  RegisterLangTypes();
  RegisterPanelTypes();
}

// The design screen and the framework's singletons as a fresh start has them.
inline void ResetPanelState() {
  engine::UiScreen::Set(1920, 0, 1080, 1920);
  GameUtil::Reset();
  UIMananger::Instance().Reset();
  ResManager::Instance().Reset();
  ComUtil::Reset();
  LangController::ResetForTests();
}

// Closes what the panel tests leave open, the clock last so nothing runs on a dead tree.
inline void TearDownPanels() {
  UIMananger::Instance().Reset();
  ComUtil::Reset();
  engine::World::Get().Reset();
  engine::Tweens::Reset();
  engine::AssetStore::Get().Reset();
  engine::Loop::Get().Reset();
}

// The build's settings as a fresh run reads them; tests that change one must not leak it.
inline void RestoreSettings() {
  engine::Settings::Get().Clear();
  engine::Settings::Get().LoadDefaults();
}

// Frames of 1/60 s until done holds or limit seconds of virtual time have passed.
inline bool RunUntil(const std::function<bool()>& done, double limit = 5) {
  for (double t = 0; t < limit; t += 1.0 / 60) {
    if (done()) return true;
    engine::Loop::Get().Advance(1.0 / 60);
  }
  return done();
}

// A scratch folder of this process that no other fixture instance shares.
inline fs::path UniqueTempPath(const std::string& prefix) {
  static int counter = 0;
  return fs::temp_directory_path() /
         (prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

// Copies folders of the game's assets under root (the store refuses links that leave its root).
inline void CopyAssetDirs(const fs::path& root, std::initializer_list<std::string> dirs) {
  const fs::path real = BRELM_ASSET_ROOT;
  const auto opts = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
  for (const auto& d : dirs) {
    fs::create_directories(root / d);
    fs::copy(real / d, root / d, opts);
  }
}

template <class T>
void Reg() {
  engine::ComponentRegistry::Get().Register(T::kName, [] { return std::make_unique<T>(); });
}

// The app-wide component for its frame waits only: no clock, no network time.
class FrameWaits : public GlobalUtil {
 protected:
  void Start() override { GlobalUtil::Instance = this; }
};

// A panel that only counts its openings.
class StubPanel : public UIEffectPanel {
 public:
  int enters = 0;
  void OnEnter(const Params& p) override {
    ++enters;
    UIEffectPanel::OnEnter(p);
  }
};

#define BRELM_STUB_PANEL(Cls, Name)                         \
  class Cls : public ::brelm::gametest::StubPanel {         \
   public:                                                  \
    static constexpr const char* kName = Name;              \
    std::string TypeName() const override { return kName; } \
  }

// A stretched stand-in template holding a canvas group and the panel component `type`.
inline std::string StubTemplate(const std::string& type) {
  return R"({"name": ")" + type + R"(",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"type": "CanvasGroup"}, {"type": ")" + type + R"("}]})";
}

// Writes "Assets/UIPrefab/Stub<name>.prefab" under root for each stand-in panel.
inline void WriteStubTemplates(const fs::path& root, std::initializer_list<const char*> names) {
  for (const char* stub : names)
    std::ofstream(root / "Assets/UIPrefab" / (std::string("Stub") + stub + ".prefab"))
        << StubTemplate(stub);
}

// Lines logged while it lives.
class LogLines {
 public:
  LogLines() {
    token_ = engine::Log::AddSink(
        [this](engine::LogLevel, const std::string& l) { lines.push_back(l); });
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

}  // namespace brelm::gametest
