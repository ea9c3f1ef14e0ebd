#pragma once
// What the language and sound tests stand on: a virtual clock, a fresh object tree and asset
// store, a settings record in a throw-away store, and a fresh LangController.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/storage/storage.h"
#include "src/app/ResManager.h"
#include "src/data/service/SetService.h"
#include "src/ui/LangController.h"
#include "src/ui/LangTypes.h"
#include "tests/src/common/temp_dir.h"

namespace brelm::langtest {

namespace fs = std::filesystem;

using gametest::TempDir;

class LangEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Loop::Get().Reset();
    engine::Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
    engine::World::Get().Reset();
    engine::AssetStore::Get().Reset();
    engine::AssetStore::Get().SetRoot(BRELM_ASSET_ROOT);
    ResManager::Instance().Reset();
    RegisterLangTypes();
    ASSERT_TRUE(engine::Prefs::Open(data_.path() / "prefs.db"));
    SetService::Instance().Unload();
    SetService::Instance().Get(nullptr);
    LangController::ResetForTests();
  }
  void TearDown() override {
    LangController::ResetForTests();
    SetService::Instance().Unload();
    engine::World::Get().Reset();
    engine::AssetStore::Get().Reset();
    engine::Loop::Get().Reset();
  }
  // Frames until `done` answers true (at most `limit` frames); false when it never did.
  static bool RunUntil(const std::function<bool()>& done, int limit = 30) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      engine::Loop::Get().Frame();
    }
    return done();
  }
  // Tables of our own: `tables` maps a language file name to its JSON text.
  void UseTables(const std::map<std::string, std::string>& tables) {
    for (const auto& [name, json] : tables)
      assets_.Write(fs::path("Assets/Config/JsonCnf/language") / (name + ".json"), json);
    engine::AssetStore::Get().SetRoot(assets_.path());
  }
  // Loads the Chinese table and the table of `language`, as the start-up does.
  bool Load(int language) {
    bool done = false;
    LangController::NowLanguage = language;
    LangController::InitConfig(language, [&] { done = true; });
    return RunUntil([&] { return done; });
  }
  bool Switch(int language) {
    bool done = false;
    LangController::NowLanguage = language;
    LangController::GetLangData(language, [&] { done = true; });
    return RunUntil([&] { return done; });
  }

  TempDir data_;
  TempDir assets_;
};

// The system locale as LANG gives it, with the variables that would win over LANG cleared.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* lang) {
    Save("LC_ALL", all_);
    Save("LC_MESSAGES", messages_);
    Save("LANG", lang_);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    if (lang) ::setenv("LANG", lang, 1);
    else ::unsetenv("LANG");
  }
  ~ScopedLocale() {
    Restore("LC_ALL", all_);
    Restore("LC_MESSAGES", messages_);
    Restore("LANG", lang_);
  }

 private:
  struct Saved {
    bool set = false;
    std::string value;
  };
  static void Save(const char* name, Saved& s) {
    const char* v = std::getenv(name);
    s.set = v != nullptr;
    if (v) s.value = v;
  }
  static void Restore(const char* name, const Saved& s) {
    if (s.set) ::setenv(name, s.value.c_str(), 1);
    else ::unsetenv(name);
  }
  Saved all_, messages_, lang_;
};

}  // namespace brelm::langtest
