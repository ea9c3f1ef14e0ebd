#include "src/app/ComUtil.h"

#include "engine/platform/log.h"
#include "src/app/ResManager.h"
#include "src/ui/UITips.h"

namespace brelm {

void ComUtil::Tips(const std::string& msg, float time) {
  if (UITips* tips = UITipsRef.Get()) {
    tips->Tips(msg, time);
    return;
  }
  pending_msg_ = msg;
  pending_time_ = time;
  if (loading_) return;
  loading_ = true;
  ResManager::Instance().Load<engine::Template>(
      kTipsTemplate,
      [](std::shared_ptr<const engine::Template> tpl) {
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
}

}  // namespace brelm
