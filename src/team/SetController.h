#pragma once
// The settings panel's rules: the privacy step of loading, the sign-in hooks, and the tap code
// on the four switches that can unlock the hidden test mode.
#include <array>
#include <functional>

#include "engine/core/core.h"
#include "src/app/BaseController.h"

namespace brelm {

class SetController : public BaseController<SetController> {
 public:
  // The tap code's settings: the switch pattern that arms it (four bools: music, sound, hint,
  // notice) and the taps each switch must get (four ints). Empty turns the code off.
  static constexpr const char* kStartSetting = "dev.tap_code_start";
  static constexpr const char* kTapsSetting = "dev.tap_code_taps";
  static constexpr int kSwitches = 4;

  std::array<bool, kSwitches> InitBtnState{};
  std::array<int, kSwitches> TestBtnNum{};
  std::array<int, kSwitches> CountBtnNum{};
  bool IsTestCount = false;
  // Runs after the privacy consent when set.
  std::function<void()> PrivacyCall;

  // Runs `call` at once when given; the object is not used.
  void OpenPrivacy(engine::GameObject* obj, const std::function<void()>& call);

  // Arms the tap code when the stored switches match the start pattern (each opening of the
  // settings panel); a build without a code never arms.
  void InitOpenTest();
  void AddCountBtnNum(int index);
  // At closing: sets the test mode when every switch got its taps.
  void JudgeOpenTest();

  // After a Facebook sign-in and sign-out: the account needs nothing more, so the panel's
  // completion runs at once.
  void JudgeLogged(const std::function<void()>& call);
  void LoggedOut1(const std::function<void()>& call);

 private:
  friend class Singleton<SetController>;
  SetController() = default;
  // The code from the settings; false when it is off or malformed.
  bool ReadCode();
};

}  // namespace brelm
