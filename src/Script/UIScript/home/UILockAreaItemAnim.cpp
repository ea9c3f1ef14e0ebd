/*
 * PlayStarAnim notes both end points, builds one curve for all the stars and starts a coroutine
 * that sends copies of MoveObject along it. Each star then runs by itself: CreateMovePath launches
 * it, CreateMoveEnd plays its burst, and the one marked last calls Finish, which runs EndAction.
 * The state of a flight sits in members, so one flight must end before the next begins. If the
 * component is destroyed on the way, the completion doesn't run.
 */
#include "src/Script/UIScript/home/UILockAreaItemAnim.h"

#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "src/app/GameUtil.h"
#include "src/app/ResManager.h"
#include "src/app/SoundManager.h"
#include "src/app/ToolUtil.h"
#include "src/home/estate/AreaController.h"
#include "src/ui/AnimUtil.h"

namespace brelm {

void UILockAreaItemAnim::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "MoveObject"), MoveObject);
  ctx.BindRef(engine::TemplateContext::Field(fields, "StarNumText"), StarNumText);
}

// Points in this component's own space: a full-screen object, so its origin is the centre.
engine::Vec2 UILockAreaItemAnim::Local(engine::GameObject* obj) const {
  engine::Vec3 w = obj->transform()->position();
  return gameObject()->transform()->WorldToLocal({w.x, w.y});
}

// The nesting of end matters: its parent takes the hit animation and its grandparent is searched
// for "GetBtn". A null start or end puts that point at the centre.
void UILockAreaItemAnim::PlayStarAnim(engine::GameObject* start, engine::GameObject* end, int count,
                                      int stars, std::function<void()> completion) {
  StartParent = engine::Handle<engine::GameObject>(start ? start->parent() : nullptr);
  EndParent = engine::Handle<engine::GameObject>(end ? end->parent() : nullptr);
  engine::GameObject* row = end && end->parent() ? end->parent()->parent() : nullptr;
  GetBtn = engine::Handle<engine::GameObject>(row ? row->FindDeep("GetBtn") : nullptr);
  StartV = start ? Local(start) : engine::Vec2{};
  EndV = end ? Local(end) : engine::Vec2{};
  InitNum = stars;
  EndScale = end ? end->transform()->localScale.x : 1;
  EndAction = std::move(completion);
  const float w = GameUtil::width();
  // The curve's middle point lies a third of the screen width left of the centre, halfway between
  // the ends in height. With width 1080, a start at y 800 and an end at y -200 it is (-360, 300).
  Bezier2Path = ToolUtil::Instance().Bezier2Path({StartV.x, StartV.y, 0},
                                                 {-w / 3, EndV.y + (StartV.y - EndV.y) * 0.5f, 0},
                                                 {EndV.x, EndV.y, 0}, kPathPoints);
  engine::StartCoroutine(this, StartCreate(count));
}

// Four stars leave at about 0, 0.15, 0.3 and 0.45 s, and with a flight of 0.6 s the last lands at
// about 1.05 s.
engine::Routine UILockAreaItemAnim::StartCreate(int count) {
  const int n = StarsToFly(count);
  // A free item flies nothing and is handed on at once.
  if (n == 0) {
    Finish();
    co_return;
  }
  for (int i = 0; i < n; ++i) {
    // Looked up for each star, since the template may vanish during the wait. Without it no star
    // flies, but the last pass still reports a landing so that the purchase goes on.
    engine::GameObject* tpl = MoveObject.Get();
    if (tpl) {
      engine::GameObject* star = engine::Instantiate(tpl, gameObject());
      star->SetActive(true);
      star->transform()->localScale = {1, 1, 1};
      CreateMovePath(star, i == n - 1);
    } else if (i == n - 1) {
      CreateMoveEnd(true);
    }
    if (SoundManager* s = SoundManager::Instance()) s->PlaySoundAwardAnim();
    co_await engine::WaitForSeconds{kGap};
  }
}

