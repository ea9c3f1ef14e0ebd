/*
 * Shows the pending rewards of RewardController as items in rows and, on a tap, flies them to
 * their counters. OnEnter starts two coroutines: one lifts the input blocker after a delay, the
 * other builds the rows. A tap leads through OnClickClose to CloseRoutine, which moves the items
 * onto the pop-up and starts one FlyItem chain per item; a chain ends in Arrive, which pulses the
 * counter and schedules the continuation. The controller's RewardList is read again by index
 * during the flight, so its order must hold until the last item lands.
 */
#include "src/Script/UIScript/shop/UIReward.h"

#include <algorithm>

#include "engine/assets/template.h"
#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "src/Script/UIScript/shop/UIRewardItemAnim.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ObjectUtil.h"
#include "src/app/PathUtil.h"
#include "src/app/ResManager.h"
#include "src/app/SoundManager.h"
#include "src/app/UIMananger.h"
#include "src/shop/RewardController.h"
#include "src/ui/AnimUtil.h"
#include "src/ui/ShadowedText.h"

namespace brelm {

void UIReward::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "GridH"), GridH);
  ctx.BindRef(TemplateContext::Field(fields, "Item"), Item);
  // The order of this list matters: CloseRoutine reads its first entry as the sign that the pop-up
  // is still open.
  ctx.BindRefs(TemplateContext::Field(fields, "AlphaObj"), AlphaObj);
  ctx.BindRefs(TemplateContext::Field(fields, "CloseBtns"), CloseBtns);
}

void UIReward::Start() {
  engine::Handle<UIReward> self(this);
  for (auto& btn : CloseBtns)
    if (btn) btn->onClick.AddListener([self] {
        if (self) self->OnClickClose();
      });
}

// The sizes add up to n for 0 to 9. Above 9 the default still gives nine places, so InitGrid shows
// the first nine rewards and stays within the list.
std::vector<int> UIReward::RowSizes(int n) {
  switch (n) {
    case 0: return {};
    case 1: return {1};
    case 2: return {2};
    case 3: return {1, 2};
    case 4: return {2, 2};
    case 5: return {2, 3};
    case 6: return {3, 3};
    case 7: return {2, 3, 2};
    case 8: return {2, 3, 3};
    default: return {3, 3, 3};
  }
}

std::string UIReward::NumText(int propsId, int propsNum) {
  // Item 10005 is counted in seconds and shown in whole minutes; the division drops the remainder,
  // so 1850 also reads "+30m".
  if (propsId == 10005) return "+" + std::to_string(propsNum / 60) + "m";
  return "x" + std::to_string(propsNum);
}

void UIReward::OnEnter(const Params& param) {
  (void)param;
  TakeParts();
  // No pop of the body: the items float in on their own.
  if (UIGroup) UIGroup->alpha = 1;
  closing_ = false;
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
  // Coroutines of an earlier opening have to end first: an old InputWait would lift the new
  // blocker too early, and an old InitGrid could report the grid as built too soon.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, InputWait());
  engine::StartCoroutine(this, InitGrid());
  for (auto& obj : AlphaObj)
    if (obj) obj->SetActive(true);
}

