/*
 * Flies copies of an icon from a start point to a coin counter and steps the counter's text as
 * each one lands. The PlayAnim overloads differ in how the target is chosen and meet in Play,
 * which works out the amounts, calls FindTarget and hands over to Begin. From there a coroutine
 * launches the coins one by one, and each coin's tweens end in Land and then Burst. Tween, load
 * and timer callbacks can run after an object is gone, so they hold handles and test them first.
 */
#include "src/ui/PlayCoinMoveAnim.h"

#include <algorithm>
#include <memory>

#include "engine/assets/template.h"
#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "src/app/GameObjectSp.h"
#include "src/app/GameUtil.h"
#include "src/app/ResManager.h"
#include "src/app/SoundManager.h"
#include "src/app/ToolUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/ui/AnimUtil.h"
#include "src/ui/RefreshCoin.h"

namespace brelm {
namespace {

using engine::Handle;
using engine::Log;
using engine::Tweens;

// The callback runs when the asset is there, which may be later than the call, so callers capture
// handles and values rather than raw pointers.
template <class Fn>
void LoadEffect(const char* address, Fn arrived) {
  ResManager::Instance().Load<engine::Template>(
      address, [arrived](std::shared_ptr<const engine::Template> tpl) { arrived(*tpl); },
      ResLoadType::ADDRESS_ABLES);
}

engine::TweenRef FadeTo(engine::Graphic* g, float alpha, float duration) {
  Handle<engine::Graphic> h(g);
  return Tweens::To([h] { return h ? h->color.a : 0.0f; },
                    [h](float a) {
                      if (h) h->color.a = a;
                    },
                    alpha, duration)
      .SetTarget(g);
}

}  // namespace

// Moves the origin from the screen corner to the centre: on a screen 1000 wide, screen x 700
// becomes 200.
engine::Vec2 PlayCoinMoveAnim::UIPos(engine::Vec3 world) {
  engine::Vec3 s = ToolUtil::World2Screen(world);
  return {s.x - GameUtil::width() / 2, s.y - GameUtil::height() / 2};
}

void PlayCoinMoveAnim::Awake() {
  ThisRect = transform();
  NumText = GameObjectSp::Find<engine::Text>(gameObject(), "NumText");
  Icon = GameObjectSp::Find<engine::Image>(gameObject(), "Icon");
}

// Hidden mid-flight and shown again: the flight does not resume.
void PlayCoinMoveAnim::OnEnable() {
  // IsPlayIn is still false at the first enable, before PlayAnim, so only a later one destroys the
  // object.
  if (IsPlayIn) engine::Destroy(gameObject());
}

void PlayCoinMoveAnim::PlayAnim(engine::Vec2 start, const std::string& icon, int amount,
                                bool hit) {
  Play(Mode::Counter, start, icon, amount, hit, nullptr);
}

void PlayCoinMoveAnim::PlayAnim(engine::Vec2 start, const std::string& icon, int amount, bool hit,
                                engine::GameObject* coinObj) {
  Play(Mode::Object, start, icon, amount, hit, coinObj);
}

void PlayCoinMoveAnim::PlayAnim(engine::Vec2 start, const std::string& icon, int amount, bool hit,
                                engine::GameObject* coinObj, engine::Vec2 end) {
  // Must be stored before Play, because FindTarget reads it in Point mode.
  EndPosition = end;
  Play(Mode::Point, start, icon, amount, hit, coinObj);
}

void PlayCoinMoveAnim::InitCreateNum(int amount) { CreateNum = std::min(amount, kMaxCoins); }

// Takes the nearest active sibling below the last child of the parent. With five children it tries
// index 3 down to 0; with fewer than two it leaves UpUITransform unchanged.
void PlayCoinMoveAnim::FindUpUI() {
  engine::GameObject* root = gameObject()->parent();
  if (!root || root->childCount() < 2) return;
  for (int i = int(root->childCount()) - 2; i >= 0; --i) {
    engine::GameObject* child = root->GetChild(size_t(i));
    if (child->activeSelf()) {
      UpUITransform = child->transform();
      return;
    }
  }
}

void PlayCoinMoveAnim::Play(Mode mode, engine::Vec2 start, const std::string& icon, int amount,
                            bool hit, engine::GameObject* coinObj) {
  IsHitAnim = hit;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundGoldAnim();
  // This check also keeps CreateNum at 1 or more, so the division below cannot be by zero.
  if (amount < 1) {
    Log::Error("PlayCoinMoveAnim: amount " + std::to_string(amount) +
               " is below 1; no coin flight shown");
    engine::Destroy(gameObject());
    return;
  }
  // The count starts at the current balance less the amount, so the last coin brings the text to
  // that balance. With a balance of 1050 and an amount of 50 it starts at 1000.
  InitGoldNum = GameUserService::Instance().Coin() - amount;
  InitCreateNum(amount);
  // Integer division: 50 over 20 coins gives 2 a coin, and the remainder of 10 is added by the
  // last coin in Land.
  AddGoldNum = amount / CreateNum;
  if (!FindTarget(mode, coinObj)) {
    engine::Destroy(gameObject());
    return;
  }
  StartV = start;
  MaxNum = amount;
  Begin(icon);
}

bool PlayCoinMoveAnim::TakeCounter(engine::GameObject* counter) {
  CoinObj = counter;
  GoldText = GameObjectSp::Find<engine::Text>(counter, "NumText");
  engine::GameObject* icon = GameObjectSp::FindGameObject(counter, "CoinIcon");
  if (!icon) {
    Log::Warning("PlayCoinMoveAnim: coin counter " + counter->name() +
                 " has no CoinIcon; the coins fly to the counter itself");
    icon = counter;
  }
  // EndV comes from the icon's world position at this moment; a counter that moves during the
  // flight does not pull the coins along.
  EndV = UIPos(icon->transform()->position());
  return true;
}

bool PlayCoinMoveAnim::FindTarget(Mode mode, engine::GameObject* coinObj) {
  if (mode == Mode::Counter) {
    engine::GameObject* top = UIMananger::Instance().GetUpperObj(0);
    if (!top) return false;
    std::vector<RefreshCoin*> counters = top->GetComponentsInChildren<RefreshCoin>(true);
    if (counters.empty()) return false;
    TakeCounter(counters[0]->gameObject());
    float half = GameUtil::width() / 2;
    // EndV.x is measured from the screen centre, so half the width on either side is the visible
    // range. The second call replaces CoinObj, GoldText and EndV together, which keeps the count
    // and the target on the same counter.
    if (counters.size() >= 2 && (EndV.x < -half || EndV.x > half))
      TakeCounter(counters[1]->gameObject());
    return true;
  }
  if (!coinObj) return false;
  TakeCounter(coinObj);
  // TakeCounter has just set EndV to the counter's icon; only the destination is replaced, while
  // CoinObj and GoldText stay.
  if (mode == Mode::Point) EndV = UIPos({EndPosition.x, EndPosition.y, 0});
  return true;
}

void PlayCoinMoveAnim::ShowGold(int value) {
  if (GoldText) GoldText->SetText(ToolUtil::Instance().ConversionUnit(value));
}

void PlayCoinMoveAnim::Begin(const std::string& icon) {
  ShowGold(InitGoldNum);
  ThisRect->SetLocalPosition({StartV.x, StartV.y, 0});
  IsPlayIn = true;
  PlusLabel();
  if (Icon) {
    GameObjectSp::SetSprite(Icon.Get(), icon);
    // The icon serves only as the model. It gets its sprite before the first copy is made and is
    // hidden here, so LaunchCoin has to activate each copy.
    Icon->gameObject()->SetActive(false);
  }
  engine::StartCoroutine(this, CoinRoutine());
}

// The label rises from 100 to 160 in 1 s, then fades in 0.5 s and is switched off. It runs beside
// the coins and does not decide when the flight ends.
void PlayCoinMoveAnim::PlusLabel() {
  engine::Text* label = NumText.Get();
  if (!label) return;
  label->SetText("+" + ToolUtil::Instance().ConversionUnit(MaxNum));
  engine::RectTransform* rt = label->transform();
  rt->SetLocalPosition({0, 100, 0});
  Handle<engine::Text> h(label);
  Tweens::LocalMoveY(rt, 160, 1).OnComplete([h] {
    if (!h) return;
    FadeTo(h.Get(), 0, 0.5f).OnComplete([h] {
      if (h) h->gameObject()->SetActive(false);
    });
  });
}

// Needs lo <= hi, so the RandomV components must not be negative. The generator is static, so all
// flights draw from one sequence.
float PlayCoinMoveAnim::Uniform(float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(random_);
}

engine::Routine PlayCoinMoveAnim::CoinRoutine() {
  int count = std::min(CreateNum, MaxNum);
  for (int i = 0; i < count; ++i) {
    LaunchCoin(i);
    // Twenty coins take about 0.4 to 1 s to launch while one flight lasts 0.6 s, so early coins
    // may land before the last ones start.
    co_await engine::WaitForSeconds{Uniform(0.02f, 0.05f)};
  }
}

void PlayCoinMoveAnim::LaunchCoin(int index) {
  engine::GameObject* root = gameObject()->parent();
  if (!Icon || !root) return;
  // The coin becomes a sibling of this object, so StartV and EndV hold in its local space and it
  // does not move with this object.
  engine::GameObject* coin = engine::Instantiate(Icon->gameObject(), root);
  engine::RectTransform* rt = coin->transform();
  rt->localScale = {1, 1, 1};
  coin->SetActive(true);
  auto* img = coin->GetComponent<engine::Image>();
  if (img) img->color = {1, 1, 1, 0};
  Handle<engine::GameObject> coinRef(coin);
  LoadEffect(kTrail, [coinRef](const engine::Template& tpl) {
    if (!coinRef) return;  // landed before its trail arrived
    engine::GameObject* trail = tpl.Instantiate(coinRef.Get());
    if (!trail) return;
    trail->transform()->SetLocalPosition({0, 0, 10});
    trail->transform()->localScale = {1, 1, 1};
  });
  float x = StartV.x + Uniform(-RandomV.x, RandomV.x);
  float y = StartV.y + Uniform(-RandomV.y, RandomV.y);
  rt->SetLocalPosition({x, y, 0});

  // X runs in one tween for the full 0.6 s while Y runs in two, 0.24 s down by kDip and 0.36 s to
  // the target. Both end together, since 0.4 and 0.6 add up to the whole kFlyTime.
  Tweens::LocalMoveX(rt, EndV.x, kFlyTime).SetEase(engine::Ease::InCubic);
  // The copy starts with alpha 0 and is opaque after 0.12 s.
  if (img) FadeTo(img, 1, 0.2f * kFlyTime);
  Handle<PlayCoinMoveAnim> self(this);
  Handle<engine::RectTransform> rtRef(rt);
  float endY = EndV.y;
  Tweens::LocalMoveY(rt, y - kDip, 0.4f * kFlyTime)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete([self, rtRef, coinRef, endY, index] {
        if (!rtRef) return;
        Tweens::LocalMoveY(rtRef.Get(), endY, 0.6f * kFlyTime)
            .SetEase(engine::Ease::InCubic)
            .OnComplete([self, coinRef, index] {
              if (self) {
                self->Land(index, coinRef);
              } else if (coinRef) {
                // With the flight gone nobody else would remove the coin, so it is destroyed here
                // without counting.
                engine::Destroy(coinRef.Get());
              }
            });
      });
}

void PlayCoinMoveAnim::Land(int index, Handle<engine::GameObject> coin) {
  bool last = index + 1 == CreateNum;
  // The last coin shows the exact total instead of a multiple of the step. From 1000 with an
  // amount of 50, the first coin shows 1002, the nineteenth 1038 and the twentieth 1050.
  ShowGold(last ? InitGoldNum + MaxNum : InitGoldNum + AddGoldNum * (index + 1));
  if (coin) engine::Destroy(coin.Get());
  Burst(last);
}

void PlayCoinMoveAnim::Burst(bool last) {
  if (IsHitAnim && CoinObj) AnimUtil::Instance().ItemHitAnim(CoinObj.Get());
  // The parent and the end point are captured separately, so a burst that loads late can still be
  // shown after this object is gone.
  Handle<engine::GameObject> root(gameObject()->parent());
  Handle<PlayCoinMoveAnim> self(this);
  engine::Vec2 at = EndV;
  LoadEffect(kBurst, [root, self, at, last](const engine::Template& tpl) {
    if (!root) return;
    engine::GameObject* burst = tpl.Instantiate(root.Get());
    if (!burst) return;
    burst->transform()->SetLocalPosition({at.x, at.y, 10});
    burst->transform()->localScale = {1, 1, 1};
    auto* canvas = burst->GetComponent<engine::Canvas>();
    if (!canvas) canvas = burst->AddComponent<engine::Canvas>();
    // With its own sorting the burst is ordered by the number below rather than by its place under
    // the parent.
    canvas->overrideSorting = true;
    canvas->sortingOrder = 110;
    Handle<engine::GameObject> b(burst);
    engine::Invoke(1.0, [b] {
      if (b) engine::Destroy(b.Get());
    });
    // The flight goes 0.5 s after the last burst appears while that burst stays for 1 s, which is
    // why the burst's removal relies on its own handle and not on self.
    if (last && self) {
      engine::Invoke(
          0.5,
          [self] {
            if (self) engine::Destroy(self->gameObject());
          },
          self.Get());
    }
  });
}

}  // namespace brelm
