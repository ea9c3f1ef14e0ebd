/*
 * Shows tips and reward items from templates loaded on first use. A request made before its
 * template has arrived is parked in static fields, one slot for a tip and a list for rewards, and
 * the load callback shows what is parked. A loading flag keeps a second load from starting
 * meanwhile. Afterwards tips go to the live overlay and rewards are built from the cached
 * template.
 */
#include "src/app/ComUtil.h"

#include "engine/platform/log.h"
#include "src/app/ResManager.h"
#include "src/ui/RewardItemAnim.h"
#include "src/ui/UITips.h"

namespace brelm {

void ComUtil::Tips(const std::string& msg, float time) {
  if (UITips* tips = UITipsRef.Get()) {
    tips->Tips(msg, time);
    return;
  }
  // The slot is overwritten even while a load runs, and the callback reads it only at the end: ask
  // for A, then B, and only B is shown.
  pending_msg_ = msg;
  pending_time_ = time;
  if (loading_) return;
  loading_ = true;
  ResManager::Instance().Load<engine::Template>(
      kTipsTemplate,
      [](std::shared_ptr<const engine::Template> tpl) {
        // Cleared before the checks below, so a missing canvas or component does not keep the next
        // tip from loading again.
        loading_ = false;
        engine::GameObject* canvas = engine::FindObject("UICanvas");
        if (!canvas) {
          engine::Log::Error("ComUtil.Tips: no object named UICanvas; tip not shown: " +
                             pending_msg_);
          return;
        }
        engine::GameObject* obj = tpl->Instantiate(canvas);
        engine::RectTransform* rt = obj->transform();
        rt->sizeDelta = {0, 0};
        rt->anchoredPosition = {0, 0};
        rt->localScale = {1, 1, 1};
        UITips* tips = obj->GetComponent<UITips>();
        if (!tips) {
          engine::Log::Error(std::string("ComUtil.Tips: ") + kTipsTemplate +
                             " has no UITips component; tip not shown: " + pending_msg_);
          engine::DestroyImmediate(obj);
          return;
        }
        UITipsRef = tips;
        tips->Tips(pending_msg_, pending_time_);
      },
      ResLoadType::ADDRESS_ABLES,
      // The next tip tries again.
      [](const std::string&, const std::string&) { loading_ = false; });
}

void ComUtil::Reset() {
  UITipsRef = {};
  loading_ = false;
  pending_msg_.clear();
  pending_time_ = 0;
  reward_item_.reset();
  reward_loading_ = false;
  pending_rewards_.clear();
}

void ComUtil::ShowRewardItem(engine::GameObject* obj, const PendingReward& r) {
  RewardItemAnim* anim = obj->GetComponent<RewardItemAnim>();
  if (!anim) {
    engine::Log::Error("ComUtil.AddRewardItem: the item has no RewardItemAnim; not shown: " +
                       r.text);
    engine::DestroyImmediate(obj);
    return;
  }
  // The item may be a copy of a template that is kept inactive, so it is switched on before its
  // animation is set up.
  obj->SetActive(true);
  anim->SetInfo({r.x, r.y}, r.scale, r.parent.Get(), r.icon, r.text);
}

void ComUtil::AddRewardItem(const engine::GameObject* item, float x, float y, float scale,
                            engine::RectTransform* parent, const std::string& icon,
                            const std::string& text) {
  if (!item) {
    engine::Log::Error("ComUtil.AddRewardItem: no item template; not shown: " + text);
    return;
  }
  engine::GameObject* obj = engine::Instantiate(item, parent ? parent->gameObject() : nullptr);
  ShowRewardItem(obj, {x, y, scale, engine::Handle<engine::RectTransform>(parent),
                       parent != nullptr, icon, text});
}

void ComUtil::AddRewardItem(float x, float y, float scale, engine::RectTransform* parent,
                            const std::string& icon, const std::string& text) {
  // hasParent records whether a parent was given, since an empty handle alone cannot tell "none
  // asked for" from "destroyed since".
  PendingReward r{x, y, scale, engine::Handle<engine::RectTransform>(parent), parent != nullptr,
                  icon, text};
  if (reward_item_) {
    ShowRewardItem(reward_item_->Instantiate(parent ? parent->gameObject() : nullptr), r);
    return;
  }
  // Queued before the flag is checked, so one load serves every reward asked for while it runs:
  // three calls make one load and three entries.
  pending_rewards_.push_back(std::move(r));
  if (reward_loading_) return;
  reward_loading_ = true;
  ResManager::Instance().Load<engine::Template>(
      kRewardItemTemplate,
      [](std::shared_ptr<const engine::Template> tpl) {
        reward_loading_ = false;
        // The template is cached before the waiting rewards are drawn, so one added from here on
        // is shown directly and not queued.
        reward_item_ = std::move(tpl);
        std::vector<PendingReward> waiting = std::move(pending_rewards_);
        pending_rewards_.clear();
        for (const PendingReward& w : waiting) {
          // A parent that went away while the item loaded takes its reward with it.
          if (w.hasParent && !w.parent) continue;
          engine::RectTransform* p = w.parent.Get();
          ShowRewardItem(reward_item_->Instantiate(p ? p->gameObject() : nullptr), w);
        }
      },
      ResLoadType::ADDRESS_ABLES,
      // The next reward tries again.
      [](const std::string&, const std::string&) {
        reward_loading_ = false;
        // Rewards waiting on a failed load are dropped, so they do not turn up late beside the
        // reward that loads the item successfully.
        pending_rewards_.clear();
      });
}

}  // namespace brelm
