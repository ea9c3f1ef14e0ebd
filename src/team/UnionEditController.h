#pragma once
// A team's member limit, the member count text and the leader's edits.
#include <functional>
#include <string>

#include "src/app/BaseController.h"
#include "src/data/model/Team.h"

namespace brelm {

class UnionEditController : public BaseController<UnionEditController> {
 public:
  static constexpr int MaxMember = 50;
  static constexpr int kMinGrade = 1;
  static constexpr int kMaxGrade = 60;

  // "n/50", or "n/n" past the limit.
  static std::string GetMemberStr(int member);
  static bool GetMemberFull(int member) { return member >= MaxMember; }
  // The level limit one step down (`up` false) or up, held within 1 .. `maxGrade`.
  static int StepGrade(int grade, bool up, int maxGrade = kMaxGrade);

  // Sends the five editable fields; the service copies them into the held team on success.
  void UpdTeam(const Team& team, const std::function<void(bool)>& call);

 private:
  friend class Singleton<UnionEditController>;
  UnionEditController() = default;
};

}  // namespace brelm
