#pragma once
// The team page's shared state and the team actions: which view of the page shows (the views
// follow UnionShowIndex), the energy-help numbers and the own-request cooldown flag, joining,
// leaving, sending a chat entry and fetching the player's team. Everything goes through the data
// services; the server decides who may join, edit, help and claim.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "src/app/BaseController.h"
#include "src/app/DateTime.h"
#include "src/app/OnChangeValue.h"
#include "src/data/model/Team.h"
#include "src/data/model/TeamChat.h"

namespace brelm {

class UnionController : public BaseController<UnionController> {
 public:
  // View indexes of the team page.
  static constexpr int kUnlock = 0, kAdd = 1, kCreate = 2, kFound = 3, kMassage = 4, kTeam = 5,
                       kRefresh = 6;
  static constexpr int kTeamPage = 3;     // the team page in the home pager
  static constexpr int kUnlockLevel = 32;  // teams open at this level

  OnChangeValue<int> UnionShowIndex;
  int UnionIndex = kRefresh;
  int EnergyNum = 5;       // helps one energy request collects
  int EnergyOverTime = 1;  // days a request can be helped, and the own-request cooldown
  OnChangeValue<DateTime> RefreshEnergy;
  bool IsRefreshEnergy = true;  // no own-request cooldown runs
  OnChangeValue<> LeaveTeamCall;

  void Start(const std::vector<std::any>& param) override { (void)param; }

  // The index the page turns to when the pager shows it; `notify` false keeps it silent.
  struct Resume {
    int index;
    bool notify;
    bool unlockNow;  // the unlock flag is to be set and saved
  };
  static Resume ResumeIndex(int current, int lv, bool unlocked);
  // The pager reached the team page: applies ResumeIndex (and the unlock flag).
  void OnPageResume();

  void SetUnionShowIndex(int index);
  void GetCurTeam(const std::function<void(const Team*)>& call);
  void JoinTeam(const Team& team);
  void SendMsg(int type, const std::string& msg, const std::function<void(const TeamChat*)>& call);
  void OtherLeaveUnion(const std::function<void()>& call);

  // Turns the home pager to the team page when it shows another.
  static void ToTeamPage();

  void ResetForTests();

 private:
  friend class Singleton<UnionController>;
  UnionController() = default;
  void Init() override;
};

}  // namespace brelm