engine::Routine UIReward::InputWait() {
  co_await engine::WaitForSeconds(kInputWait);
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

engine::Routine UIReward::InitGrid() {
  grid_built_ = false;
  // CloseRoutine moves the items out of the rows onto the pop-up itself, so clearing Grid alone
  // would miss those of the last showing.
  for (auto& obj : ItemList)
    if (obj) engine::Destroy(obj.Get());
  ItemList.clear();
  ItemAnimList.clear();
  GameObjectSp::DestroyChild(Grid.Get());
  const std::vector<UIRewardClass>& list = RewardController::Instance().RewardList;
  const int n = static_cast<int>(list.size());
  // With nothing to show the pop-up hides itself, yet the continuation still runs, or the caller's
  // next step would never come.
  if (n == 0) {
    UIMananger::Instance().Hide<UIReward>();
    RewardController::Instance().ExecuteCall();
    co_return;
  }
  GameObjectSp::DestroyChild(Grid.Get());
  if (Grid && GridH && Item) {
    int pos = 0;
    for (int size : RowSizes(n)) {
      engine::GameObject* row = engine::Instantiate(GridH.Get(), Grid.Get());
      row->SetActive(true);
      row->transform()->localScale = {1, 1, 1};
      // pos runs on across the rows: for five rewards the first row takes entries 0 and 1, the
      // second 2 to 4.
      for (int k = 0; k < size; ++k, ++pos) SetItem(row, list[pos]);
    }
  } else {
    engine::Log::Error("UIReward: the template lacks Grid, GridH or Item; no items shown");
  }
  // ResetUIRect runs two fixed steps after the rows are filled, and GridBuilt() turns true only
  // after that.
  co_await engine::WaitFixedStep{};
  co_await engine::WaitFixedStep{};
  ResetUIRect();
  grid_built_ = true;
}

void UIReward::SetItem(engine::GameObject* row, const UIRewardClass& entry) {
  engine::GameObject* item = engine::Instantiate(Item.Get(), row);
  ItemList.emplace_back(item);
  engine::GameObject* inner = item->childCount() ? item->GetChild(0) : nullptr;
  UIRewardItemAnim* anim = inner ? inner->GetComponent<UIRewardItemAnim>() : nullptr;
  // An entry is added even when there is no animation, which keeps the indices in step with
  // ItemList for FlyItem.
  ItemAnimList.emplace_back(anim);
  const PropsClass& props = entry.RewardList;
  if (auto* icon = GameObjectSp::Find<engine::Image>(item, "Icon"))
    GameObjectSp::SetSprite(icon, PathUtil::Instance().GetPropsIcon(props.PropsId));
  if (auto* num = GameObjectSp::Find<engine::Text>(item, "Num"))
    SetShadowedText(num, NumText(props.PropsId, props.PropsNum));
  item->SetActive(true);
  item->transform()->localScale = {1, 1, 1};
  // Random start heights and drift times keep the items from bobbing in unison.
  if (anim) anim->FloatIn(GlobalUtil::Range(-10.0f, 20.0f), GlobalUtil::Range(1.0f, 2.0f));
}

void UIReward::OnClickClose() {
  if (!gameObject()->activeInHierarchy()) return;
  engine::StartCoroutine(this, CloseRoutine());
}

// Finds the nearest active panel under the last child of the main canvas. That last child is
// passed over, as the place where the pop-up itself is expected: with four children the search
// goes 2, 1, 0. Returns null when there is no canvas or no active child among them.
engine::GameObject* UIReward::FindUpper() const {
  engine::Canvas* canvas = UIMananger::Instance().MainCanvas.Get();
  if (!canvas) return nullptr;
  const auto& kids = canvas->gameObject()->children();
  for (size_t i = kids.size() >= 1 ? kids.size() - 1 : 0; i-- > 0;)
    if (kids[i]->activeSelf()) return kids[i];
  return nullptr;
}

engine::Routine UIReward::CloseRoutine() {
  co_await engine::WaitNextFrame{};
  // The first AlphaObj entry serves as the open flag. It is hidden further down, so a second tap
  // finds it inactive and ends here; without such objects closing_ does the same job.
  const bool shown = AlphaObj.empty() ? !closing_ : (AlphaObj[0] && AlphaObj[0]->activeSelf());
  if (!shown) co_return;
  closing_ = true;
  call_scheduled_ = false;
  // Remembered before the flight, because the landing sparks need a parent that outlives the
  // pop-up's closing.
  if (engine::GameObject* upper = FindUpper()) UpUITransform = upper;
  for (auto& obj : AlphaObj)
    if (obj) obj->SetActive(false);
  // Lift every item out of the rows onto the pop-up itself, where it stands on screen.
  for (auto& item : ItemList) {
    if (!item) continue;
    item->SetParent(gameObject(), true);
    engine::RectTransform* rt = item->transform();
    // Moving the anchors can shift the rectangle, so its position is read before and written back
    // after.
    const engine::Vec3 at = rt->localPosition();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->SetLocalPosition(at);
  }
  const int m = static_cast<int>(ItemList.size());
  for (int i = 0; i < m; ++i) FlyItem(i, m);
}

// Item i waits 0.1 s times i, holds for 0.2 s and flies for 0.4 s, so item 2 sets off at 0.4 s and
// lands at 0.8 s. The hop also lasts 0.4 s, and its way down overlaps the flight; the two do not
// clash because the hop moves the inner rectangle and the flight the whole item.
void UIReward::FlyItem(int index, int count) {
  engine::GameObject* item = ItemList[index].Get();
  if (!item) return;
  engine::RectTransform* rt = item->transform();
  engine::Handle<UIReward> self(this);
  engine::Handle<engine::GameObject> hold(item);
  engine::Handle<UIRewardItemAnim> anim =
      index < static_cast<int>(ItemAnimList.size()) ? ItemAnimList[index] : engine::Handle<UIRewardItemAnim>();
  // The first tween is a pause at full size while the item hops.
  engine::Tweens::Scale(rt, 1.0f, 0.2f)
      .SetDelay(0.1f * index)
      .SetTarget(rt)
      .OnStart([anim] {
        if (anim) anim->StartUpMove();
      })
      .OnComplete([self, hold, index, count] {
        if (!hold) return;
        const auto& list = RewardController::Instance().RewardList;
        engine::Vec2 end{0, 0};
        // The target is looked up when the flight starts; an index beyond the list flies to local
        // (0, 0).
        if (index < static_cast<int>(list.size())) end = list[index].RewardEndPos;
        engine::RectTransform* r = hold->transform();
        engine::Tweens::Scale(r, 0.6f, 0.4f).SetTarget(r);
        if (index == 0)
          if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundAwardAnim();
        engine::Tweens::LocalMove(r, {end.x, end.y, 0}, 0.4f)
            .SetEase(engine::Ease::InQuart)
            .SetTarget(r)
            .OnComplete([self, hold, index, count, end] {
              // Start times grow with the index, so the last item also lands last and hiding the
              // pop-up here cuts no other flight short.
              if (index == count - 1 && self) UIMananger::Instance().Hide<UIReward>();
              if (hold) hold->SetActive(false);
              if (self) self->Arrive(index, end);
            });
      });
}

void UIReward::Arrive(int index, engine::Vec2 at) {
  const auto& list = RewardController::Instance().RewardList;
  if (index < static_cast<int>(list.size()))
    if (engine::GameObject* hit = list[index].HitObject.Get()) AnimUtil::Instance().ItemHitAnim(hit);
  // The continuation does not hang on the spark: a spark that never loads would otherwise keep
  // the caller's next step (and often an input blocker) waiting for good. Only the first landing
  // of a closing runs it, so a later landing cannot fire a continuation that the first one's
  // caller stored for its own, next pop-up.
  if (!call_scheduled_) {
    call_scheduled_ = true;
    engine::Invoke(kCallDelay, [] { RewardController::Instance().ExecuteCall(); });
  }
  // Copied into the load callback along with the position, so the spark does not need the pop-up
  // when loading finishes late.
  engine::Handle<engine::GameObject> upper = UpUITransform;
  ResManager::Instance().Load<engine::Template>(
      kParticle,
      [upper, at](std::shared_ptr<const engine::Template> tpl) {
        if (!tpl) return;
        engine::GameObject* parent = upper.Get();
        if (!parent) parent = ObjectUtil::Instance().UICanvas.Get();
        if (!parent) return;
        engine::GameObject* spark = tpl->Instantiate(parent);
        spark->SetAsLastSibling();
        // The landing spark sits in the screen under the closing pop-up; its own order keeps
        // it in front of every panel.
        spark->AddComponent<engine::SortingGroup>()->sortingOrder = kSparkSortingOrder;
        engine::RectTransform* rt = spark->transform();
        rt->localScale = {1, 1, 1};
        rt->SetLocalPosition({at.x, at.y, 10});
        engine::Handle<engine::GameObject> hold(spark);
        // Scaling x from 1 to 1 changes nothing on screen; the tween is a one-second timer that
        // destroys the spark.
        engine::Tweens::ScaleX(rt, 1.0f, 1.0f).SetTarget(rt).OnComplete([hold] {
          if (hold) engine::Destroy(hold.Get());
        });
      },
      ResLoadType::ADDRESS_ABLES);
}

void UIReward::OnExit(const Params& param) {
  (void)param;
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
  gameObject()->SetActive(false);
}

}  // namespace brelm
