#include "src/PluginTool/Scripts/TestController.h"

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
    TimeUtil::NowWeekMod2 = TimeUtil::NowWeekMod2 == 0 ? 1 : 0;
  } else {
    IsRoadToBadge = true;
  }
}

}  // namespace brelm
