/*
 * Carries yes-or-no answers from the event controllers to scene objects. Awake() leaves a callback
 * in HomeController, which UIHomepage runs when the estate is built and again after later settles.
 * RefreshRedDot() then gives each controller and the area rule its own callback, and the answers
 * reach the objects through Show(), which passes over a missing object.
 */
#include "src/Script/UIScript/home/UIHomeRedDot.h"

#include "engine/platform/log.h"
#include "src/events/BrelmPlantController.h"
#include "src/events/CollectController.h"
#include "src/events/PassportController.h"
#include "src/events/RoadRaceController.h"
#include "src/events/TreasureController.h"
#include "src/home/HomeController.h"

namespace brelm {
namespace {

void Show(const engine::Handle<engine::GameObject>& obj, bool on) {
  // An object already in the wanted state is left alone, so repeated refreshes do not switch it
  // again.
  if (engine::GameObject* o = obj.Get(); o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

void UIHomeRedDot::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "CollectRedDot"), CollectRedDot);
  ctx.BindRef(TemplateContext::Field(fields, "PassportRedDot"), PassportRedDot);
  ctx.BindRef(TemplateContext::Field(fields, "TreasureRedDot"), TreasureRedDot);
  ctx.BindRef(TemplateContext::Field(fields, "RoadRaceRedDot"), RoadRaceRedDot);
  ctx.BindRef(TemplateContext::Field(fields, "PlantRedDot"), PlantRedDot);
  ctx.BindRef(TemplateContext::Field(fields, "AreaRedDot"), AreaRedDot);
  ctx.BindRef(TemplateContext::Field(fields, "AreaDefault"), AreaDefault);
  ctx.BindRef(TemplateContext::Field(fields, "AreaUnlock"), AreaUnlock);
}

void UIHomeRedDot::Awake() {
  engine::Handle<UIHomeRedDot> self(this);
  HomeController::Instance().HomeRedDotCall = [self] {
    if (UIHomeRedDot* dots = self.Get()) dots->RefreshRedDot();
  };
}

void UIHomeRedDot::RefreshRedDot() {
  engine::Log::Info("=======RefreshRedDot====");
  // Answers may come after the page is gone: every callback holds the component weakly.
  engine::Handle<UIHomeRedDot> self(this);
  // Turns a member pointer into a bool callback, so one lambda serves the five event dots. The
  // field is read when the answer comes, not when the question is put.
  auto dot = [self](engine::Handle<engine::GameObject> UIHomeRedDot::*field) {
    return [self, field](bool on) {
      if (UIHomeRedDot* dots = self.Get()) Show(dots->*field, on);
    };
  };
  CollectController::Instance().JudgeRedDot(dot(&UIHomeRedDot::CollectRedDot));
  PassportController::Instance().JudgeRedDot(dot(&UIHomeRedDot::PassportRedDot));
  TreasureController::Instance().JudgeRedDot(dot(&UIHomeRedDot::TreasureRedDot));
  RoadRaceController::Instance().JudgeRedDot(dot(&UIHomeRedDot::RoadRaceRedDot));
  BrelmPlantController::Instance().JudgeRedDot(dot(&UIHomeRedDot::PlantRedDot));
  // One answer drives three objects: true shows AreaRedDot and AreaUnlock and hides AreaDefault,
  // false does the reverse.
  auto area = [self](bool on) {
    UIHomeRedDot* dots = self.Get();
    if (!dots) return;
    Show(dots->AreaRedDot, on);
    Show(dots->AreaUnlock, on);
    Show(dots->AreaDefault, !on);
  };
  if (JudgeAreaRedDot)
    JudgeAreaRedDot(area);
  else
    area(false);
}

}  // namespace brelm
