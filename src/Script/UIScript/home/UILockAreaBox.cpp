/*
 * Fills the chest's slots from the current area's reward list and leads the player through two
 * taps to the closing. ClickIndex says which tap comes next and IsClick whether a tap counts at
 * all; InitShow resets both on entry, so the same panel can be shown again. The second tap starts
 * EndPosAnim, whose landings call CreateMoveEnd, and the landing marked as last leads to Close,
 * which passes control to LockAreaController. Delayed callbacks hold handles instead of pointers,
 * because the panel may be gone by the time they run.
 */
#include "src/Script/UIScript/home/UILockAreaBox.h"

#include "engine/assets/template.h"
#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/app/PosUtil.h"
#include "src/app/ResManager.h"
#include "src/app/SoundManager.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AreaService.h"
#include "src/home/HomeController.h"
#include "src/home/estate/AreaCnfController.h"
#include "src/home/estate/AreaController.h"
#include "src/home/estate/LockAreaController.h"
#include "src/ui/AnimUtil.h"
#include "src/ui/LangController.h"

namespace brelm {

void UILockAreaBox::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "BoxObject"), BoxObject);
  ctx.BindRef(TemplateContext::Field(fields, "Item"), Item);
  ctx.BindRef(TemplateContext::Field(fields, "BoxAnim"), BoxAnim);
  ctx.BindRef(TemplateContext::Field(fields, "BoxBtn"), BoxBtn);
  ctx.BindRefs(TemplateContext::Field(fields, "AlphaObj"), AlphaObj);
  ctx.Read(fields, "OpenSprite", OpenSprite);
}

void UILockAreaBox::Start() {
  engine::Handle<UILockAreaBox> self(this);
  if (BoxBtn) BoxBtn->onClick.AddListener([self] {
    if (UILockAreaBox* p = self.Get()) p->OnClickBox();
  });
}

// Free energy is counted in seconds and shown in whole minutes with the rest dropped, so 1800
// gives "+30m" and 90 gives "+1m".
std::string UILockAreaBox::RewardText(int id, int num) {
  if (id == LockAreaController::kFreeEnergyId) return "+" + std::to_string(num / 60) + "m";
  return "x" + std::to_string(num);
}

// Area indexes start at 1 and the list at 0, so area 3 reads element 2. A missing table, an index
// out of range or a box without a list gives an empty result, and InitGrid then hides the slots'
// items.
std::vector<PropsClass> UILockAreaBox::SlotRewards() {
  const auto& boxes = AreaCnfController::Instance().AreaBoxCnfs;
  const int index = AreaService::Instance().AreaIndex();
  std::vector<PropsClass> out;
  if (!boxes || index < 1 || size_t(index) > boxes->size()) return out;
  const auto& list = (*boxes)[size_t(index - 1)].PropsClass;
  if (list)
    for (size_t i = 0; i < list->size() && i < size_t(kSlots); ++i) out.push_back((*list)[i]);
  return out;
}

void UILockAreaBox::OnEnter(const Params& param) {
  (void)param;
  UIEffectPanel::OnEnter({});
  InitShow();
}

// Brings a reused panel back to its start: the next tap opens the chest again, Close may run
// again, and the objects that EndPosAnim hid are visible.
void UILockAreaBox::InitShow() {
  ClickIndex = 0;
  IsClick = true;
  closed_ = false;
  for (const auto& h : AlphaObj)
    if (engine::GameObject* o = h.Get()) o->SetActive(true);
  // Ends a flight left from the last showing before the slots are filled anew, so an old
  // EndPosAnim can't launch items that have just been put back.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, InitGrid());
  if (engine::SkeletonGraphic* s = BoxAnim.Get()) {
    GameObjectSp::SetSprite(s, "Assets/UITexture/estate/chest_closed.png");
    s->ClearTracks();
    s->SetAnimation(0, "close", true);
  }
}

// Refills the slots but leaves the tap state as it is, unlike InitShow.
void UILockAreaBox::SetData() { engine::StartCoroutine(this, InitGrid()); }

