#pragma once
// The flying race's start and end card: while the race event runs its button starts a level;
// after the end it opens the race, which claims. Its close shows only while the event runs.
#include <cstdint>
#include <string>

#include "src/Script/UIScript/events/UIEventIntro.h"

namespace brelm {

class UIActFlyStart : public UIEventIntro {
 public:
  static constexpr const char* kName = "UIActFlyStart";
  // After the end the home buttons are re-judged when the end is first seen, then at most this
  // often (each judge may ask the back end for the race).
  static constexpr int64_t kHomeRefreshSeconds = 10;
  std::string TypeName() const override { return kName; }

  void OnEnter(const Params& param) override;
  void OnClickStart() override;
  void RefreshTime() override;

 protected:
  int32_t EventType() const override { return 2; }
  std::string Describe() const override { return "通关关卡让飞机起飞来赢取惊人奖励！"; }

 private:
  // Seconds of the back end's clock when the home buttons were last re-judged; 0: not yet.
  int64_t refreshed_at_ = 0;
};

}  // namespace brelm
