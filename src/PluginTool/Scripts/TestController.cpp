/*
 * Reads stored developer switches into static flags and writes them back as 1 or 0. The flags are
 * shared by the whole program, so a change counts at once for all who read them. The storing
 * methods save the flag as it stands, so a caller changes the flag first and calls them
 * afterwards.
 */
#include "src/PluginTool/Scripts/TestController.h"

#include "engine/platform/log.h"
#include "engine/storage/storage.h"
#include "src/app/GlobalUtil.h"
#include "src/app/TimeUtil.h"
#include "src/team/AccessCodes.h"
#include "src/team/NameController.h"

namespace brelm {

void TestController::ModifyOpenTest() {
  const std::string entry = AccessCode(kDevSwitchSetting);
  if (!entry.empty() && engine::Prefs::GetInt(entry, 0) == 1) {
    GlobalUtil::DEV_TEST = true;
    NameController::IsOpenTest = true;
  }
  if (engine::Prefs::GetInt(kShowFpsEntry, 0) == 1) GlobalUtil::ShowFPS = true;
  if (engine::Prefs::GetInt(kShowReporterEntry, 0) == 1) IsShowReporter = true;
}

void TestController::GetIsRoadToBadge() {
  if (engine::Prefs::GetInt(kRoadToBadgeEntry, 0) != 0) {
    IsRoadToBadge = false;
    // The parity is flipped, not set: 0 becomes 1 and a second call turns it back to 0.
    TimeUtil::NowWeekMod2 = TimeUtil::NowWeekMod2 == 0 ? 1 : 0;
  } else {
    IsRoadToBadge = true;
  }
}

namespace {

void StoreFlag(const char* key, bool on) {
  engine::Prefs::SetInt(key, on ? 1 : 0);
  engine::Prefs::Save();
}

}  // namespace

// The developer switch is stored under the key the settings name; without one it is not kept.
void TestController::ModifyDEVTEST() {
  const std::string entry = AccessCode(kDevSwitchSetting);
  if (!entry.empty()) StoreFlag(entry.c_str(), GlobalUtil::DEV_TEST);
}
void TestController::ModifyShowFPS() { StoreFlag(kShowFpsEntry, GlobalUtil::ShowFPS); }
void TestController::ModifyLoadDebugCom() { StoreFlag(kShowReporterEntry, IsShowReporter); }

void TestController::SetDebugRandomLevel(bool v) {
  // Switching one flag off switches the other on: false here leaves IsLevelDebugIcon true.
  IsOpenLevelDebug = v;
  IsLevelDebugIcon = !v;
}

void TestController::SetDebugRandomIcon(bool v) {
  IsLevelDebugIcon = v;
  IsOpenLevelDebug = !v;
}

void TestController::GetOtherData(const std::function<void(bool)>& call) {
  if (OtherUserId != "0") {
    engine::Log::Info("开始获取数据");
    // The fetch itself has no answer to give: say so rather than leave the caller waiting.
    engine::Log::Warning("no data service answers for another player's data; the fetch fails");
  }
  // The answer comes before this method returns, also for id "0", and an empty callback is
  // allowed.
  if (call) call(false);
}

}  // namespace brelm
