/*
 * Drives the bomb screen with one coroutine and one repeating tween. Refresh reads the
 * controller's remaining time about once a second, updates the text and bar, and sets the fuse
 * animation's speed, while Update moves the rope fill and flame to match that animation. OnEnter
 * wires the tray and the shared object references, then starts the loop before InitAnim hands the
 * win, loss and retry hooks to LevelKingController. Those hooks take a continuation and call it
 * when their presentation is done. Minimum, the lowest time seen since opening or retry, decides
 * whether the fuse may burn.
 */
#include "src/Script/UIScript/level/UILevelKing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "src/app/DebugUtil.h"
#include "src/app/ObjectUtil.h"
#include "src/app/UIMananger.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/flow/LevelKingController.h"
#include "src/ui/UIMainAnim.h"

namespace brelm {

namespace {

using engine::Graphic;
using engine::SkeletonGraphic;

constexpr float kPauseStep = 0.2f;
constexpr float kTickStep = 1.0f;
constexpr float kSpeedTolerance = 1e-4f;

template <class T>
void SetShown(const engine::Handle<T>& h, bool on) {
  if (T* t = h.Get()) t->gameObject()->SetActive(on);
}

void SetAlpha(Graphic* g, float a) {
  if (!g) return;
  engine::Color c = g->color;
  c.a = a;
  g->color = c;
  g->SetVerticesDirty();
}

// An alpha tween on a graphic; a zero duration sets the value at once and completes next update.
engine::TweenRef Fade(Graphic* g, float alpha, float seconds) {
  engine::Handle<Graphic> h(g);
  // Getter and setter hold a handle, so a graphic destroyed mid-fade reads as 0 and is not
  // written. The target lets Tweens::Kill on the graphic stop the fade.
  return engine::Tweens::To([h] { return h ? h->color.a : 0.0f; },
                            [h](float a) { SetAlpha(h.Get(), a); }, alpha, seconds)
      .SetTarget(g);
}

// Restarts `anim` from its beginning; logs once and answers false when it cannot play.
bool Restart(const engine::Handle<SkeletonGraphic>& h, const char* what, const char* anim,
             bool loop) {
  SkeletonGraphic* s = h.Get();
  if (!s) {
    DebugUtil::LogError(std::string("UILevelKing: no ") + what + " animation in the template");
    return false;
  }
  s->ClearTracks();
  // A null result from SetAnimation also counts as failure; on true, track 0 holds an entry, which
  // SuccessCall relies on.
  return s->SetAnimation(0, anim, loop) != nullptr;
}

}  // namespace

void UILevelKing::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRefs(TemplateContext::Field(fields, "MainAnims"), MainAnims);
  ctx.BindRef(TemplateContext::Field(fields, "ShowContent"), ShowContent);
  ctx.BindRef(TemplateContext::Field(fields, "CountDownText"), CountDownText);
  ctx.BindRef(TemplateContext::Field(fields, "ProRectImg"), ProRectImg);
  ctx.BindRef(TemplateContext::Field(fields, "BoomAnim"), BoomAnim);
  ctx.BindRef(TemplateContext::Field(fields, "NormalAnim"), NormalAnim);
  ctx.BindRef(TemplateContext::Field(fields, "SuccessAnim"), SuccessAnim);
  ctx.BindRef(TemplateContext::Field(fields, "FailAnim"), FailAnim);
  ctx.BindRef(TemplateContext::Field(fields, "FireAnim"), FireAnim);
  ctx.BindRef(TemplateContext::Field(fields, "FlameAnim"), FlameAnim);
  ctx.BindRef(TemplateContext::Field(fields, "BombAnim"), BombAnim);
  ctx.BindRef(TemplateContext::Field(fields, "BoomRect"), BoomRect);
  ctx.BindRef(TemplateContext::Field(fields, "FuseRope"), FuseRope);
  ctx.BindRef(TemplateContext::Field(fields, "SetBtn"), SetBtn);
  ctx.BindRef(TemplateContext::Field(fields, "Tray"), Tray);
  ctx.BindRefs(TemplateContext::Field(fields, "MatchClearLizi"), MatchClearLizi);
}

void UILevelKing::Start() {
  if (SetBtn) {
    engine::Handle<UILevelKing> self(this);
    SetBtn->onClick.AddListener([self] {
      if (UILevelKing* p = self.Get()) p->OnClickSet();
    });
  }
  if (FuseRope) {
    // Stores the rope's left edge, whatever its pivot: a 400 wide rope at x 100 with pivot 0.5
    // gives 100 - 200 = -100.
    ropeWidth_ = FuseRope->sizeDelta.x;
    ropeLeft_ = FuseRope->anchoredPosition.x - ropeWidth_ * FuseRope->pivot.x;
  }
}

