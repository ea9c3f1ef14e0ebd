#pragma once
// The team badge event: its two reward tables, the ranking panel's tab, the start and close
// routing of its panels, the end-reward claim and the end pop-up. The back end keeps the badge
// counts and the ranks; the client only shows them and grants what the claim answers.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/Script/Config/model/GeneralRewardCnf.h"
#include "src/Script/Config/model/PropsClass.h"
#include "src/app/BaseController.h"
#include "src/data/model/Badge.h"
#include "src/data/model/ServerClaim.h"
#include "src/data/model/Team.h"

namespace brelm {

class BadgeController : public BaseController<BadgeController> {
 public:
  static constexpr int32_t kType = 3;
  static constexpr const char* kRankPath = "Assets/Config/JsonCnf/badgerank/BadgeRank1.json";
  static constexpr const char* kBoxPath = "Assets/Config/JsonCnf/badgerank/BadgeRank2.json";
  static constexpr const char* kCoinReason = "奖杯结束奖励";

  // Entry i rewards a team ranked i (only its first item is paid); none until loaded.
  std::optional<std::vector<GeneralRewardCnf>> RankReward;
  // Entry i is the box of a member ranked i among the mates; the last serves every rank beyond.
  std::optional<std::vector<GeneralRewardCnf>> BoxReward;
  // The ranking panel's tab: 0 the player's team, 1 all teams; kept for the run.
  int IsShowIndex = 0;

  void Start(const std::vector<std::any>& param) override { (void)param; }
  // Loads both tables once, then runs `call` (null allowed). A table that cannot be read is
  // logged and runs `failed` instead, so nothing that needs the tables goes ahead.
  void GetData(std::function<void()> call, std::function<void()> failed = {});
  void GetMemberData(std::function<void(const std::vector<Badge>&)> call);
  void GetTeamData(std::function<void(const std::vector<Team>&)> call);

  void OnClickDetails();
  void OnClickDetailClose();
  // While the end lies ahead a level starts; after it (or without a schedule entry) the
  // ranking panel opens.
  void OnClickStart();
  // After the end the close claims the end reward; before it the panel only hides.
  void OnClickEndClose();
  // Claims the end reward once: the tables first, then "BadgeService.Receive".
  void CloseUI(bool IsMemberReward);
  void GetEndReward() { CloseUI(false); }
  // At the end of the countdown, while the home screen is on top: an unclaimed badge reward.
  void JudgeIsPop();
  void OpenEndUI();

  // What a claim's answer pays: every item of the member's box, then the first item of the
  // team's row; a rank that is absent (or a team rank beyond its table) pays nothing.
  static std::vector<PropsClass> EndRewardItems(const std::map<std::string, int32_t>& ranks,
                                                const std::vector<GeneralRewardCnf>& boxes,
                                                const std::vector<GeneralRewardCnf>& teamRows);
  // The box shown and paid for a member rank: the rank itself, or the last box beyond the table.
  static size_t BoxIndex(size_t rank, size_t boxes) { return rank < boxes ? rank : boxes - 1; }
  // A claim has been sent and not answered yet.
  bool Claiming() const { return claiming_; }
  // An end claim whose answer was lost: when the own entry reads claimed, the claim is sent again
  // and its refusal names the ranks that were taken; those are paid once. `done` with false when
  // the service could not be asked (tried again later).
  void SettleLost(const ServerClaim& claim, std::function<void(bool)> done);

 private:
  friend class Singleton<BadgeController>;
  BadgeController() = default;
  void GrantEndReward(const std::map<std::string, int32_t>& ranks, const std::string& window);
  bool claiming_ = false;
};

}  // namespace brelm
