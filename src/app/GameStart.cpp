#include "src/app/GameStart.h"

#include <random>

#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/storage/storage.h"
#include "engine/ui/screen.h"
#include "src/app/DebugUtil.h"
#include "src/app/JsonUtil.h"
#include "src/app/PathUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/backend/ZoltAPI.h"
#include "src/data/backend/ZoltData.h"
#include "src/data/service/SetService.h"
#include "src/shop/AdvertUtil.h"
#include "src/ui/LangController.h"

namespace brelm {
namespace {
using engine::Log;

}  // namespace

void GameStart::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRefs(engine::TemplateContext::Field(fields, "DontDestroyObj"), DontDestroyObj);
  ctx.BindRef(engine::TemplateContext::Field(fields, "GameIcon"), GameIcon);
}

void GameStart::Start() {
  Log::Info("=======GameStart======11========");
  for (auto& h : DontDestroyObj) {
    engine::GameObject* obj = h.Get();
    if (!obj) continue;
    // Only a root can be kept, and the scene's own root goes with the scene.
    if (obj->parent()) obj->SetParent(nullptr);
    engine::DontDestroyOnLoad(obj);
    if (obj->name() == "UICanvas") engine::UiScreen::MakeRootCanvas(obj);
  }
  Log::Info("=======GameStart======22========");
  PathUtil::GetLocalDataKey();
  Log::Info("=======GameStart======33========");
  ZoltAPI::SetDebbug(true);
  Log::Info("=======GameStart======44========");
  AdvertUtil::Instance().Init([] {});
  Log::Info("=======GameStart======55========");
  const auto& settings = engine::Settings::Get();
  SignIn(
      settings.GetString("app.id"), settings.GetString("app.secret"),
      [](std::optional<InitDto> answer) { OnZoltInit(answer); }, kStoreName);
  Log::Info("=======GameStart======66========");
  Log::Info("=======GameStart======77777========");
  DebugUtil::Log("adinit ok");
  Log::Info("=======GameStart======88========");
  engine::Handle<GameStart> self(this);
  UIMananger::Instance().Init([self] {
    if (GameStart* g = self.Get()) engine::StartCoroutine(g, g->start());
  });
}

engine::Routine GameStart::start() {
  // The loading screen shows its words in the player's language from its first frame: the
  // language is chosen (and its tables loaded) while the splash is still up. The loading chain
  // asks for it again in its place and gets the same answer at once. A table that cannot be had
  // still lets the loading scene come, whose chain then stops at the language as it always did.
  SetService::Instance().Get(nullptr);
  auto chosen = std::make_shared<bool>(false);
  LangController::MultiLingual([chosen](std::string, std::string) { *chosen = true; },
                               [chosen] { *chosen = true; });
  engine::WaitUntil language{[chosen] { return *chosen; }};
  co_await std::move(language);
  auto loaded = std::make_shared<bool>(false);
  engine::Handle<engine::GameObject> icon = GameIcon;
  engine::World::Get().LoadSceneAsync(kLoadingScene, [loaded, icon] {
    *loaded = true;
    if (engine::GameObject* splash = icon.Get()) {
      splash->SetActive(false);
      engine::Destroy(splash);
    }
  });
  // This scene goes away with the switch, and this routine with it; the splash is removed by the
  // completion above, which does not depend on the routine.
  // A named wait: g++ 12 destroys a braced temporary inside co_await twice.
  engine::WaitUntil until{[loaded] { return *loaded; }};
  co_await std::move(until);
}

void GameStart::SignIn(const std::string& appId, const std::string& appKey,
                       std::function<void(std::optional<InitDto>)> call, const std::string& store) {
  if (appId.empty()) Log::Warning("GameStart: the setting app.id is empty");
  ZoltAPI::Init(
      appId, appKey, [call = std::move(call)](const InitDto& dto) { call(dto); }, store);
}

bool GameStart::OnZoltInit(const std::optional<InitDto>& answer) {
  Log::Info("=======GameStart======555555========");
  if (!answer || answer->code != 0) return false;
  if (answer->uid < 1) return false;
  // A desktop run is never pointed at the production service: the client opens LOCAL there.
  const auto& settings = engine::Settings::Get();
  ZoltData::Instance().Init(answer->uid, settings.GetString("app.id"),
                            settings.GetString("app.secret"), SERVICE_ENV::FORMAL);
  ++data_service_opens_;
  return true;
}

}  // namespace brelm
