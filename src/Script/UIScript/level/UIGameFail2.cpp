/*
 * Lists the rewards a give-up would lose and leads either back into the level or on to
 * UIGameFail3. OnEnter starts the fade, sets the price and launches InitGrid, a coroutine that
 * fills the rows from ScriptUtil::LevelReward over the following steps. Both buttons go through
 * one guard that drops taps while the UpMaskBtn mask is active. Fading, payment, resuming the
 * level and the interstitial are borrowed from the static helpers of UIGameFail.
 */
#include "src/Script/UIScript/level/UIGameFail2.h"

#include <algorithm>
#include <any>
#include <functional>

#include "engine/ui/ui_assets.h"
#include "src/Script/UIScript/level/LevelReward.h"
#include "src/Script/UIScript/level/UIGameFail.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/ScriptUtil.h"
#include "src/app/TrackUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/GameUserService.h"
#include "src/events/CollectController.h"
#include "src/ui/ShadowedText.h"

namespace brelm {

void UIGameFail2::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRefs(TemplateContext::Field(fields, "Items"), Items);
  ctx.BindRef(TemplateContext::Field(fields, "CollectItem"), CollectItem);
  ctx.BindRef(TemplateContext::Field(fields, "CollectNum"), CollectNum);
  ctx.BindRef(TemplateContext::Field(fields, "PriceText"), PriceText);
  ctx.BindRef(TemplateContext::Field(fields, "PlayBtn"), PlayBtn);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.Read(fields, "GoldNum", GoldNum);
}

void UIGameFail2::Start() {
  engine::Handle<UIGameFail2> self(this);
  // The listeners hold a handle rather than a raw pointer, so a tap arriving after the panel is
  // destroyed finds null and does nothing.
  auto guard = [self](void (UIGameFail2::*op)()) {
    return [self, op] {
      if (UIGameFail2* p = self.Get(); p && !p->Blocked()) (p->*op)();
    };
  };
  if (PlayBtn) PlayBtn->onClick.AddListener(guard(&UIGameFail2::OnClickPlay));
  if (CloseBtn) CloseBtn->onClick.AddListener(guard(&UIGameFail2::OnClickClose));
}

void UIGameFail2::OnEnter(const Params& param) {
  (void)param;
  UIGameFail::OpenFade(this, UpMaskBtn.Get());
  // Cleared before the coroutine starts, so RowsBuilt() cannot report the rows of an earlier
  // opening.
  rows_built_ = false;
  InitUI();
  engine::StartCoroutine(this, InitGrid());
}

void UIGameFail2::InitUI() { SetShadowedText(PriceText.Get(), std::to_string(GoldNum)); }

engine::Routine UIGameFail2::InitGrid() {
  if (CollectItem) CollectItem->SetActive(false);
  co_await engine::WaitFixedStep{};
  for (auto& row : Items)
    if (row) row->SetActive(false);
  // With no LevelReward set, both lists stay empty, count is 0 and every row remains hidden.
  std::vector<int> ids, nums;
  if (ScriptUtil::LevelReward) {
    ids = ScriptUtil::LevelReward->RewardID;
    nums = ScriptUtil::LevelReward->RewardNum;
  }
  const int collectId = CollectController::Instance().TargetID;
  // The smallest of the three bounds the loop: four ids with three Items still give two rows. The
  // cast is there because std::min needs a single type in its list.
  const size_t count = std::min({static_cast<size_t>(kMaxRows), ids.size(), Items.size()});
  for (size_t i = 0; i < count; ++i) {
    const std::string amount = "+" + std::to_string(i < nums.size() ? nums[i] : 0);
    // The collect target uses its own object instead of Items[i], and the index still advances.
    // With ids {target, other}, CollectItem shows the first, Items[0] stays hidden and the second
    // fills Items[1]. A target of 0 matches nothing.
    if (collectId != 0 && ids[i] == collectId) {
      if (CollectItem) CollectItem->SetActive(true);
      if (CollectNum) CollectNum->SetText(amount);
      continue;
    }
    engine::GameObject* row = Items[i].Get();
    if (!row) continue;
    row->SetActive(true);
    if (auto* icon = GameObjectSp::Find<engine::Image>(row, "Icon"))
      GameObjectSp::SetSprite(icon, PathUtil::Instance().GetGameIcon(ids[i]));
    if (auto* num = GameObjectSp::Find<engine::Text>(row, "Num")) num->SetText(amount);
  }
  co_await engine::WaitEndOfFrame{};
  rows_built_ = true;
}

void UIGameFail2::OnClickPlay() {
  // PayContinue both tests and takes the coins, so it must be called once per tap.
  if (!UIGameFail::PayContinue(GoldNum)) {
    UIMananger::Instance().Hide<UIGameFail2>();
    // Handed to the shop as its parameter; calling it brings this panel back. It goes through
    // ShowAfterFade because the fade-out begun by the Hide above may still be running.
    std::function<void()> back = [] { UIGameFail::ShowAfterFade(kName); };
    UIMananger::Instance().ShowByName("UILevelShop", {}, {std::any(back)});
    return;
  }
  UIMananger::Instance().Hide<UIGameFail2>();
  UIGameFail::Continue();
  AchiService& achi = AchiService::Instance();
  // Counted before it is read below, so the reported number includes this continue. The two sync
  // calls come last to cover both the payment and the counter.
  achi.AddEveryTrackNum(UIGameFail::kContinueTrack, 1);
  TrackUtil::FireUpTrack(UIGameFail::kContinueTrack, achi.GetEveryTrackNum(UIGameFail::kContinueTrack));
  GameUserService::Instance().SynCacheData();
  achi.SynCacheData();
}

void UIGameFail2::OnClickClose() {
  UIMananger::Instance().Hide<UIGameFail2>();
  UIMananger::Instance().ShowByName("UIGameFail3");
  UIGameFail::ApplyInters();
}

void UIGameFail2::OnExit(const Params& param) {
  (void)param;
  UIGameFail::CloseFade(this, UpMaskBtn.Get());
}

void UIGameFail2::AddBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIGameFail2::RemoveBtnEvent() {
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

}  // namespace brelm
