#include "src/Script/UIScript/home/HomeActivityShow.h"

#include "engine/platform/log.h"
#include "src/data/service/GameUserService.h"
#include "src/ui/LangController.h"

namespace brelm {

void HomeActivityShow::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "LevelText"), LevelText);
}

void HomeActivityShow::Start() {
  LangController::AddRefreshCall(this, &HomeActivityShow::RefreshLevelText);
  RefreshLevelText();
}

// A level won on another screen shows when the home screen comes back.
void HomeActivityShow::OnEnable() {
  if (LevelText) RefreshLevelText();
}

void HomeActivityShow::RefreshLevelText() {
  engine::Text* text = LevelText.Get();
  if (!text) {
    engine::Log::Warning("HomeActivityShow: no LevelText; the level is not shown");
    return;
  }
  text->SetText(LangController::Convert("关卡") + " " +
                std::to_string(GameUserService::Instance().Lv()));
}

}  // namespace brelm
