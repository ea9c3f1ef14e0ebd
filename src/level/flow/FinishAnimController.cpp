/*
 * Runs the flight after a win as a chain of timed stages, in which a tween callback starts the
 * next one: coins, star pop-up, flight with two effects, burst, then the end action and the
 * closing of the panel. StartCreateAnim enters the chain and stores the handles to the star and
 * its icon that later stages read. Effects load while the flight goes on. Stage callbacks
 * therefore carry the run number they were made in and do nothing once run_ has moved on.
 */
#include "src/level/flow/FinishAnimController.h"

#include <memory>
#include <string>

#include "engine/assets/template.h"
#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "src/app/GameUtil.h"
#include "src/app/PathUtil.h"
#include "src/app/PosUtil.h"
#include "src/app/ResManager.h"
#include "src/app/SoundManager.h"
#include "src/app/ToolUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/home/HomeController.h"
#include "src/ui/AnimUtil.h"

namespace brelm {

using engine::Tweens;

namespace {

// The delay has no target, so killing the star's tweens does not cancel it; the function passed in
// must check for itself that it is still wanted.
void After(float seconds, std::function<void()> fn) {
  Tweens::Sequence().AppendInterval(seconds).AppendCallback(std::move(fn));
}

engine::Image* IconImage(engine::RectTransform* icon) {
  return icon ? icon->gameObject()->GetComponent<engine::Image>() : nullptr;
}

// Does nothing for a null icon or one without an Image, so a delayed callback can pass its
// handle's result straight in.
void SetIconColor(engine::RectTransform* icon, float alpha) {
  if (engine::Image* img = IconImage(icon)) img->color = {1, 1, 1, alpha};
}

// Loads an effect template; a missing one is logged and the flight goes on without it.
void LoadFx(const char* path, std::function<void(std::shared_ptr<const engine::Template>)> made,
            std::function<void()> failed = {}) {
  ResManager::Instance().Load<engine::Template>(
      path, std::move(made), ResLoadType::ADDRESS_ABLES,
      [failed](const std::string& p, const std::string& reason) {
        engine::Log::Warning("FinishAnimController: no effect " + p + " (" + reason + ")");
        if (failed) failed();
      });
}

}  // namespace

void FinishAnimController::GetHomeStarPos(engine::GameObject* StarObj) {
  const float w = GameUtil::width(), h = GameUtil::height();
  // A quarter of the height below the centre, so a height of 1920 gives y = -480. Set before the
  // null check, so the pop-up point fits the screen even without a star object.
  StartV = {0, -0.25f * h};
  if (!StarObj) return;
  star_pos_taken_ = true;
  const engine::Vec3 s = ToolUtil::World2Screen(StarObj->transform()->position());
  // Moves the origin from the screen corner to its centre and adds half the safe area. With a 1080
  // × 1920 screen, SafeAreaH 60 and a star at (200, 1800), the result is (-340, 870).
  HomeStarPos = {s.x - w / 2, s.y - h / 2 + GameUtil::SafeAreaH / 2};
}

// Raising run_ turns the stage callbacks still pending into no-ops. The end action is dropped
// without being run, and AddGoldNum is kept.
void FinishAnimController::ResetRun() {
  ++run_;
  for (auto& fx : LiziObj)
    if (engine::GameObject* o = fx.Get()) engine::Destroy(o);
  LiziObj.clear();
  EndAction = nullptr;
  FinishStar = {};
  FinishStarRect = {};
  StarIconRect = {};
  landed_ = false;
}

// Leaves EndAction alone, so it can be set before this call. A null finishStar still passes
// through the stages on plain delays, which lets the panel close.
void FinishAnimController::StartCreateAnim(engine::GameObject* finishStar) {
  // A home page that never handed its star over still has its counter stored: aim at that.
  if (!star_pos_taken_)
    if (engine::GameObject* counter = HomeController::Instance().StarBtn.Get())
      if (engine::GameObject* icon = counter->Find("StarIcon")) GetHomeStarPos(icon);
  ++run_;
  landed_ = false;
  for (auto& fx : LiziObj)
    if (engine::GameObject* o = fx.Get()) engine::Destroy(o);
  LiziObj.clear();
  FinishStar = engine::Handle<engine::GameObject>(finishStar);
  FinishStarRect =
      engine::Handle<engine::RectTransform>(finishStar ? finishStar->transform() : nullptr);
  engine::GameObject* icon = finishStar ? finishStar->Find("StarIcon") : nullptr;
  StarIconRect = engine::Handle<engine::RectTransform>(icon ? icon->transform() : nullptr);
  if (engine::RectTransform* r = FinishStarRect.Get()) {
    Tweens::Kill(r);
    r->anchoredPosition = StartV;
  }
  // Hidden during the coin stage; PlayFinishEndAnim turns it on again.
  if (icon) icon->SetActive(false);
  const int run = run_;
  PlayGoldAnim([this, run] {
    if (run == run_) PlayFinishEndAnim();
  });
}

// Without coins the next stage starts at once, otherwise after kGoldWait.
void FinishAnimController::PlayGoldAnim(std::function<void()> call) {
  if (AddGoldNum == 0) {
    if (call) call();
    return;
  }
  HomeController& home = HomeController::Instance();
  AnimUtil::Instance().PlayCoinMoveAnim({0, 0}, PathUtil::Instance().GetPropsIcon(kCoinItem),
                                        AddGoldNum, true, home.GoldBtn.Get(),
                                        PosUtil::Instance().HomeGoldIconPos);
  // Must follow the call above, which is passed the amount; clearing it keeps a later run from
  // showing the same coins again.
  AddGoldNum = 0;
  After(kGoldWait, [call = std::move(call)] {
    if (call) call();
  });
}

void FinishAnimController::PlayFinishEndAnim() {
  engine::GameObject* star = FinishStar.Get();
  engine::RectTransform* icon = StarIconRect.Get();
  if (star) star->SetActive(true);
  // With StartScale 3 the icon goes from 7.5 down to 2.7, up to 3.6 and back to 3. The steps take
  // 0.5 + 0.01 + 0.29 + 0.1 + 0.1 = 1 s, the same as the 2 * t delay used when there is no icon.
  const float t = kPopTime, max = 2.5f * StartScale, min = 0.9f * StartScale;
  const int run = run_;
  if (!icon) {
    // A star without its icon still lands, so the panel closes.
    After(2 * t, [this, run] {
      if (run == run_) CreateMovePath();
    });
    return;
  }
  icon->gameObject()->SetActive(true);
  // Active but transparent through the first interval, so the oversized icon is not seen until the
  // shrink is about to begin.
  SetIconColor(icon, 0);
  icon->localScale = {max, max, max};
  Tweens::Kill(icon);
  engine::Handle<engine::RectTransform> hold(icon);
  engine::SequenceRef s = Tweens::Sequence();
  s.AppendInterval(t).AppendCallback([hold] { SetIconColor(hold.Get(), 1); });
  s.Append(Tweens::Scale(icon, max, t / 5 * 0.1f));
  s.Append(Tweens::Scale(icon, min, t / 5 * 2.9f).SetEase(engine::Ease::InQuint));
  s.Append(Tweens::Scale(icon, 1.2f * StartScale, t / 5));
  s.Append(Tweens::Scale(icon, StartScale, 0.1f));
  s.AppendCallback([this, run] {
    if (run == run_) CreateMovePath();
  });
  s.SetTarget(icon);
}

void FinishAnimController::CreateMovePath() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundAwardAnim();
  engine::RectTransform* icon = StarIconRect.Get();
  engine::RectTransform* star = FinishStarRect.Get();
  // Scale and rotation are set outright, so the flight starts from known values whatever the
  // pop-up left behind.
  if (icon) icon->localScale = {StartScale, StartScale, StartScale};
  CreateStartAnim();
  CreateMoveAnim();
  if (icon) {
    icon->localRotationZ = 0;
    // FastBeyond360 makes the icon go through the whole turn; the short way from 0 to -360 would
    // be no movement at all.
    Tweens::RotateZ(icon, -360, kFlightTime, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::InQuad);
    // InExpo keeps the icon near its full size for much of the flight and does most of the
    // shrinking close to the counter.
    Tweens::Scale(icon, EndScale, kFlightTime).SetEase(engine::Ease::InExpo);
  }
  const int run = run_;
  if (!star) {
    After(kFlightTime, [this, run] {
      if (run == run_) EndFlight();
    });
    return;
  }
  // Straight across and InBack upwards: the star dips first, then curves up into the counter.
  Tweens::LocalMoveX(star, HomeStarPos.x, kFlightTime)
      .SetEase(engine::Ease::Linear)
      .OnComplete([this, run] {
        if (run == run_) EndFlight();
      });
  // Lasts as long as the sideways tween, which alone reports completion, so EndFlight runs once
  // per flight.
  Tweens::LocalMoveY(star, HomeStarPos.y, kFlightTime).SetEase(engine::Ease::InBack);
}

