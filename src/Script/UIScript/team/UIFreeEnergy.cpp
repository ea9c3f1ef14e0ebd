/*
 * Runs one opening of the gift panel as a small state machine. OnEnter raises the input mask,
 * starts the timers, and either ends at "no team" or loads the list through FreeEneController; the
 * answer or the time-out then picks the final state. A filled list goes through BuildRows and
 * FillRow, and a tap on a row's button through OnClickAdd to Leave, which folds the row away. The
 * opening number guards against late list answers, and pending_ against double claims.
 */
#include "src/Script/UIScript/team/UIFreeEnergy.h"

#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "src/Script/UIScript/events/EventPanelParts.h"
#include "src/app/ComUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GameUtil.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/team/FreeEneController.h"
#include "src/team/PlayerText.h"

namespace brelm {

namespace {

// A row that lacks the part, or whose part has no Button, is left as it is.
void SetButton(engine::GameObject* row, bool on) {
  engine::GameObject* b = event_parts::Part(row, "AddBtn");
  if (auto* btn = b ? b->GetComponent<engine::Button>() : nullptr) btn->SetInteractable(on);
}

}  // namespace

void UIFreeEnergy::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "FreeNum"), FreeNum);
  ctx.BindRef(TemplateContext::Field(fields, "Group1"), Group1);
  ctx.BindRef(TemplateContext::Field(fields, "Group2"), Group2);
  ctx.BindRef(TemplateContext::Field(fields, "Group3"), Group3);
  ctx.BindRef(TemplateContext::Field(fields, "Group4"), Group4);
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "Item"), Item);
  ctx.BindRef(TemplateContext::Field(fields, "CircleCom"), CircleCom);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.BindRef(TemplateContext::Field(fields, "RequestBtn"), RequestBtn);
  ctx.BindRef(TemplateContext::Field(fields, "JoinBtn"), JoinBtn);
  ctx.BindRef(TemplateContext::Field(fields, "BuyBtn"), BuyBtn);
}

void UIFreeEnergy::Start() {
  engine::Handle<UIFreeEnergy> self(this);
  // The listener holds a handle instead of a bare pointer, so a tap after the panel is gone does
  // nothing. Taps are also dropped while the mask is up.
  auto bind = [self](engine::Button* b, void (UIFreeEnergy::*fn)()) {
    if (b)
      b->onClick.AddListener([self, fn] {
        if (UIFreeEnergy* p = self.Get(); p && !p->Blocked()) (p->*fn)();
      });
  };
  bind(CloseBtn.Get(), &UIFreeEnergy::OnClickClose);
  bind(RequestBtn.Get(), &UIFreeEnergy::RequestEnergy);
  bind(JoinBtn.Get(), &UIFreeEnergy::OnClickJoin);
  bind(BuyBtn.Get(), &UIFreeEnergy::OnClickBuyEnergy);
}

void UIFreeEnergy::OnEnter(const Params& param) {
  UIEffectPanel::OnEnter(param);
  RemoveBtnEvent();
  // Without this, the time-out of an earlier opening could cut this one short, and an unfinished
  // build could add old rows.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, MaskRoutine());
  engine::StartCoroutine(this, TimeoutRoutine());
  // Must be cleared before the first SwitchState below, which ignores all calls once a final state
  // is set.
  IsEndState = false;
  const uint64_t opening = ++opening_;
  if (GameUserService::Instance().TeamId() == 0) {
    SwitchState(kNoTeam);
    return;
  }
  SwitchState(kLoading);
  engine::Handle<UIFreeEnergy> self(this);
  FreeEneController::Instance().Get([self, opening](const std::vector<FreeEne>& list) {
    UIFreeEnergy* p = self.Get();
    // The answer may come after the panel was destroyed, opened again or hidden. If opening 1
    // asked and opening 2 is now running, 1 != 2 drops the answer.
    if (!p || p->opening_ != opening || !p->gameObject()->activeInHierarchy()) return;
    p->freeEnes = list;
    if (list.empty()) {
      p->SwitchState(kNoGifts);
      return;
    }
    p->SwitchState(kListed);
    engine::StartCoroutine(p, p->BuildRows(list));
  });
}

engine::Routine UIFreeEnergy::MaskRoutine() {
  // The mask stays up for one fixed step after opening, then the buttons start to answer.
  co_await engine::WaitFixedStep{};
  AddBtnEvent();
}

engine::Routine UIFreeEnergy::TimeoutRoutine() {
  co_await engine::WaitForSeconds{kTimeoutSeconds};
  // This has no effect once a final state is set, so the timer need not be stopped when the list
  // comes in time.
  SwitchState(kNoGifts);
}

void UIFreeEnergy::SwitchState(int state) {
  if (IsEndState) return;
  // Numbers outside 1 to 4 are ignored and leave the current state and groups untouched.
  if (state < kListed || state > kNoTeam) return;
  state_ = state;
  if (CircleCom) CircleCom->SetActive(state == kLoading);
  if (Group1) Group1->SetActive(state == kNoGifts);
  if (Group2) Group2->SetActive(state == kListed);
  // Group3 belongs to two states, with gifts and without, while Group1 and Group2 each belong to
  // one of them.
  if (Group3) Group3->SetActive(state == kListed || state == kNoGifts);
  if (Group4) Group4->SetActive(state == kNoTeam);
  if ((state == kNoGifts || state == kNoTeam) && FreeNum) FreeNum->SetText("0");
  // Loading is the one state that can still be left; the others lock the panel until OnEnter
  // clears the flag.
  IsEndState = state != kLoading;
}

