/*
 * Keeps the level label current in three ways: a refresh call for the language, a listener for
 * level changes and a fresh read on each enable. All of them end in ShowLevel, which logs a
 * warning when the label is missing.
 */
#include "src/Script/UIScript/home/HomeActivityShow.h"

#include "engine/platform/log.h"
#include "src/data/service/GameUserService.h"
#include "src/ui/LangController.h"
#include "src/ui/ShadowedText.h"

namespace brelm {

void HomeActivityShow::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "LevelText"), LevelText);
}

void HomeActivityShow::Start() {
  LangController::AddRefreshCall(this, &HomeActivityShow::RefreshLevelText);
  RefreshLevelText();
  engine::Handle<HomeActivityShow> self(this);
  // The token is kept so that OnDestroy can take the listener off again.
  lv_token_ = GameUserService::Instance().OnLvChange.Add([self](int level) {
    if (HomeActivityShow* show = self.Get()) show->ShowLevel(level);
  });
}

void HomeActivityShow::OnDestroy() {
  // A token of 0 means that Start never subscribed.
  if (lv_token_) GameUserService::Instance().OnLvChange.Remove(lv_token_);
}

// A level won on another screen shows when the home screen comes back.
void HomeActivityShow::OnEnable() {
  // Tests the label first, so enabling without one does not log the warning.
  if (LevelText) RefreshLevelText();
}

void HomeActivityShow::RefreshLevelText() { ShowLevel(GameUserService::Instance().Lv()); }

void HomeActivityShow::ShowLevel(int level) {
  engine::Text* text = LevelText.Get();
  if (!text) {
    engine::Log::Warning("HomeActivityShow: no LevelText; the level is not shown");
    return;
  }
  SetShadowedText(text, LangController::Convert("关卡") + " " + std::to_string(level));
}

}  // namespace brelm
