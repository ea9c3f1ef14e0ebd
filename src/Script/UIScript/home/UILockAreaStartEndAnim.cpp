/*
 * Animates a row through its two moments, the pop-in and the farewell. StartAnim fades the row in
 * and scales its parts up; FinishEndAnim stores an action, then runs the stamp, the burst and
 * PlayDesappear in turn, each step starting the next. Both entry points call Parts first, so the
 * child handles are fresh before they are used. The row destroys itself at the end, and the steps
 * in between check a handle in case it went earlier.
 */
#include "src/Script/UIScript/home/UILockAreaStartEndAnim.h"

#include "engine/assets/template.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "src/app/ResManager.h"

namespace brelm {
namespace {

// Earlier tweens are killed and the start size is set outright, so a call in the middle of an
// animation begins from a known scale. Parts that are missing are skipped.
void ScaleAll(std::initializer_list<engine::RectTransform*> rts, float from, float to, float t) {
  for (engine::RectTransform* rt : rts) {
    if (!rt) continue;
    engine::Tweens::Kill(rt);
    rt->localScale = {from, from, 1};
    engine::Tweens::Scale(rt, to, t).SetTarget(rt);
  }
}

}  // namespace

// Only the index is carried over. The child handles would point into the source row, and the copy
// finds its own in Parts; the end action stays with the row it was given to.
std::unique_ptr<engine::Component> UILockAreaStartEndAnim::Clone() const {
  auto c = std::make_unique<UILockAreaStartEndAnim>();
  c->AreaIndex = AreaIndex;
  return c;
}

engine::CanvasGroup* UILockAreaStartEndAnim::Group() const {
  return gameObject()->GetComponent<engine::CanvasGroup>();
}

void UILockAreaStartEndAnim::Parts() {
  auto rt = [this](const char* n) {
    engine::GameObject* o = gameObject()->Find(n);
    return engine::Handle<engine::RectTransform>(o ? o->transform() : nullptr);
  };
  item_ = rt("Item");
  spend_ = rt("ShowSpend");
  btn_ = rt("GetBtn");
  stamp_ = engine::Handle<engine::GameObject>(gameObject()->Find("FinishIcon"));
}

// A negative index is logged and reported as -1, so -5 comes back as -1 and callers have one value
// to test for "not set".
int UILockAreaStartEndAnim::GetAreaIndex() {
  if (AreaIndex < 0) {
    engine::Log::Error("UILockAreaStartEndAnim AreaIndex < 0:" + std::to_string(AreaIndex));
    AreaIndex = -1;
  }
  return AreaIndex;
}

// Without a CanvasGroup the row is left as it is. A row that is already visible restarts from half
// alpha without the wait.
void UILockAreaStartEndAnim::StartAnim() {
  Parts();
  engine::CanvasGroup* g = Group();
  if (!g) return;
  engine::Tweens::Kill(g);
  engine::Handle<UILockAreaStartEndAnim> self(this);
  auto pop = [self] {
    UILockAreaStartEndAnim* a = self.Get();
    if (!a) return;
    if (engine::CanvasGroup* gg = a->Group())
      engine::Tweens::To([gg] { return gg->alpha; }, [gg](float v) { gg->alpha = v; }, 1.0f, kPop).SetTarget(gg);
    ScaleAll({a->item_.Get(), a->spend_.Get(), a->btn_.Get()}, kStartScale, 1, kPop);
  };
  if (g->alpha < 0.1f) {
    // A row filled while invisible waits before it pops in.
    engine::Tweens::To([g] { return g->alpha; }, [g](float v) { g->alpha = v; }, 0.0f, 0.2f)
        .SetTarget(g)
        .OnComplete(pop);
  } else {
    g->alpha = 0.5f;
    pop();
  }
}

void UILockAreaStartEndAnim::FinishEndAnim(std::function<void()> action) {
  EndAction = std::move(action);
  PlayFinishEndAnim();
}

// With kBase at 0.5 the stamp waits 0.5 s, holds for 0.01 s, drops to 0.9 in 0.29 s and settles
// through 1.2 to 1.0 in 0.2 s, about 1 s in all. A row without a stamp goes straight to the fade.
void UILockAreaStartEndAnim::PlayFinishEndAnim() {
  Parts();
  engine::GameObject* stamp = stamp_.Get();
  if (!stamp) return PlayDesappear();
  stamp->SetActive(true);
  engine::RectTransform* rt = stamp->transform();
  rt->localScale = {2.5f, 2.5f, 1};
  engine::Handle<UILockAreaStartEndAnim> self(this);
  auto seq = engine::Tweens::Sequence();
  seq.AppendInterval(kBase);
  seq.Append(engine::Tweens::Scale(rt, 2.5f, kBase / 5 * 0.1f));
  seq.Append(engine::Tweens::Scale(rt, 0.9f, kBase / 5 * 2.9f).SetEase(engine::Ease::InQuint));
  seq.Append(engine::Tweens::Scale(rt, 1.2f, 0.1f));
  seq.Append(engine::Tweens::Scale(rt, 1.0f, 0.1f));
  seq.AppendCallback([self] {
    UILockAreaStartEndAnim* a = self.Get();
    if (!a) return;
    ResManager::Instance().Load<engine::Template>(
        kStampBurst,
        [self](std::shared_ptr<const engine::Template> tpl) {
          UILockAreaStartEndAnim* b = self.Get();
          if (!b) return;
          if (engine::GameObject* s = b->stamp_.Get())
            if (engine::GameObject* burst = tpl->Instantiate(s)) burst->transform()->localScale = {1, 1, 1};
          // Leaves the burst half a second on screen before the row fades, since the burst is a
          // child of the stamp and fades or goes with the row.
          engine::Invoke(0.5, [self] {
            if (UILockAreaStartEndAnim* c = self.Get()) c->PlayDesappear();
          });
        },
        // Without the burst the row still vanishes.
        ResLoadType::ADDRESS_ABLES, [self](const std::string&, const std::string&) {
          if (UILockAreaStartEndAnim* b = self.Get()) b->PlayDesappear();
        });
  });
  seq.SetTarget(rt);
}

void UILockAreaStartEndAnim::PlayDesappear() {
  if (engine::CanvasGroup* g = Group())
    engine::Tweens::To([g] { return g->alpha; }, [g](float v) { g->alpha = v; }, 0.0f, kPop).SetTarget(g);
  ScaleAll({spend_.Get(), btn_.Get()}, 1, 0.9f, kPop);
  engine::Handle<UILockAreaStartEndAnim> self(this);
  // Waits as long as the fade lasts. The action is taken out before it is called, so it runs once,
  // and it runs before the row is destroyed.
  engine::Invoke(kPop, [self] {
    UILockAreaStartEndAnim* a = self.Get();
    if (!a) return;
    auto action = std::move(a->EndAction);
    a->EndAction = nullptr;
    if (action) action();
    engine::Destroy(a->gameObject());
  });
}

}  // namespace brelm