// Placed beside the star under the same parent, so this effect stays at the pop-up point while the
// star flies off.
void FinishAnimController::CreateStartAnim() {
  const int run = run_;
  LoadFx(kStartFx, [this, run](std::shared_ptr<const engine::Template> tpl) {
    engine::GameObject* star = FinishStar.Get();
    engine::GameObject* parent = star ? star->parent() : nullptr;
    // EndFlight has already emptied LiziObj once landed_ is set, so an effect created after that
    // would not be cleaned up with this flight.
    if (run != run_ || landed_ || !parent) return;
    engine::GameObject* fx = tpl->Instantiate(parent);
    fx->transform()->anchoredPosition = StartV;
    fx->transform()->localScale = {1, 1, 1};
    LiziObj.emplace_back(fx);
  });
}

// A child of the star, so it travels with it.
void FinishAnimController::CreateMoveAnim() {
  const int run = run_;
  LoadFx(kMoveFx, [this, run](std::shared_ptr<const engine::Template> tpl) {
    engine::GameObject* star = FinishStar.Get();
    if (run != run_ || landed_ || !star) return;
    engine::GameObject* fx = tpl->Instantiate(star);
    fx->transform()->SetLocalPosition({0, 0, 10});
    fx->transform()->localScale = {1, 1, 1};
    LiziObj.emplace_back(fx);
  });
}

