#pragma once
// The floating tip, the game's one way of telling the player about a refused action or a
// failure. Callers pass the Chinese source text; the overlay shows it in the player's language.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "src/app/Singleton.h"

namespace brelm {

class UITips;

class ComUtil : public Singleton<ComUtil> {
 public:
  static constexpr const char* kTipsTemplate = "Assets/UIPrefab/UITips";

  // The overlay, none until the first tip has loaded it.
  inline static engine::Handle<UITips> UITipsRef;

  // Shows `msg` for `time` seconds (usually 0.8; 1 for energy messages). The first call loads
  // the overlay; a tip asked for while it loads waits for it (the latest one wins).
  static void Tips(const std::string& msg, float time);

  // Tests: forget the overlay.
  static void Reset();

  // A reward shown in place: icon and count under `parent` at (x, y) and `scale`, rising and
  // fading out (RewardItemAnim). The shared item is loaded on the first call; calls made while it
  // loads are shown when it arrives.
  static constexpr const char* kRewardItemTemplate = "Assets/UIPrefab/anim/RewardItemAnim";
  static void AddRewardItem(float x, float y, float scale, engine::RectTransform* parent,
                            const std::string& icon, const std::string& text);
  // The same from a screen's own item template (copied, the template stays as it is).
  static void AddRewardItem(const engine::GameObject* item, float x, float y, float scale,
                            engine::RectTransform* parent, const std::string& icon,
                            const std::string& text);

 private:
  inline static bool loading_ = false;
  inline static std::string pending_msg_;
  inline static float pending_time_ = 0;

  struct PendingReward {
    float x, y, scale;
    engine::Handle<engine::RectTransform> parent;
    bool hasParent;
    std::string icon, text;
  };
  static void ShowRewardItem(engine::GameObject* obj, const PendingReward& r);
  inline static std::shared_ptr<const engine::Template> reward_item_;
  inline static bool reward_loading_ = false;
  inline static std::vector<PendingReward> pending_rewards_;
};

}  // namespace brelm
