/*
 * Formats the member count, steps the level limit within its bounds, and passes a leader's edits
 * to TeamService.
 */
#include "src/team/UnionEditController.h"

#include <algorithm>

#include "src/data/service/TeamService.h"

namespace brelm {

// 12 members give "12/50"; 53 give "53/53", so the first number never exceeds the second.
std::string UnionEditController::GetMemberStr(int member) {
  return std::to_string(member) + "/" + std::to_string(std::max(member, MaxMember));
}

// With the default maximum, 59 up gives 60 and 60 stays; 1 down stays 1.
int UnionEditController::StepGrade(int grade, bool up, int maxGrade) {
  if (up) return grade == maxGrade ? grade : std::min(grade + 1, maxGrade);
  return grade == kMinGrade ? grade : std::max(grade - 1, kMinGrade);
}

void UnionEditController::UpdTeam(const Team& team, const std::function<void(bool)>& call) {
  TeamService::Instance().UpdTeam(team, call);
}

}  // namespace brelm