void UILevelKing::RegisterPlaces() {
  // The level screen's tray registers its own places only while it is showing, and so does this.
  if (!Tray || !gameObject()->activeInHierarchy()) return;
  LevelFinishController& tray = LevelFinishController::Instance();
  for (auto& p : MatchClearLizi)
    if (p) p->SetActive(false);
  tray.MatchClearLizi = MatchClearLizi;
  // Old places are dropped before the children are added, so places from another tray do not mix
  // with these.
  tray.ClearPlacePoint();
  for (engine::GameObject* child : Tray->children()) tray.Register(child->transform());
}

void UILevelKing::OnEnter(const Params& param) {
  (void)param;
  TakeParts();
  // No base pop: the screen slides its parts in.
  if (UIGroup) {
    engine::Tweens::Kill(UIGroup.Get());
    UIGroup->alpha = 1;
  }
  // Reopening must not add a second listener, or one registration event would run RegisterPlaces
  // twice.
  if (!subscribed_) {
    subscribed_ = true;
    engine::Handle<UILevelKing> self(this);
    LevelController::Instance().OnRegsterPlace.Add([self] {
      if (UILevelKing* p = self.Get()) p->RegisterPlaces();
    });
  }
  ObjectUtil& objects = ObjectUtil::Instance();
  objects.UILevel = engine::Handle<engine::GameObject>(gameObject());
  objects.UILevelShowContent = ShowContent;
  SetStartAnim();
  Init();
  InitAnim();
}

void UILevelKing::Init() {
  // Two Refresh loops would each take a second off the clock, so the old one is stopped first.
  engine::StopAllCoroutines(this);
  engine::StartCoroutine(this, Refresh());
}

void UILevelKing::SetStartAnim() {
  engine::SequenceRef seq = engine::Tweens::Sequence();
  for (auto& a : MainAnims)
    if (UIMainAnim* anim = a.Get())
      if (engine::TweenRef t = anim->ToStart()) seq.Append(t);
}

void UILevelKing::SetEndAnim() {
  for (auto& a : MainAnims)
    if (UIMainAnim* anim = a.Get()) anim->ToEnd();
}

void UILevelKing::RestartFuse() {
  Restart(BoomAnim, "fuse", kFuseAnim, false);
  // Updates the rope and flame at once, so they do not show the burnt state until the next Update.
  FollowFuse();
}

void UILevelKing::InitAnim() {
  SetShown(SuccessAnim, false);
  SetShown(FailAnim, false);
  if (BombAnim) BombAnim->SetActive(false);
  SetShown(NormalAnim, true);
  SetShown(BoomAnim, true);
  SetShown(FlameAnim, true);
  LevelKingController& king = LevelKingController::Instance();
  engine::Handle<UILevelKing> self(this);
  // A hook whose screen is gone runs the outcome at once.
  auto hook = [self](void (UILevelKing::*fn)(std::function<void()>)) {
    return [self, fn](std::function<void()> next) {
      if (UILevelKing* p = self.Get())
        (p->*fn)(std::move(next));
      else if (next)
        next();
    };
  };
  king.SuccessCall = hook(&UILevelKing::SuccessCall);
  king.FailCall = hook(&UILevelKing::FailCall);
  king.RetryCall = hook(&UILevelKing::RetryCall);
  RestartFuse();
  // An explosion leaves the bomb faded to 0, and a fade still running would overwrite the alpha
  // set here.
  engine::Tweens::Kill(BoomAnim.Get());
  SetAlpha(BoomAnim.Get(), 1);
  if (FireAnim) {
    Restart(FireAnim, "fire", kFireAnim, true);
    engine::Tweens::Kill(FireAnim.Get());
    Fade(FireAnim.Get(), 1, 0.1f);
  }
  if (NormalAnim) Restart(NormalAnim, "idle", kIdleAnim, true);
  if (BoomAnim) BoomAnim->timeScale = king.InitTimeScale;
  Pulse();
}

// With 30 of 120 left the share is 0.25. Time beyond initTime clamps to 1, and the test on
// initTime also avoids a division by zero.
float UILevelKing::FuseShare(int64_t remaining, int64_t initTime) {
  if (!LevelKingController::IsShown(remaining) || initTime <= 0) return 1.0f;
  return std::clamp(static_cast<float>(static_cast<double>(remaining) / static_cast<double>(initTime)),
                    0.0f, 1.0f);
}

float UILevelKing::PulseAmplitude(int64_t remaining, int64_t initTime) const {
  // 30 of 120 left gives 0.005 + 0.05 * 0.75 = 0.0425, so the wobble grows as time runs out.
  return initXY + baseXY * (1.0f - FuseShare(remaining, initTime));
}

