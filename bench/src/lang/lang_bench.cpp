// The pass over the whole UI root after a language change (what the settings screen times), and
// one Convert, on the game's real tables.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "src/app/ResManager.h"
#include "src/ui/LangController.h"
#include "src/ui/LangTypes.h"
#include "src/ui/RTLText.h"

namespace {

using namespace brelm;

bool LoadTables(int language) {
  bool done = false;
  LangController::NowLanguage = language;
  LangController::InitConfig(language, [&] { done = true; });
  for (int i = 0; i < 30 && !done; ++i) engine::Loop::Get().Frame();
  return done;
}

void Setup() {
  engine::Loop::Get().Reset();
  engine::Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
  engine::World::Get().Reset();
  engine::AssetStore::Get().Reset();
  engine::AssetStore::Get().SetRoot(BRELM_ASSET_ROOT);
  ResManager::Instance().Reset();
  LangController::ResetForTests();
  RegisterLangTypes();
}

// 40 panels of 25 texts: about what the UI root holds late in a session.
engine::GameObject* BuildRoot() {
  auto* root = engine::GameObject::Create("UICanvas");
  const auto& entries = LangController::TextChinese.entries();
  for (int p = 0; p < 40; ++p) {
    auto* panel = engine::GameObject::Create("UIPanel" + std::to_string(p), root);
    for (int t = 0; t < 25; ++t) {
      auto* text = engine::GameObject::Create("T", panel)->AddComponent<RTLText>();
      text->alignment = engine::TextAnchor::MiddleLeft;
      text->SetText(t % 5 == 4 ? "关卡 " + std::to_string(t) : entries[size_t(t) % entries.size()].second);
    }
  }
  return root;
}

void BM_SetUILang_LanguageChange(benchmark::State& state) {
  Setup();
  if (!LoadTables(2)) {
    state.SkipWithError("tables did not load");
    return;
  }
  engine::GameObject* root = BuildRoot();
  LangController::SetUILang(root);
  // Alternate English and Arabic, so every pass re-localises through the previous table and
  // half of them shape right to left.
  const int langs[] = {13, 2};
  size_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bool done = false;
    int l = langs[i++ % 2];
    LangController::NowLanguage = l;
    LangController::GetLangData(l, [&] { done = true; });
    for (int f = 0; f < 30 && !done; ++f) engine::Loop::Get().Frame();
    state.ResumeTiming();
    LangController::SetUILang(root);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SetUILang_LanguageChange)->Unit(benchmark::kMillisecond);

void BM_Convert(benchmark::State& state) {
  Setup();
  if (!LoadTables(2)) {
    state.SkipWithError("tables did not load");
    return;
  }
  const std::string text = "体力已满";
  for (auto _ : state) benchmark::DoNotOptimize(LangController::Convert(text));
}
BENCHMARK(BM_Convert);

}  // namespace