// The list is taken by value because the coroutine outlives the callback that started it and reads
// the list after the wait.
engine::Routine UIFreeEnergy::BuildRows(std::vector<FreeEne> list) {
  if (Grid) GameObjectSp::DestroyChild(Grid.Get());
  pending_.clear();
  co_await engine::WaitFixedStep{};
  if (FreeNum) FreeNum->SetText(std::to_string(list.size()));
  if (!Grid || !Item) {
    engine::Log::Warning("UIFreeEnergy: no row template or grid; the gifts are not drawn");
    co_return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    engine::GameObject* row = engine::Instantiate(Item.Get(), Grid->gameObject());
    row->SetName("Gift" + std::to_string(i));
    FillRow(row, list[i], static_cast<int>(i));
    row->SetActive(true);
    row->transform()->localScale = {1, 1, 1};
  }
}

// The text and button are looked up in the row's first child, or in the row itself if it has no
// children. The click handler keeps its own copy of the gift, so it does not depend on the list
// that BuildRows holds.
void UIFreeEnergy::FillRow(engine::GameObject* row, const FreeEne& gift, int index) {
  engine::GameObject* body = row->childCount() > 0 ? row->GetChild(0) : row;
  event_parts::SetText(body, "Name", PlayerText::ForRow(gift.sendName));
  engine::Handle<UIFreeEnergy> self(this);
  engine::Handle<engine::GameObject> rowHandle(row);
  event_parts::Bind(body, "AddBtn", [self, rowHandle, gift] {
    UIFreeEnergy* p = self.Get();
    if (p && rowHandle && !p->Blocked()) p->OnClickAdd(rowHandle.Get(), gift);
  });
  event_parts::SlideIn(body->transform(), index);
}

void UIFreeEnergy::OnClickAdd(engine::GameObject* row, const FreeEne& gift) {
  // The cap is tested before the gift is marked as pending, so a refused tap can be repeated once
  // energy has dropped.
  if (GameUserService::Instance().Energy() >= TimeUtil::MaxPhyNum) {
    ComUtil::Tips("体力已满", 0.8f);
    return;
  }
  // One claim per gift at a time: a second tap before the answer would send a second claim.
  if (!pending_.insert(gift.id).second) return;
  SetButton(row, false);
  engine::Handle<UIFreeEnergy> self(this);
  engine::Handle<engine::GameObject> rowHandle(row);
  const int64_t id = gift.id;
  FreeEneController::Instance().ClaimGift(id, [self, rowHandle, id](bool ok) {
    UIFreeEnergy* p = self.Get();
    // The id is released on success and on failure alike; after a failure the button is enabled
    // again so the player can retry. The tip appears even if the panel has gone meanwhile.
    if (p) p->pending_.erase(id);
    if (!ok) {
      ComUtil::Tips("领取失败！", 0.8f);
      if (rowHandle) SetButton(rowHandle.Get(), true);
      return;
    }
    if (p && rowHandle) p->Leave(rowHandle.Get());
  });
}

// Works in two stages: the body slides out to the left while the row keeps its size, then the
// row's height shrinks to 0 and the row is destroyed. Each stage takes the row from its handle,
// since a rebuild may have destroyed it in between.
void UIFreeEnergy::Leave(engine::GameObject* row) {
  engine::GameObject* body = row->childCount() > 0 ? row->GetChild(0) : row;
  engine::RectTransform* bt = body->transform();
  engine::RectTransform* rt = row->transform();
  // A slide-in may still be running; it is stopped and the body put at x = 0, so the exit starts
  // from the resting place.
  engine::Tweens::Kill(bt);
  engine::Vec3 p = bt->localPosition();
  bt->SetLocalPosition({0, p.y, p.z});
  engine::Handle<engine::RectTransform> rowRect(rt);
  engine::Tweens::LocalMoveX(bt, -GameUtil::DoLocalMoveX, GameUtil::LocalMoveXTime)
      .SetDelay(GameUtil::WaitLocalTime)
      .OnComplete([rowRect] {
        engine::RectTransform* r = rowRect.Get();
        if (!r) return;
        engine::Tweens::SizeDelta(r, {kRowWidth, 0}, kFoldSeconds).OnComplete([rowRect] {
          if (engine::RectTransform* gone = rowRect.Get()) engine::Destroy(gone->gameObject());
        });
      });
}

void UIFreeEnergy::OnClickClose() { UIMananger::Instance().Hide<UIFreeEnergy>(); }

void UIFreeEnergy::RequestEnergy() { FreeEneController::Instance().OnRequestEnergy(); }

void UIFreeEnergy::OnClickJoin() { FreeEneController::Instance().OnClickJoin(); }

void UIFreeEnergy::OnClickBuyEnergy() {
  // When energy cannot rise, the panel stays open and no purchase is started.
  if (!FreeEneController::EnergyCanRise()) return;
  UIMananger::Instance().Hide<UIFreeEnergy>();
  FreeEneController::Instance().OnClickBuyEnergy();
}

void UIFreeEnergy::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

void UIFreeEnergy::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIFreeEnergy::OnExit(const Params& param) {
  UIEffectPanel::OnExit(param);
  // The mask goes up again so that taps during closing are ignored.
  RemoveBtnEvent();
}

}  // namespace brelm