// Runs one squash-and-stretch cycle, 0.7 s when time is 1, and starts the next on completion. The
// amplitude is sampled once per cycle. Killing the old tween first keeps a call from InitAnim or
// RetryCall from running a second chain alongside.
void UILevelKing::Pulse() {
  engine::RectTransform* rt = BoomRect.Get();
  if (!rt) return;
  const LevelKingController& king = LevelKingController::Instance();
  const float a = PulseAmplitude(king.RemainingTime, king.InitTime);
  scaleX = a;
  scaleY = -a;
  engine::Tweens::Kill(rt);
  auto step = [&](float x, float y, float seconds) {
    return engine::Tweens::Scale(rt, engine::Vec3{x, y, 0}, seconds * time).SetEase(easeVal);
  };
  engine::Handle<UILevelKing> self(this);
  engine::Tweens::Sequence()
      .Append(step(1 + a, 1 - a, 0.1f))
      .Append(step(1 - a, 1 + a, 0.2f))
      .Append(step(1 + a / 2, 1 - a / 2, 0.2f))
      .Append(step(1 - a / 2, 1 + a / 2, 0.1f))
      .Append(step(1, 1, 0.1f))
      .SetTarget(rt)
      .OnComplete([self] {
        if (UILevelKing* p = self.Get(); p && p->gameObject()->activeInHierarchy()) p->Pulse();
      });
}

void UILevelKing::StartTime() {
  SkeletonGraphic* s = BoomAnim.Get();
  const float speed = LevelKingController::Instance().InitTimeScale;
  if (s && std::fabs(s->timeScale - speed) > kSpeedTolerance) s->timeScale = speed;
}

void UILevelKing::PauseTime() {
  // Zero speed freezes the fuse where it is, so StartTime resumes from the same point instead of
  // restarting.
  if (SkeletonGraphic* s = BoomAnim.Get(); s && s->timeScale != 0) s->timeScale = 0;
}

engine::Routine UILevelKing::Refresh() {
  Minimum = kMinimumStart;
  LevelKingController& king = LevelKingController::Instance();
  while (true) {
    if (UIMananger::Instance().GetPeekUIPanel() != kName) {
      PauseTime();
      // While another panel is on top no time is subtracted; the short wait notices its closing
      // within about 0.2 s.
      co_await engine::WaitForSeconds{kPauseStep};
      continue;
    }
    const int64_t r = king.RemainingTime;
    if (LevelKingController::IsShown(r)) {
      if (CountDownText) CountDownText->SetText(kTimePrefix + std::to_string(r) + "s");
      if (engine::RectTransform* bar = ProRectImg.Get()) {
        engine::Tweens::Kill(bar);
        // The bar glides to its new width over the same second as the tick: 30 of 120 left aims
        // for 250 of 1000.
        engine::Tweens::SizeDelta(bar, {FuseShare(r, king.InitTime) * kBarWidth, kBarHeight},
                                  kTickStep)
            .SetTarget(bar);
      }
      // The fuse never grows back: it burns only while the time left is at its lowest.
      if (Minimum >= r) {
        // If the time is raised from 40 to 50, Minimum stays at 40 and the fuse stands still until
        // the count is back at 40.
        Minimum = r;
        StartTime();
      } else {
        PauseTime();
      }
    } else {
      PauseTime();
    }
    co_await engine::WaitForSeconds{kTickStep};
    // The subtraction follows the wait, so a value is shown for its full second before it drops.
    king.SubRemainingTime();
  }
}

// No call to the base Update: the base version marks a component as having no per-frame work.
void UILevelKing::Update() { FollowFuse(); }

// Maps the fuse animation's progress to the rope: with the left edge at -100, width 400 and a
// quarter burnt, the fill is 0.75 and the flame sits at -100 + 400 * 0.75 = 200. A zero duration
// counts as fully burnt.
void UILevelKing::FollowFuse() {
  SkeletonGraphic* boom = BoomAnim.Get();
  SkeletonGraphic::TrackEntry* e = boom ? boom->GetCurrent(0) : nullptr;
  if (!e || e->animation != kFuseAnim || !FuseRope) return;
  const float burnt = e->duration > 0 ? std::clamp(static_cast<float>(e->time / e->duration), 0.0f, 1.0f) : 1.0f;
  if (auto* rope = FuseRope->gameObject()->GetComponent<engine::Image>()) {
    if (rope->fillAmount != 1 - burnt) {
      rope->fillAmount = 1 - burnt;
      rope->SetVerticesDirty();
    }
  }
  const float x = ropeLeft_ + ropeWidth_ * (1 - burnt);
  for (SkeletonGraphic* fire : {FlameAnim.Get(), FireAnim.Get()}) {
    if (!fire) continue;
    engine::RectTransform* ft = fire->transform();
    if (ft->anchoredPosition.x != x) ft->anchoredPosition.x = x;
  }
}

