/*
 * Drives the race screen from opening to claim. OnEnter resets the panel, raises the mask, asks
 * for the schedule entry and lays out the planes, then loads the win configuration before the
 * racers. MovePlanes hands each racer to its plane, waits a second and lets ReceiveReward decide
 * on the claim. The schedule and the racers arrive through separate callbacks, so activeState may
 * still be empty when the claim is judged.
 */
#include "src/Script/UIScript/events/UIActFly.h"

#include "engine/ui/layout.h"
#include "src/Script/UIScript/events/EventPanelParts.h"
#include "src/Script/UIScript/events/UIActFlyItem.h"
#include "src/app/DebugUtil.h"
#include "src/app/ToolUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActiveStateService.h"
#include "src/data/service/FlyService.h"
#include "src/events/EventTime.h"
#include "src/events/FlyController.h"
#include "src/events/HomeActController.h"
#include "src/ui/LangController.h"

namespace brelm {

using namespace event_parts;

void UIActFly::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "ImgGrid"), ImgGrid);
  ctx.BindRef(TemplateContext::Field(fields, "AircraftGrid"), AircraftGrid);
  ctx.BindRef(TemplateContext::Field(fields, "TimeText"), TimeText);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.BindRef(TemplateContext::Field(fields, "StartBtn"), StartBtn);
}

void UIActFly::Start() {
  // The listeners hold a handle instead of the bare pointer, so each click looks the panel up
  // again and does nothing when it is gone.
  engine::Handle<UIActFly> self(this);
  if (CloseBtn)
    CloseBtn->onClick.AddListener([self] {
      if (UIActFly* p = self.Get(); p && !Blocked(p->UpMaskBtn)) FlyController::Instance().OnClickFlyClose();
    });
  if (StartBtn)
    StartBtn->onClick.AddListener([self] {
      if (UIActFly* p = self.Get(); p && !Blocked(p->UpMaskBtn)) FlyController::Instance().OnClickDetails();
    });
}

float UIActFly::StepHeight(float h, float subDistance, float bottom, int winLv) {
  // With h 1000, subDistance 600, bottom 89 and winLv 7 this gives 311 / 7, about 44.4 a step. A
  // winLv of 0 or less gives 0, which avoids the division and leaves the planes at the bottom.
  return winLv > 0 ? (h - subDistance - bottom) / static_cast<float>(winLv) : 0;
}

void UIActFly::OnEnter(const Params& param) {
  (void)param;
  // Full screen: no opening pop.
  TakeParts();
  if (UIGroup) UIGroup->alpha = 1;
  RemoveBtnEvent();
  // Ends the countdown and any pending claim of the last opening. It must come before the mask
  // coroutine below, which it would otherwise stop too.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, LowerAfterFixedStep(UpMaskBtn));
  claimed_ = false;
  Flyings.clear();
  engine::Handle<UIActFly> self(this);
  ActiveStateService::Instance().GetType(FlyController::kType, [self](const ActiveState* a) {
    UIActFly* p = self.Get();
    if (!p || !a) return;
    p->activeState = *a;
    engine::StartCoroutine(p, p->Countdown());
  });
  InitAllGrid();
  // The win reward is loaded before anything is claimed, so that a won race is always paid.
  auto race = [self] {
    if (UIActFly* p = self.Get(); !p || !p->gameObject()->activeInHierarchy()) return;
    FlyController::Instance().GetFlys([self](const std::vector<Flying>& list) {
      UIActFly* p = self.Get();
      if (!p || !p->gameObject()->activeInHierarchy()) return;
      p->Flyings = list;
      engine::StartCoroutine(p, p->MovePlanes());
    });
  };
  FlyController::Instance().GetCnfData(race, [self, race] {
    // Without the table the planes still fly, but nothing is claimed that could not be paid.
    if (UIActFly* p = self.Get()) p->claimed_ = true;
    race();
  });
}

void UIActFly::OnExit(const Params& param) {
  (void)param;
  RemoveBtnEvent();
  gameObject()->SetActive(false);
}

void UIActFly::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIActFly::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

void UIActFly::InitAllGrid() {
  const int winLv = FlyController::Instance().WinLv;
  const float h = ImgGrid ? ImgGrid->rect().height : 0;
  TopPos = h - SubDistance;
  LittleHeight = StepHeight(h, SubDistance, BottomPos, winLv);
  if (ImgGrid)
    if (auto* g = ImgGrid->gameObject()->GetComponent<engine::GridLayoutGroup>()) g->cellSize = {kTrackCell, h};
  if (!AircraftGrid) return;
  if (auto* g = AircraftGrid->gameObject()->GetComponent<engine::GridLayoutGroup>()) g->cellSize = {kPlaneCell, h};
  const auto& planes = AircraftGrid->gameObject()->children();
  // Children past kPlanes are left alone. The measures are copied before InitAircraftItem runs,
  // because that call places the plane at BottomPos.
  for (int i = 0; i < static_cast<int>(planes.size()) && i < kPlanes; ++i) {
    auto* item = planes[i]->GetComponent<UIActFlyItem>();
    if (!item) continue;
    item->Index = i;
    item->SubDistance = SubDistance;
    item->TopPos = TopPos;
    item->BottomPos = BottomPos;
    item->LittleHeight = LittleHeight;
    item->InitAircraftItem();
  }
}

engine::Routine UIActFly::MovePlanes() {
  co_await engine::WaitFixedStep{};
  if (AircraftGrid) {
    const auto& planes = AircraftGrid->gameObject()->children();
    // Stops at the shortest of the grid's children, the racers received and kPlanes, so with three
    // racers the last two planes stay at the bottom with their icons hidden.
    for (size_t i = 0; i < planes.size() && i < Flyings.size() && i < static_cast<size_t>(kPlanes); ++i)
      if (auto* item = planes[i]->GetComponent<UIActFlyItem>()) item->MoveAircraftItem(Flyings[i]);
  }
  // As long as the climb itself (kMoveSeconds in UIActFlyItem), so the claim comes when the planes
  // have arrived; a longer climb needs a longer wait here.
  co_await engine::WaitForSeconds{1.0f};
  ReceiveReward();
}

void UIActFly::RefreshTime() {
  if (!TimeText || !activeState) return;
  std::string t = FlyController::Running(&*activeState)
                      ? ToolUtil::Instance().StrTime(EventTime::LeftSeconds(*activeState))
                      : LangController::Convert("结束");
  if (TimeText->text() != t) TimeText->SetText(t);
}

engine::Routine UIActFly::Countdown() {
  // The loop has no exit of its own and goes on after the event's end; StopAllCoroutines in
  // OnEnter clears it before the next one starts.
  while (true) {
    RefreshTime();
    co_await engine::WaitForSeconds{1.0f};
  }
}

void UIActFly::ReceiveReward() {
  // Passes null when no schedule entry has arrived, so ShouldClaim has to accept that beside the
  // racers.
  if (claimed_ || !FlyController::ShouldClaim(Flyings, activeState ? &*activeState : nullptr)) return;
  // One claim an opening: the race it saw is the one it claims.
  claimed_ = true;
  FlyController::Instance().ClaimEnd(Flyings);
}

}  // namespace brelm
