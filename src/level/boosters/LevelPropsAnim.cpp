/*
 * Runs the effect on timers and completion callbacks. PlayPropsAnim stores the tiles and the end
 * action, plays the opening, and after one second starts the Launch coroutine, which hands each
 * tile still alive to Send with a ball of its own. Send flies the ball, clears the tile and
 * reports to Cleared, with left_ counting the reports still due. The last report shrinks the
 * effect and calls End. Callbacks run later than the code that sets them up, so they hold handles
 * and test them before use.
 */
#include "src/level/boosters/LevelPropsAnim.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/template.h"
#include "engine/tween/tween.h"
#include "engine/ui/effects.h"
#include "engine/ui/graphic.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ResManager.h"
#include "src/app/SoundManager.h"
#include "src/level/LevelFinishController.h"
#include "src/level/board/GameItem.h"
#include "src/ui/AnimUtil.h"

namespace brelm {

using engine::Tweens;

namespace {

// Destroys `obj` after `seconds` (a tween kept only for its completion).
void DestroyLater(engine::GameObject* obj, float seconds) {
  engine::Handle<engine::GameObject> h(obj);
  Tweens::Sequence().AppendInterval(seconds).AppendCallback([h] {
    if (engine::GameObject* o = h.Get()) engine::Destroy(o);
  });
}

// Gives a world position in the parent's own coordinates with z set to 0, ready to use as the
// local position of a direct child.
engine::Vec3 LocalIn(engine::GameObject* parent, engine::Vec3 world) {
  engine::Vec2 p = parent->transform()->WorldToLocal({world.x, world.y});
  return {p.x, p.y, 0};
}

}  // namespace

// The speed is 600 units per 0.3 s with a floor of 0.15 s: d = 1200 gives 0.6 s, and any distance
// up to 300 takes 0.15 s, so a nearby tile still gets a visible flight.
float LevelPropsAnim::FlightTime(float d) { return std::max(0.15f, d / 600.0f * 0.3f); }

void LevelPropsAnim::PlayPropsAnim(engine::GameObject* levelObj,
                                   const std::vector<brelm::GameItem*>& tiles,
                                   std::function<void()> endAction) {
  engine::RectTransform* self = transform();
  self->anchoredPosition = {-760, 0};
  // With no level object given, the effect's parent takes its place as the holder of the
  // explosion, the balls and the shatter.
  LevelObj = engine::Handle<engine::GameObject>(levelObj ? levelObj : gameObject()->parent());
  GameItem.clear();
  for (brelm::GameItem* t : tiles) GameItem.emplace_back(t);
  StartParent = engine::Handle<engine::GameObject>(gameObject());
  LiziParent = engine::Handle<engine::GameObject>(gameObject()->Find("Lizi"));
  LiziItemParent = engine::Handle<engine::GameObject>(gameObject()->Find("Lizi/LiziItem"));
  ItemSuiKai = engine::Handle<engine::GameObject>(gameObject()->Find("zakai_diaoluo"));
  EndAction = std::move(endAction);
  if (LiziItemParent) LiziItemParent->SetActive(false);
  if (ItemSuiKai) ItemSuiKai->SetActive(false);

  engine::GameObject* icon = gameObject()->Find("Icon");
  engine::Handle<LevelPropsAnim> me(this);
  if (icon) {
    engine::RectTransform* ir = icon->transform();
    Tweens::Kill(ir);
    Tweens::RotateZ(ir, 0, 0.5f);
  }
  Tweens::Sequence().AppendInterval(0.5f).AppendCallback([me, icon = engine::Handle<engine::GameObject>(icon)] {
    LevelPropsAnim* a = me.Get();
    if (!a) return;
    ResManager::Instance().Load<engine::Template>(
        kExplosionPath,
        [me](std::shared_ptr<const engine::Template> tpl) {
          LevelPropsAnim* b = me.Get();
          if (!b || !b->LevelObj) return;
          engine::GameObject* fx = tpl->Instantiate(b->LevelObj.Get());
          fx->transform()->SetLocalPosition({0, 0, 0});
          fx->transform()->localScale = {1, 1, 1};
          DestroyLater(fx, 2);
        },
        ResLoadType::ADDRESS_ABLES);
    if (engine::GameObject* i = icon.Get()) {
      engine::RectTransform* ir = i->transform();
      engine::Image* img = i->GetComponent<engine::Image>();
      engine::SequenceRef s = Tweens::Sequence();
      s.Append(Tweens::RotateZ(ir, 0, 0.8f));
      if (img)
        s.Append(Tweens::To([img = engine::Handle<engine::Image>(img)] { return img ? img->color.a : 0.f; },
                            [img = engine::Handle<engine::Image>(img)](float v) {
                              if (img) img->color.a = v;
                            },
                            0, 0.3f));
      s.SetTarget(ir);
      Tweens::ScaleX(ir, 1, 0.5f);
    }
  });
  Tweens::Sequence().AppendInterval(1.0f).AppendCallback([me] {
    if (LevelPropsAnim* a = me.Get()) engine::StartCoroutine(a, a->Launch());
  });
}

engine::Routine LevelPropsAnim::Launch() {
  const int n = static_cast<int>(GameItem.size());
  // With no tiles the end action runs at once, without the shrink that Cleared plays.
  if (n == 0) {
    End();
    co_return;
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundProps10004Train();
  // Set to the full count before the first ball leaves, so an early landing cannot bring it to
  // zero while later tiles still wait for their launch.
  left_ = n;
  for (int i = 0; i < n; ++i) {
    // Read again on each pass, because objects can vanish while the coroutine waits between two
    // balls.
    engine::GameObject* tpl = LiziItemParent.Get();
    engine::GameObject* parent = LiziParent.Get();
    brelm::GameItem* tile = GameItem[static_cast<size_t>(i)].Get();
    if (tpl && parent && tile) {
      engine::GameObject* ball = engine::Instantiate(tpl, parent);
      ball->SetActive(true);
      ball->transform()->localScale = {1, 1, 1};
      ball->transform()->SetLocalPosition({0, 0, 0});
      Send(ball, tile);
    } else {
      Cleared();  // a tile gone meanwhile still counts as done
    }
    engine::WaitForSeconds wait(GlobalUtil::Range(0.01f, 0.1f));
    co_await std::move(wait);
  }
}

void LevelPropsAnim::Send(engine::GameObject* ball, brelm::GameItem* tile) {
  AnimUtil::Instance().ItemMagnifyAnim(gameObject());
  engine::GameObject* level = LevelObj.Get();
  if (level) ball->SetParent(level, true);
  engine::Handle<engine::GameObject> b(ball);
  ResManager::Instance().Load<engine::Template>(
      kTrailPath,
      [b](std::shared_ptr<const engine::Template> tpl) {
        engine::GameObject* o = b.Get();
        if (!o) return;
        engine::GameObject* trail = tpl->InstantiateNamed(o, "PropsMove10004");
        trail->transform()->SetLocalPosition({0, 0, 10});
        trail->transform()->localScale = {1, 1, 1};
      },
      ResLoadType::ADDRESS_ABLES);
  engine::RectTransform* br = ball->transform();
  const engine::Vec3 from = br->localPosition();
  // Start and target are both in the level object's coordinates, which is why the ball was moved
  // under it first. Without a level the target is the start, so the ball stays put for the minimum
  // 0.15 s and the tile is still cleared.
  const engine::Vec3 to = level ? LocalIn(level, tile->transform()->position()) : from;
  const float d = std::hypot(to.x - from.x, to.y - from.y);
  engine::Handle<LevelPropsAnim> me(this);
  engine::Handle<brelm::GameItem> t(tile);
  Tweens::LocalMove(br, to, FlightTime(d)).SetEase(engine::Ease::InQuad).OnComplete([me, b, t] {
    if (engine::GameObject* o = b.Get()) {
      if (engine::GameObject* ps = o->Find("ParticleSystem10004"))
        if (auto* p = ps->GetComponent<engine::ParticleSystem>()) p->Stop();
      // The ball stays for 2 s after its particle system is told to stop; the completion of this
      // tween is the timer that removes it.
      Tweens::RotateZ(o->transform(), 0, 2).OnComplete([b] {
        if (engine::GameObject* x = b.Get()) engine::Destroy(x);
      });
    }
    Tweens::Sequence().AppendInterval(0.2f).AppendCallback([me, t] {
      brelm::GameItem* tile = t.Get();
      // A tile lost by now must still be reported, or left_ would stay above zero and the end
      // action would never run.
      if (!tile) {
        if (LevelPropsAnim* a = me.Get()) a->Cleared();
        return;
      }
      tile->ClearScale([me, t] {
        LevelPropsAnim* a = me.Get();
        brelm::GameItem* tile = t.Get();
        if (tile) {
          engine::GameObject* level = a ? a->LevelObj.Get() : nullptr;
          // The shatter takes the tile's position before AppMatchClear acts on the tile. If the
          // effect itself is gone, the tile is still cleared, only without the shatter.
          if (a && level && a->ItemSuiKai) {
            engine::GameObject* fx = engine::Instantiate(a->ItemSuiKai.Get(), level);
            fx->SetActive(true);
            fx->transform()->SetLocalPosition(LocalIn(level, tile->transform()->position()));
            DestroyLater(fx, 3);
          }
          LevelFinishController::Instance().AppMatchClear(tile);
        }
        if (a) a->Cleared();
      });
    });
  });
}

void LevelPropsAnim::Cleared() {
  // With three tiles left_ goes 3, 2, 1, 0, and only the last report gets past this line.
  if (--left_ > 0) return;
  engine::RectTransform* r = transform();
  Tweens::Kill(r);
  engine::Handle<LevelPropsAnim> me(this);
  Tweens::Scale(r, 0, 0.3f).OnComplete([me] {
    if (LevelPropsAnim* a = me.Get()) a->End();
  });
}

void LevelPropsAnim::End() {
  // Moved out and emptied before the call, so the action runs at most once and this object's
  // member is not in use while it runs.
  std::function<void()> end = std::move(EndAction);
  EndAction = nullptr;
  if (end) end();
}

}  // namespace brelm
