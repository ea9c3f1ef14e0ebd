#pragma once
// The stand-in SDK's full-screen ad: a placeholder creative with a countdown and a close
// button. Tapping close ends the ad (before the countdown ends, a video pays nothing).
//
// Template type "AdFullScreenPanel", fields "Title", "Hint", "Countdown" (texts), "Timer" (the
// bubble behind the countdown, hidden with it), "CloseBtn" (an object with a button), "Ring" (an
// image filled as the countdown runs).
#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace brelm {

class AdFullScreenPanel : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "AdFullScreenPanel";
  static constexpr const char* kAdLabel = "广告";
  static constexpr const char* kWatchHint = "观看完整视频即可获得奖励";
  static constexpr const char* kRewardedHint = "已获得奖励";
  static constexpr const char* kIntersHint = "稍后即可继续游戏";

  engine::Handle<engine::Text> Title;
  engine::Handle<engine::Text> Hint;
  engine::Handle<engine::Text> Countdown;
  engine::Handle<engine::GameObject> Timer;
  engine::Handle<engine::GameObject> CloseBtn;
  engine::Handle<engine::Image> Ring;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void Awake() override;

  // `left` seconds of `total` remain; `granted` once a video's reward came.
  void Show(bool rewarded, int left, int total, bool granted);
};

}  // namespace brelm