void FinishAnimController::EndFlight() {
  // Set before the cleanup: from here on, a start or trail effect that finishes loading late is
  // refused.
  landed_ = true;
  if (engine::GameObject* star = FinishStar.Get()) star->SetActive(false);
  for (auto& fx : LiziObj)
    if (engine::GameObject* o = fx.Get()) engine::Destroy(o);
  LiziObj.clear();
  CreateMoveEnd();
}

void FinishAnimController::CreateMoveEnd() {
  HomeController& home = HomeController::Instance();
  AnimUtil::Instance().ItemHitAnim(home.StarBtn.Get());
  GameUserService& user = GameUserService::Instance();
  // Sends out the current star count again, so listeners update as the star lands; nothing is
  // added to the count here.
  if (user.IsLoaded() && user.OnStarChange) user.OnStarChange.Invoke(user.Star());
  const int run = run_;
  LoadFx(
      kEndFx,
      [this, run](std::shared_ptr<const engine::Template> tpl) {
        // No landed_ check here, because the burst belongs after the landing.
        if (run != run_) return;
        if (engine::GameObject* counter = HomeController::Instance().StarBtn.Get()) {
          engine::GameObject* fx = tpl->Instantiate(counter);
          if (engine::GameObject* icon = counter->Find("StarIcon"))
            fx->transform()->anchoredPosition = icon->transform()->anchoredPosition;
          fx->transform()->localScale = {1, 1, 1};
          engine::Handle<engine::GameObject> h(fx);
          // The burst outlives the closing of the panel, 2 s against 0.5 s. It is not put into
          // LiziObj, so a new run does not cut it short and this timer removes it.
          After(kBurstLife, [h] {
            if (engine::GameObject* o = h.Get()) engine::Destroy(o);
          });
        }
        // Outside the counter check, so the panel closes even when the star counter is gone.
        After(kEndWait, [this, run] {
          if (run == run_) Ended();
        });
      },
      // Without the burst the star has still landed: close anyway rather than leave the panel up.
      [this, run] {
        After(kEndWait, [this, run] {
          if (run == run_) Ended();
        });
      });
}

void FinishAnimController::Ended() {
  // Moved out and cleared before it runs, so an EndAction set from inside the call is not wiped
  // afterwards. The panel is hidden last, with or without an action.
  std::function<void()> end = std::move(EndAction);
  EndAction = nullptr;
  if (end) end();
  UIMananger::Instance().HideByName(kPanel);
}

}  // namespace brelm
