/*
 * Draws the loading scene once for a given language, without booting the game. RenderLoadingShot
 * resets the shared engine and language state, loads the tables, builds the scene, localises it,
 * lays it out and reads the pixels back. That state is global, so shots must run one after
 * another, and both the success path and Fail reset it again before returning.
 */
#include "tools/lang/loading_golden.h"

#include <memory>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/render/render.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_renderer.h"
#include "src/app/ResManager.h"
#include "src/ui/LangController.h"
#include "src/ui/LangTypes.h"
#include "src/ui/ReadingOrder.h"

namespace brelm::langgolden {

const std::vector<LoadingShot>& LoadingShots() {
  static const std::vector<LoadingShot> shots = {
      {"loading_chinese", 0}, {"loading_english", 2}, {"loading_arabic", 13}};
  return shots;
}

namespace {

void ResetAll() {
  engine::World::Get().Reset();
  engine::AssetStore::Get().Reset();
  engine::Loop::Get().Reset();
  LangController::ResetForTests();
  ResManager::Instance().Reset();
}

// Each failure after the setup leaves through here, so the next shot does not inherit a half-built
// scene. The error pointer may be null.
engine::Bitmap Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  ResetAll();
  return {};
}

}  // namespace

engine::Bitmap RenderLoadingShot(const LoadingShot& shot, const std::filesystem::path& assetRoot,
                                 std::string* error) {
  ResetAll();
  engine::Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
  engine::AssetStore::Get().SetRoot(assetRoot);
  RegisterLangTypes();

  auto renderer = engine::CreateRenderer(engine::RendererKind::Software, 540, 960);
  if (!renderer) return Fail(error, "no software renderer");
  engine::UiScreen::Set(renderer->DesignSize().y, 0, renderer->OutputWidth(), renderer->OutputHeight());

  bool loaded = false;
  LangController::NowLanguage = shot.language;
  LangController::InitConfig(shot.language, [&] { loaded = true; });
  // InitConfig reports through its callback, so frames are run until it fires. The limit of 30
  // turns a load that never finishes into an error instead of a hang.
  for (int i = 0; i < 30 && !loaded; ++i) engine::Loop::Get().Frame();
  if (!loaded) return Fail(error, "the language tables did not load");

  auto scene = engine::AssetStore::Get().LoadTemplateNow(engine::AssetStore::SceneAddress("Loading"));
  if (!scene) return Fail(error, "no loading scene template");
  engine::GameObject* root = scene->InstantiateNamed(nullptr, scene->rootName());
  // Only the picture matters here: the chain must not start.
  for (const auto& c : root->components())
    if (c->TypeName() == "Loading") c->SetEnabled(false);
  // A canvas is added only when the template's root does not bring one.
  if (!root->GetComponent<engine::Canvas>()) engine::UiScreen::MakeRootCanvas(root);

  LangController::SetUILang(root);
  // As the loading component does once the language is known.
  if (LangController::IsRightToLeft(shot.language)) MirrorForRightToLeft(root->Find("Desc"));
  // Layout runs after the texts and the mirroring are in place, since both can change what has to
  // be arranged, and before the draw that uses the result.
  engine::LayoutSystem::RunAll();
  engine::UiRenderer ui(*renderer);
  ui.Draw(true);
  engine::Bitmap shotPixels = renderer->ReadPixels();
  ResetAll();
  if (shotPixels.empty()) return Fail(error, "nothing was drawn");
  return shotPixels;
}

}  // namespace brelm::langgolden
