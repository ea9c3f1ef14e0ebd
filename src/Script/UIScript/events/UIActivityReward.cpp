/*
 * Passes the panel's button tap on to ActivityRewardController's end reward call.
 */
#include "src/Script/UIScript/events/UIActivityReward.h"

#include "src/events/ActivityRewardController.h"

namespace brelm {

void UIActivityReward::OnClickStart() { ActivityRewardController::Instance().OnClickEndReward(); }

}  // namespace brelm