// The copies of Item are made on the first run and reused later: ItemList holds 0 to 4 entries
// while the five are being made and 5 from then on. Without the template the loop ends at once and
// nothing is shown.
engine::Routine UILockAreaBox::InitGrid() {
  const std::vector<PropsClass> rewards = SlotRewards();
  shown_ = 0;
  for (int k = 1; k <= kSlots; ++k) {
    engine::GameObject* item = nullptr;
    if (ItemList.size() < size_t(kSlots)) {
      if (!Item) break;
      item = engine::Instantiate(Item.Get(), gameObject());
      ItemList.emplace_back(item);
    } else {
      item = ItemList[size_t(k - 1)].Get();
    }
    if (!item) continue;
    engine::GameObject* slot = BoxObject ? BoxObject->Find("jiangli0" + std::to_string(k)) : nullptr;
    // After a flight the items sit under the panel root, moved and scaled to 0.6, so parent, scale
    // and position are all set again.
    if (slot) item->SetParent(slot, false);
    item->transform()->localScale = {1, 1, 1};
    item->transform()->anchoredPosition = {0, 0};
    // A short chest fills the slots it has and hides the rest.
    const bool has = size_t(k - 1) < rewards.size();
    item->SetActive(has);
    if (!has) continue;
    ++shown_;
    const PropsClass& p = rewards[size_t(k - 1)];
    if (auto* icon = GameObjectSp::Find<engine::Image>(item, "Icon"))
      GameObjectSp::SetSprite(icon, PathUtil::Instance().GetPropsIcon(p.PropsId));
    if (auto* num = GameObjectSp::Find<engine::Text>(item, "Num")) num->SetText(RewardText(p.PropsId, p.PropsNum));
  }
  co_await engine::WaitFixedStep{};
}

void UILockAreaBox::OnClickBox() {
  if (!IsClick) return;
  // Locks taps while the opening plays, and the opened callback unlocks them. After the second tap
  // the lock stays until InitShow, so the rewards can't be sent off twice.
  IsClick = false;
  if (ClickIndex == 0) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySoundOpenBox();
    engine::SkeletonGraphic* s = BoxAnim.Get();
    auto* entry = s ? s->SetAnimation(0, "open", false) : nullptr;
    engine::Handle<UILockAreaBox> self(this);
    auto opened = [self] {
      UILockAreaBox* p = self.Get();
      if (!p) return;
      engine::Log::Info("宝箱播放完成");
      if (engine::SkeletonGraphic* sk = p->BoxAnim.Get()) {
        if (!p->OpenSprite.empty()) GameObjectSp::SetSprite(sk, p->OpenSprite);
        engine::Handle<engine::SkeletonGraphic> hs(sk);
        engine::Invoke(0, [hs] {
          if (auto* k = hs.Get()) k->SetAnimation(0, "openhou", true);
        });
      }
      p->IsClick = true;
      p->ClickIndex = 1;
    };
    // Without a skeleton there is no track to finish, so the chest counts as opened at once and
    // the second tap still works.
    if (entry)
      entry->Complete = opened;
    else
      opened();
    return;
  }
  PlayEndAnim();
}

void UILockAreaBox::PlayEndAnim() { engine::StartCoroutine(this, EndPosAnim()); }