void UILevelKing::SuccessCall(std::function<void()> next) {
  SetShown(FlameAnim, false);
  SetShown(NormalAnim, false);
  SetShown(SuccessAnim, true);
  if (!Restart(SuccessAnim, "success", kSuccessAnim, false)) {
    // The win must still go home.
    if (next) next();
    return;
  }
  // Restart has succeeded, so the entry exists; it does not loop, and next runs when it completes.
  SuccessAnim->GetCurrent(0)->Complete = [next = std::move(next)] {
    DebugUtil::LogWarning("SuccessCall finish");
    if (next) next();
  };
}

void UILevelKing::FailCall(std::function<void()> next) { FailBoomCall(std::move(next)); }

// Completion callbacks chain the stages: the bomb fades in for 0.2 s, then out for 0.2 s while the
// failure animation replaces the idle one, then WaitFail adds 1 s, so next runs after about 1.4 s.
// A callback that finds the screen gone calls next itself.
void UILevelKing::FailBoomCall(std::function<void()> next) {
  if (BombAnim) BombAnim->SetActive(true);
  SkeletonGraphic* boom = BoomAnim.Get();
  if (!boom) {
    DebugUtil::LogError("UILevelKing: no bomb in the template; the loss goes on without it");
    WaitFail(std::move(next));
    return;
  }
  engine::Handle<UILevelKing> self(this);
  engine::Tweens::Kill(boom);
  Fade(boom, 1, 0.2f).OnComplete([self, next = std::move(next)]() mutable {
    UILevelKing* p = self.Get();
    if (!p) {
      if (next) next();
      return;
    }
    if (SkeletonGraphic* fail = p->FailAnim.Get()) {
      fail->gameObject()->SetActive(true);
      SetAlpha(fail, 0);
      Fade(fail, 1, 0.3f);
    }
    if (SkeletonGraphic* normal = p->NormalAnim.Get()) {
      engine::Handle<SkeletonGraphic> n(normal);
      Fade(normal, 0, 0.3f).OnComplete([n] {
        if (!n) return;
        // Restores full opacity while hiding, because InitAnim and RetryCall show this graphic
        // again without touching its alpha.
        n->color = engine::Color{1, 1, 1, 1};
        n->gameObject()->SetActive(false);
      });
    }
    Restart(p->FailAnim, "failure", kFailAnim, true);
    engine::Handle<SkeletonGraphic> b(p->BoomAnim);
    Fade(p->BoomAnim.Get(), 0, 0.2f).OnComplete([self, b, next = std::move(next)]() mutable {
      if (b) b->gameObject()->SetActive(false);
      if (UILevelKing* q = self.Get())
        q->WaitFail(std::move(next));
      else if (next)
        next();
    });
    if (p->FireAnim) Fade(p->FireAnim.Get(), 0, 0.5f);
  });
}

void UILevelKing::WaitFail(std::function<void()> next) {
  // The screen owns this coroutine, so calling Init during the wait would stop it and next would
  // not run.
  engine::StartCoroutine(this, WaitRoutine(std::move(next)));
}

engine::Routine UILevelKing::WaitRoutine(std::function<void()> next) {
  co_await engine::WaitForSeconds{1.0f};
  if (next) next();
}

void UILevelKing::RetryCall(std::function<void()> next) {
  SetShown(SuccessAnim, false);
  SetShown(FailAnim, false);
  if (BombAnim) BombAnim->SetActive(false);
  SetShown(NormalAnim, true);
  if (NormalAnim) Restart(NormalAnim, "idle", kIdleAnim, true);
  SetShown(BoomAnim, true);
  RestartFuse();
  SetShown(FlameAnim, true);
  engine::Tweens::Kill(BoomAnim.Get());
  Fade(BoomAnim.Get(), 1, 0.1f);
  if (FireAnim) {
    engine::Tweens::Kill(FireAnim.Get());
    Fade(FireAnim.Get(), 1, 0.1f);
  }
  if (BoomAnim) BoomAnim->timeScale = LevelKingController::Instance().InitTimeScale;
  // The old low would hold the fuse: with Minimum at 0 and 30 s granted, 0 >= 30 fails and
  // StartTime is not called. The running Refresh loop is kept.
  Minimum = kMinimumStart;
  Pulse();
  if (next) next();
}

void UILevelKing::OnClickSet() { UIMananger::Instance().ShowByName("UILevelKingExit"); }

void UILevelKing::OnExit(const Params& param) {
  engine::Tweens::Kill(BoomRect.Get());
  UIEffectPanel::OnExit(param);
}

}  // namespace brelm
