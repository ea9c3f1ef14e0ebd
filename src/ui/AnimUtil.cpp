/*
 * Plays short item animations and flights of coins, props and rewards. The Item methods work at
 * once on a component of the given object. The flights go through LoadFlight, which loads a
 * template, places a copy under the UI root and starts its component when the load answers. Their
 * arguments are therefore captured by value, and whatever may vanish in between is checked again
 * at that point.
 */
#include "src/ui/AnimUtil.h"

#include <memory>

#include "engine/assets/template.h"
#include "engine/platform/log.h"
#include "src/app/ObjectUtil.h"
#include "src/app/ResManager.h"
#include "src/ui/PlayCoinMoveAnim.h"
#include "src/ui/PlayGetPropsMoveAnim.h"
#include "src/ui/PlayHitAnim.h"
#include "src/ui/PlayMagnifyAnim.h"
#include "src/ui/PlayMinToMaxAnim.h"
#include "src/ui/PlayPropsMoveAnim.h"
#include "src/ui/PlayShakerAnim.h"

namespace brelm {
namespace {

using engine::Log;

// Copies the flight template under the UI root at scale 1 and hands its component on; a copy
// without the component is logged and removed.
template <class T, class Fn>
void LoadFlight(const char* address, Fn play) {
  // `address` is kept as a bare pointer until the load answers, so it must be a string that lives
  // that long, such as a constant.
  ResManager::Instance().Load<engine::Template>(
      address,
      [address, play](std::shared_ptr<const engine::Template> tpl) {
        // Looked up when the load answers, not when it is asked for, since the UI root may have
        // changed or gone by then.
        engine::GameObject* root = ObjectUtil::Instance().UICanvas.Get();
        if (!root) {
          Log::Error(std::string("AnimUtil: no UI root for ") + address + "; nothing shown");
          return;
        }
        engine::GameObject* copy = tpl->Instantiate(root);
        if (!copy) return;
        // Set after parenting, so the flight starts at scale 1 whatever scale the template stores.
        copy->transform()->localScale = {1, 1, 1};
        T* anim = copy->GetComponent<T>();
        if (!anim) {
          Log::Error(std::string("AnimUtil: ") + address + " carries no " + T::kName +
                     "; nothing shown");
          // No component will run on this copy to end it, so it would otherwise stay under the UI
          // root.
          engine::Destroy(copy);
          return;
        }
        play(anim);
      },
      ResLoadType::ADDRESS_ABLES);
}

}  // namespace

// The four Item methods share this pattern: Ensure supplies the animation component, and when it
// returns null nothing plays.
void AnimUtil::ItemHitAnim(engine::GameObject* obj) {
  if (auto* a = Ensure<PlayHitAnim>(obj)) a->PlayAnim();
}
void AnimUtil::ItemMagnifyAnim(engine::GameObject* obj) {
  if (auto* a = Ensure<PlayMagnifyAnim>(obj)) a->PlayAnim();
}
void AnimUtil::ItemScaleBtnAnim(engine::GameObject* obj) {
  if (auto* a = Ensure<PlayMinToMaxAnim>(obj)) a->PlayAnim();
}
void AnimUtil::ItemShakeAnim(engine::GameObject* obj) {
  if (auto* a = Ensure<PlayShakerAnim>(obj)) a->PlayAnim();
}

void AnimUtil::PlayCoinMoveAnim(engine::Vec2 start, const std::string& icon, int amount, bool hit,
                                engine::GameObject* coinObj, engine::Vec2 end) {
  // The count-up shares the amount out among the coins: nothing to share is nothing to show.
  if (amount < 1) {
    Log::Error("AnimUtil.PlayCoinMoveAnim: amount " + std::to_string(amount) +
               " is below 1; no coin flight shown");
    return;
  }
  // The load may finish after the coin object is destroyed, so a handle is kept in place of the
  // pointer. withObject records whether one was given at all, as an empty handle alone can't tell
  // "none" from "gone".
  engine::Handle<engine::GameObject> target(coinObj);
  bool withObject = coinObj != nullptr;
  // The brelm:: prefix is needed: inside this class the plain name finds the method
  // PlayCoinMoveAnim, not the component type.
  LoadFlight<brelm::PlayCoinMoveAnim>(
      kCoinAnim, [=](brelm::PlayCoinMoveAnim* anim) {
        if (!withObject) {
          anim->PlayAnim(start, icon, amount, hit);
          return;
        }
        if (!target) {
          Log::Warning("AnimUtil.PlayCoinMoveAnim: the coin object is gone; no coin flight shown");
          // The copy already stands under the UI root but has no target to fly to, so it is
          // removed unplayed.
          engine::Destroy(anim->gameObject());
          return;
        }
        // {0, 0} stands for "no end given" and leaves the choice to the component; a flight to
        // exactly that point can't be requested here.
        if (end == engine::Vec2{0, 0})
          anim->PlayAnim(start, icon, amount, hit, target.Get());
        else
          anim->PlayAnim(start, icon, amount, hit, target.Get(), end);
      });
}

void AnimUtil::PlayPropsMoveAnim(engine::Vec2 start, const std::string& icon, int amount) {
  // [=] copies the text behind `icon` as well, so the caller's string need not last until the load
  // answers.
  LoadFlight<brelm::PlayPropsMoveAnim>(
      kAddPropsAnim, [=](brelm::PlayPropsMoveAnim* anim) { anim->PlayAnim(start, icon, amount); });
}

// `time` and `type` pass through to the component unchecked, and so does `amount`, unlike in
// PlayCoinMoveAnim.
void AnimUtil::PlayLevelGetAnim(engine::Vec2 start, const std::string& icon, int amount,
                                float time, int type) {
  LoadFlight<PlayGetPropsMoveAnim>(kAddLevelRewardAnim, [=](PlayGetPropsMoveAnim* anim) {
    anim->PlayAnim(start, icon, amount, time, type);
  });
}

}  // namespace brelm
