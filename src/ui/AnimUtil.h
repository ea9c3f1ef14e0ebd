#pragma once
// The one door for the feedback motions and the reward flights. The item motions add their
// component to an object on the first play and reuse it afterwards; the flights copy a template
// under the UI root and let the copy's component run it.
#include <string>

#include "engine/core/core.h"
#include "src/app/Singleton.h"

namespace brelm {

class AnimUtil : public Singleton<AnimUtil> {
 public:
  static constexpr const char* kCoinAnim = "Assets/UIPrefab/anim/CoinAnim";
  static constexpr const char* kAddPropsAnim = "Assets/UIPrefab/anim/AddPropsAnim";
  static constexpr const char* kAddLevelRewardAnim = "Assets/UIPrefab/anim/AddLevelRewardAnim";

  // A missing object does nothing.
  void ItemHitAnim(engine::GameObject* obj);
  void ItemMagnifyAnim(engine::GameObject* obj);
  void ItemScaleBtnAnim(engine::GameObject* obj);
  void ItemShakeAnim(engine::GameObject* obj);

  // Coins burst at `start` and fly to a coin counter: the top panel's (no coin object), the
  // coin object's "CoinIcon" (end (0, 0)) or `end` as a world point. The coins were granted
  // before; the counter winds back by `amount` and counts up again. An amount below 1 is logged
  // and shows nothing.
  void PlayCoinMoveAnim(engine::Vec2 start, const std::string& icon, int amount, bool hit,
                        engine::GameObject* coinObj = nullptr, engine::Vec2 end = {0, 0});
  void PlayPropsMoveAnim(engine::Vec2 start, const std::string& icon, int amount);
  // type non-zero: the collection icon instead of `icon`.
  void PlayLevelGetAnim(engine::Vec2 start, const std::string& icon, int amount, float time,
                        int type);

 private:
  template <class T>
  static T* Ensure(engine::GameObject* obj) {
    if (!obj) return nullptr;
    if (T* t = obj->GetComponent<T>()) return t;
    return obj->AddComponent<T>();
  }
};

}  // namespace brelm
