/*
 * Draws the plant panel from two records, the event's entry and the player's plant, and routes its
 * taps to BrelmPlantController. OnEnter asks for the entry first; its callback stores it, starts
 * the countdown and then asks for the plant, which SetPro draws together with the boxes. Both
 * callbacks may come late, so they check that the panel still exists and is active. UpMaskBtn goes
 * up on entering and leaving, and the click handlers drop taps while Blocked reports it.
 */
#include "src/Script/UIScript/events/UIBrelmPlant.h"

#include "src/Script/UIScript/events/EventPanelParts.h"
#include "src/app/GameObjectSp.h"
#include "src/app/ToolUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActiveStateService.h"
#include "src/events/BrelmPlantController.h"
#include "src/events/EventTime.h"
#include "src/ui/BoxFinishShowAnim.h"
#include "src/ui/BoxProShowAnim.h"
#include "src/ui/GeneralRewardShow.h"
#include "src/ui/LangController.h"
#include "src/ui/ShadowedText.h"

namespace brelm {

using namespace event_parts;

void UIBrelmPlant::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "TimeBar"), TimeBar);
  ctx.BindRef(TemplateContext::Field(fields, "TimeText"), TimeText);
  ctx.BindRef(TemplateContext::Field(fields, "BtnText"), BtnText);
  ctx.BindRef(TemplateContext::Field(fields, "PropsNumText"), PropsNumText);
  ctx.BindRef(TemplateContext::Field(fields, "PlantIcon"), PlantIcon);
  ctx.BindRef(TemplateContext::Field(fields, "BoxProShowAnim"), BoxProShowAnim);
  // Box1 to Box3 fill indexes 0 to 2, the same index that BoxNum, the claims and the bubble
  // positions use.
  ctx.BindRef(TemplateContext::Field(fields, "Box1"), BoxAnim[0]);
  ctx.BindRef(TemplateContext::Field(fields, "Box2"), BoxAnim[1]);
  ctx.BindRef(TemplateContext::Field(fields, "Box3"), BoxAnim[2]);
  ctx.BindRef(TemplateContext::Field(fields, "GeneralReward"), GeneralReward);
  ctx.BindRef(TemplateContext::Field(fields, "StartBtn"), StartBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.BindRef(TemplateContext::Field(fields, "DetailBtn"), DetailBtn);
  ctx.BindRef(TemplateContext::Field(fields, "MaskBtn"), MaskBtn);
}

void UIBrelmPlant::Start() {
  engine::Handle<UIBrelmPlant> self(this);
  // Wraps a click so that it runs only while the panel exists and its mask does not block; the
  // panel is handed to the action as a live pointer.
  auto guard = [self](std::function<void(UIBrelmPlant*)> op) {
    return [self, op] {
      if (UIBrelmPlant* p = self.Get(); p && !Blocked(p->UpMaskBtn)) op(p);
    };
  };
  if (StartBtn) StartBtn->onClick.AddListener(guard([](UIBrelmPlant* p) { p->OnClickStart(); }));
  if (CloseBtn) CloseBtn->onClick.AddListener(guard([](UIBrelmPlant* p) { p->OnClickClose(); }));
  if (DetailBtn) DetailBtn->onClick.AddListener(guard([](UIBrelmPlant* p) { p->OnClickDetail(); }));
  if (MaskBtn) MaskBtn->onClick.AddListener(guard([](UIBrelmPlant* p) { p->OnClickMaskBtn(); }));
  for (int i = 0; i < 3; ++i)
    if (BoxFinishShowAnim* box = BoxAnim[i].Get())
      if (auto* b = box->gameObject()->GetComponent<engine::Button>())
        b->onClick.AddListener(guard([i](UIBrelmPlant* p) { p->OnClickBoxShow(i); }));
}

void UIBrelmPlant::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  if (TimeBar) TimeBar->SetActive(true);
  RemoveBtnEvent();
  // Ends the countdown of an earlier opening before the entry's callback starts another.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, LowerAfterFixedStep(UpMaskBtn));
  if (GeneralReward) GeneralReward->gameObject()->SetActive(false);
  BrelmPlantController::Instance().GetData(nullptr);
  engine::Handle<UIBrelmPlant> self(this);
  ActiveStateService::Instance().GetType(BrelmPlantController::kType, [self](const ActiveState* a) {
    UIBrelmPlant* p = self.Get();
    if (!p || !p->gameObject()->activeInHierarchy()) return;
    // A missing entry clears the old one, so a reopened panel does not count down on stale data.
    if (a)
      p->activeState = *a;
    else
      p->activeState.reset();
    // Started only now because RefreshTime does nothing until activeState has been dealt with; its
    // first pass shows the time without a second's delay.
    engine::StartCoroutine(p, p->Refresh());
    BrelmPlantController::Instance().GetPlant([self](const BrelmPlant* plant) {
      UIBrelmPlant* p = self.Get();
      if (!p || !p->gameObject()->activeInHierarchy()) return;
      if (plant)
        p->plant = *plant;
      else
        p->plant.reset();
      p->SetPro();
    });
  });
}