void UILockAreaItemAnim::CreateMovePath(engine::GameObject* star, bool last) {
  // The counter drops as a star leaves, not as it lands: 10 stars and a cost of 3 show 9, 8, 7.
  --InitNum;
  if (engine::Text* t = StarNumText.Get()) t->SetText(std::to_string(InitNum));
  if (engine::GameObject* p = StartParent.Get()) AnimUtil::Instance().ItemMagnifyAnim(p);
  engine::RectTransform* rt = star->transform();
  rt->SetLocalPosition({StartV.x, StartV.y, 0});
  engine::Handle<engine::GameObject> hs(star);
  // The trail is a child of the star, so it follows the star and is destroyed with it. If the star
  // has landed before the load ends, no trail is made.
  ResManager::Instance().Load<engine::Template>(
      kTrail,
      [hs](std::shared_ptr<const engine::Template> tpl) {
        engine::GameObject* s = hs.Get();
        if (!s) return;
        if (engine::GameObject* trail = tpl->Instantiate(s)) {
          trail->transform()->SetLocalPosition({0, 0, 10});
          trail->transform()->localScale = {1, 1, 1};
        }
      },
      ResLoadType::ADDRESS_ABLES);
  if (engine::GameObject* icon = star->Find("StarIcon"))
    engine::Tweens::RotateZ(icon->transform(), -360, kFlight, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::InQuad)
        .SetTarget(icon->transform());
  engine::Tweens::Scale(rt, EndScale, kFlight).SetEase(engine::Ease::InExpo).SetTarget(rt);
  engine::Handle<UILockAreaItemAnim> self(this);
  engine::Tweens::LocalPath(rt, Bezier2Path, kFlight)
      .SetEase(engine::Ease::InQuad)
      .SetTarget(rt)
      .OnComplete([self, hs, last] {
        if (engine::GameObject* s = hs.Get()) engine::Destroy(s);
        if (UILockAreaItemAnim* a = self.Get()) a->CreateMoveEnd(last);
      });
}

// Both the loaded and the failed branch call Finish for the last star; dropping either would leave
// the purchase hanging in that case.
void UILockAreaItemAnim::CreateMoveEnd(bool last) {
  if (engine::GameObject* p = EndParent.Get()) AnimUtil::Instance().ItemHitAnim(p);
  engine::Handle<UILockAreaItemAnim> self(this);
  const engine::Vec2 at = EndV;
  ResManager::Instance().Load<engine::Template>(
      kBurst,
      [self, at, last](std::shared_ptr<const engine::Template> tpl) {
        UILockAreaItemAnim* a = self.Get();
        if (!a) return;
        if (engine::GameObject* burst = tpl->Instantiate(a->gameObject())) {
          burst->transform()->SetLocalPosition({at.x, at.y, 10});
          burst->transform()->localScale = {1, 1, 1};
          DestroyLater(burst, kBurstSeconds);
        }
        if (last) a->Finish();
      },
      // Without its burst the purchase still goes on.
      ResLoadType::ADDRESS_ABLES, [self, last](const std::string&, const std::string&) {
        if (UILockAreaItemAnim* a = self.Get(); a && last) a->Finish();
      });
}

// Shrinks the buy button first and runs the completion after it, or at once when the row has no
// button.
void UILockAreaItemAnim::Finish() {
  engine::Handle<UILockAreaItemAnim> self(this);
  auto done = [self] {
    UILockAreaItemAnim* a = self.Get();
    if (!a) return;
    if (engine::GameObject* b = a->GetBtn.Get()) b->SetActive(false);
    if (!a->EndAction) return;
    // EndAction is emptied before the call, so a second Finish can't repeat the purchase and the
    // callback may start a new flight that sets its own action.
    auto call = std::move(a->EndAction);
    a->EndAction = nullptr;
    call();
  };
  engine::GameObject* btn = GetBtn.Get();
  if (!btn) return done();
  // Stops other tweens on the button, which would compete with the shrink for its scale.
  engine::Tweens::Kill(btn->transform());
  engine::Tweens::Scale(btn->transform(), 0.0f, kShrink).SetTarget(btn->transform()).OnComplete(done);
}

}  // namespace brelm
