#include "src/Script/UIScript/home/UIHomepage.h"

#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "src/app/LoadController.h"
#include "src/app/TimeUtil.h"
#include "src/app/ToolUtil.h"
#include "src/data/service/AreaService.h"
#include "src/data/service/GameUserService.h"
#include "src/home/HomeController.h"
#include "engine/ui/widgets.h"
#include "src/ui/LangController.h"

namespace brelm {
namespace {
void SetText(const engine::Handle<engine::Text>& t, const std::string& s) {
  if (engine::Text* text = t.Get(); text && text->text() != s) text->SetText(s);
}
}  // namespace

void UIHomepage::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "AreaBtn"), AreaBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CoinText"), CoinText);
  ctx.BindRef(TemplateContext::Field(fields, "EnergyText"), EnergyText);
  ctx.BindRef(TemplateContext::Field(fields, "EnergyTimeText"), EnergyTimeText);
  ctx.BindRef(TemplateContext::Field(fields, "StarText"), StarText);
}

void UIHomepage::Start() {
  if (engine::GameObject* btn = gameObject()->FindDeep("LevelBtn"))
    if (auto* b = btn->GetComponent<engine::Button>())
      b->onClick.AddListener([] { OnClickLevel(); });
  InitHome();
}

void UIHomepage::OnClickLevel() { HomeController::Instance().OnClickLevel(); }

void UIHomepage::OnResume(const Params& param) {
  (void)param;
  RefreshCounters();
}

void UIHomepage::InitHome() {
  RefreshCounters();
  if (!estate_built_) {
    estate_built_ = true;
    LoadController::Instance().AddLoadProgress(kEstateBuiltProgress, "主页预制体加载完成");
  }
  RefreshAreaBtn();
}

void UIHomepage::RefreshAreaBtn() {
  LangController::AddRefreshCall(this, &UIHomepage::RefashAreaText);
  RefashAreaText();
  LoadController::Instance().AddLoadProgress(kAreaButtonProgress, "刷新区域按钮完成");
}

void UIHomepage::RefashAreaText() {
  engine::GameObject* btn = AreaBtn.Get();
  engine::GameObject* label = btn ? btn->FindDeep("AreaText") : nullptr;
  engine::Text* text = label ? label->GetComponent<engine::Text>() : nullptr;
  if (!text) {
    engine::Log::Warning("UIHomepage: no text AreaText under the area button; the area is not shown");
    return;
  }
  text->SetText(LangController::Convert("区域") + " " +
                std::to_string(AreaService::Instance().AreaIndex()));
}

void UIHomepage::RefreshCounters() {
  GameUserService& user = GameUserService::Instance();
  SetText(CoinText, ToolUtil::Instance().ConversionUnit(user.Coin()));
  SetText(StarText, std::to_string(user.Star()));
  SetText(EnergyText, std::to_string(user.Energy()));
  SetText(EnergyTimeText, TimeUtil::PhysicalTime);
}

void UIHomepage::Update() {
  if (engine::Time::time() < next_refresh_) return;
  next_refresh_ = engine::Time::time() + kCounterRefreshSeconds;
  RefreshCounters();
}

}  // namespace brelm
