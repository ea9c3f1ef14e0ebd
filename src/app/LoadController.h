#pragma once
// The loading progress and the launch analytics. The progress grows only while loading runs:
// 1 from the privacy step, 50 and 49 from the home screen; at 100 or more the loading scene's
// watch switches to "GameMain" and loading ends for good.
#include <string>
#include <string_view>

#include "src/app/BaseController.h"

namespace brelm {

class LoadController : public BaseController<LoadController> {
 public:
  static constexpr float kFullProgress = 100;

  // True from construction until the switch to "GameMain" starts; never true again.
  bool IS_LOADING = true;

  // The loading screen has gone (at the switch, or torn down early); set once, never cleared.
  // Until then the real-clock loop starts a frame whose loading work waits at once.
  bool ScreenClosed() const { return screen_closed_; }
  void CloseScreen() { screen_closed_ = true; }

  float LoadProgress() const { return load_progress_; }
  const std::string& LoadDescription() const { return load_description_; }
  void SetLoadDescription(std::string_view text) { load_description_ = std::string(text); }

  // While loading: adds `val` and logs the warning "<des>,添加:<val>,总进度:<total>" (numbers in
  // their shortest form). Afterwards: nothing, and no log.
  void AddLoadProgress(float val, std::string_view des);

  // "user_loading" and "first_open" (remembered as "launch_user"), once per installation.
  void LoadConfigBefore();
  // "user_main", once per installation.
  void HomeLate();
  void EnterGame() {}

  // The attribution token of an event: the setting "attribution.event_tokens.<event>", else a
  // development token.
  static std::string EventToken(std::string_view event);

 private:
  friend class Singleton<LoadController>;
  LoadController() = default;
  // Sends `event` (and remembers `onceKey`) unless the statistics record remembers `onceKey`.
  void SendOnce(std::string_view onceKey, std::string_view event);

  float load_progress_ = 0;
  bool screen_closed_ = false;
  std::string load_description_ = "加载中";
};

}  // namespace brelm