void UIBrelmPlant::OnExit(const Params& param) {
  if (TimeBar) TimeBar->SetActive(false);
  RemoveBtnEvent();
  UIEffectPanel::OnExit(param);
}

void UIBrelmPlant::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIBrelmPlant::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

engine::Routine UIBrelmPlant::Refresh() {
  while (true) {
    RefreshTime();
    co_await engine::WaitForSeconds{1.0f};
  }
}

// One reading of the time left decides both texts, so the countdown and the button agree. At zero
// or below both say the event is over.
void UIBrelmPlant::RefreshTime() {
  if (!TimeText || !activeState) return;
  const int64_t left = EventTime::LeftSeconds(*activeState);
  const std::string t = left <= 0 ? LangController::Convert("结束") : ToolUtil::Instance().StrTime(left);
  if (TimeText->text() != t) TimeText->SetText(t);
  if (BtnText) SetShadowedText(BtnText.Get(), LangController::Convert(left <= 0 ? "结束" : "开始"));
}

// Without a plant record the picture, the count and the bar stay as they are, but the boxes are
// still drawn, with StateOf given null.
void UIBrelmPlant::SetPro() {
  const BrelmPlant* p = plant ? &*plant : nullptr;
  if (p) {
    // PictureIndex must give 0 to 2, as PlantIconPath has three entries.
    if (PlantIcon) GameObjectSp::SetSprite(PlantIcon.Get(), PlantIconPath[BrelmPlantController::PictureIndex(p->TargetNum)]);
    if (PropsNumText) PropsNumText->SetText(std::to_string(p->TargetNum));
    if (BoxProShowAnim) {
      const auto& n = BrelmPlantController::BoxNum;
      BoxProShowAnim->SetBoxNum(p->TargetNum, {n[0], n[1], n[2]});
      BoxProShowAnim->StartAnim(true);
    }
  }
  for (int i = 0; i < 3; ++i)
    if (BoxFinishShowAnim* box = BoxAnim[i].Get()) {
      box->SetBoxText(BrelmPlantController::BoxNum[i]);
      box->SetState(BrelmPlantController::StateOf(p, i));
    }
}

// An open box is claimed; a box in another state shows what it holds. Before the plant record has
// arrived a tap does nothing.
void UIBrelmPlant::OnClickBoxShow(int index) {
  if (!plant || index < 0 || index > 2) return;
  if (BrelmPlantController::StateOf(&*plant, index) == BrelmPlantController::Open) {
    BrelmPlantController::Instance().OnClickBox(index);
    return;
  }
  ShowBubble(index);
}

void UIBrelmPlant::ShowBubble(int index) {
  auto& ctl = BrelmPlantController::Instance();
  // The reward table may not be loaded yet or may be shorter than the row of boxes; then no bubble
  // appears.
  if (!GeneralReward || !ctl.BoxReward || index >= static_cast<int>(ctl.BoxReward->size())) return;
  const auto& items = (*ctl.BoxReward)[index].PropsClass;
  if (!items) return;
  GeneralReward->gameObject()->SetActive(true);
  GeneralReward->SetReward(*items);
  // Place and GeneralRewardNavi value go by box: index 2 gives {139, 100} with 2, while the first
  // two boxes use 1.
  GeneralReward->SetPos({GeneralRewardPos[index][0], GeneralRewardPos[index][1]}, GeneralRewardNavi[index]);
}

// Needs the entry to tell a running event from one that is over, so without it the tap is ignored.
// Once over, the button takes the same route as the close button.
void UIBrelmPlant::OnClickStart() {
  if (!activeState) return;
  if (BrelmPlantController::Over(&*activeState)) {
    BrelmPlantController::Instance().OnClickReward();
    return;
  }
  BrelmPlantController::Instance().OnClickStart();
}

void UIBrelmPlant::OnClickClose() { BrelmPlantController::Instance().OnClickReward(); }
void UIBrelmPlant::OnClickDetail() { BrelmPlantController::Instance().OnClickDetail(); }
// A tap on the background just hides the panel, without going through the controller's reward call
// as the close button does.
void UIBrelmPlant::OnClickMaskBtn() { UIMananger::Instance().HideByName(kName); }

}  // namespace brelm
