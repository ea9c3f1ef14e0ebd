#pragma once
// The developer switches as far as start-up needs them: the stored switches of the test panel
// read back during loading, and the week-parity switch the game clock reads. The test panel
// itself comes with the developer tools.
#include <string>

#include "src/app/BaseController.h"

namespace brelm {

class TestController : public BaseController<TestController> {
 public:
  // The stored entry that turns developer mode on is named by this setting; empty (the
  // default) and release builds never read one.
  static constexpr const char* kDevSwitchSetting = "dev.stored_switch";
  static constexpr const char* kShowFpsEntry = "Test_GlobalUtil_ShowFPS";
  static constexpr const char* kShowReporterEntry = "Test_TestController_IsShowReporter";
  static constexpr const char* kRoadToBadgeEntry = "TestController_IsRoadToBadge";

  // The developer log viewer's flag.
  static inline bool IsShowReporter = false;
  static inline bool IsRoadToBadge = true;
  // The level screen's debug lines.
  static inline bool IsOpenLevelDebug = false;
  static inline bool IsLevelDebugIcon = false;
  static inline std::string TestDebugText;
  static inline std::string TestDebugText1;
  static inline std::string TestDebugText2;

  // Applies the stored switches (a missing key reads 0); it only ever switches things on.
  static void ModifyOpenTest();
  // Non-zero "TestController_IsRoadToBadge": IsRoadToBadge false and the week parity inverted;
  // otherwise IsRoadToBadge true.
  static void GetIsRoadToBadge();

 private:
  friend class Singleton<TestController>;
  TestController() = default;
};

}  // namespace brelm