engine::Routine UILockAreaBox::EndPosAnim() {
  co_await engine::WaitNextFrame{};
  // The first entry of AlphaObj doubles as a "not yet flown" mark: it is hidden just below, so a
  // second run ends here.
  if (AlphaObj.empty() || !AlphaObj[0] || !AlphaObj[0]->activeInHierarchy()) co_return;
  for (const auto& h : AlphaObj)
    if (engine::GameObject* o = h.Get()) o->SetActive(false);
  std::vector<engine::GameObject*> flying;
  engine::RectTransform* me = gameObject()->transform();
  for (const auto& h : ItemList) {
    engine::GameObject* it = h.Get();
    if (!it || !it->activeSelf()) continue;
    // The world position is read before the parent changes and then turned into the panel's local
    // space, so the item takes off from the slot where it was seen.
    const engine::Vec3 w = it->transform()->position();
    it->SetParent(gameObject(), false);
    engine::RectTransform* rt = it->transform();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    const engine::Vec2 l = me->WorldToLocal({w.x, w.y});
    rt->SetLocalPosition({l.x, l.y, 0});
    flying.push_back(it);
  }
  // With nothing to fly there would be no last landing to close the panel, so it closes here.
  if (flying.empty()) {
    Close();
    co_return;
  }
  const engine::Vec2 target = PosUtil::Instance().HomeLevelPos;
  engine::Handle<UILockAreaBox> self(this);
  // An item rises 80 units in 0.15 s, then flies for 0.4 s while it shrinks. Starts are 0.1 s
  // apart, so five items take about 0.4 + 0.55 = 0.95 s in all.
  for (size_t i = 0; i < flying.size(); ++i) {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySoundAwardAnim();
    engine::RectTransform* rt = flying[i]->transform();
    const bool last = i + 1 == flying.size();
    engine::Handle<engine::GameObject> hi(flying[i]);
    auto seq = engine::Tweens::Sequence();
    seq.Append(engine::Tweens::LocalMoveY(rt, rt->localPosition().y + 80, 0.15f));
    seq.Append(engine::Tweens::LocalMove(rt, {target.x, target.y, 0}, 0.4f).SetEase(engine::Ease::InQuart));
    seq.Join(engine::Tweens::Scale(rt, 0.6f, 0.4f));
    // The last item reports kSlots - 1 whatever its own index: three rewards report 0, 1 and 4.
    // CreateMoveEnd can then tell the end of a short chest too.
    seq.AppendCallback([self, hi, last, i] {
      if (engine::GameObject* o = hi.Get()) o->SetActive(false);
      if (UILockAreaBox* p = self.Get()) p->CreateMoveEnd(last ? kSlots - 1 : int(i));
    });
    seq.SetTarget(rt);
    co_await engine::WaitForSeconds{0.1f};
  }
}

// The burst is placed beside the backdrop, outside this panel, so hiding the panel doesn't hide
// it. The last landing closes the panel 0.5 s after the burst has loaded.
void UILockAreaBox::CreateMoveEnd(int i) {
  if (engine::GameObject* btn = HomeController::Instance().LevelBtn.Get()) AnimUtil::Instance().ItemHitAnim(btn);
  engine::Handle<UILockAreaBox> self(this);
  const bool last = i == kSlots - 1;
  ResManager::Instance().Load<engine::Template>(
      kBurst,
      [self, last](std::shared_ptr<const engine::Template> tpl) {
        engine::GameObject* bg = AreaController::Instance().HomeBG.Get();
        engine::GameObject* parent = bg && bg->parent() ? bg->parent() : nullptr;
        if (parent)
          if (engine::GameObject* burst = tpl->Instantiate(parent)) {
            const engine::Vec2 p = PosUtil::Instance().HomeLevelPos;
            burst->transform()->SetLocalPosition({p.x, p.y, 10});
            burst->transform()->localScale = {1, 1, 1};
            DestroyLater(burst, 1);
          }
        if (last)
          engine::Invoke(0.5, [self] {
            if (UILockAreaBox* b = self.Get()) b->Close();
          });
      },
      // Without the burst the chest still closes after its last reward.
      ResLoadType::ADDRESS_ABLES, [self, last](const std::string&, const std::string&) {
        if (UILockAreaBox* b = self.Get(); b && last) b->Close();
      });
}

// Runs once per showing, since closed_ stays set until InitShow clears it; UnlockAll is therefore
// not called twice for one chest.
void UILockAreaBox::Close() {
  if (closed_) return;
  closed_ = true;
  UIMananger::Instance().Hide<UILockAreaBox>();
  LockAreaController::Instance().UnlockAll();
}

void UILockAreaBox::OnExit(const Params& param) {
  (void)param;
  UIEffectPanel::OnExit({});
}

}  // namespace brelm
