#pragma once
// The developer switches: the stored switches of the test panel read back during loading, the
// week-parity switch the game clock reads, the level-debug flags and the other-player fetch.
#include <functional>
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
  // The other-player data fetch of the test panel.
  static inline std::string OtherUserId = "0";
  static inline std::string OtherUserKey = "GameUser";

  // Applies the stored switches (a missing key reads 0); it only ever switches things on.
  static void ModifyOpenTest();
  // Non-zero "TestController_IsRoadToBadge": IsRoadToBadge false and the week parity inverted;
  // otherwise IsRoadToBadge true.
  static void GetIsRoadToBadge();
  // Store GlobalUtil::DEV_TEST, GlobalUtil::ShowFPS or IsShowReporter as 1/0 and save.
  static void ModifyDEVTEST();
  static void ModifyShowFPS();
  static void ModifyLoadDebugCom();
  // The two level-debug flags always take opposite values.
  static void SetDebugRandomLevel(bool v);
  static void SetDebugRandomIcon(bool v);
  // No other player's data can be fetched here: an id other than "0" logs the start and never
  // answers, so it answers false at once with a line that says so.
  static void GetOtherData(const std::function<void(bool)>& call);

 private:
  friend class Singleton<TestController>;
  TestController() = default;
};

}  // namespace brelm
