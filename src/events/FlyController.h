#pragma once
// The flying race: the player's plane races four others, each climbing a step a won level (the
// back end counts); the first at the win level wins. The client shows the planes, pays its own
// plane's win and offers the next race while the event lasts.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "src/Script/Config/model/GeneralRewardCnf.h"
#include "src/app/BaseController.h"
#include "src/data/model/ActiveState.h"
#include "src/data/model/Flying.h"
#include "src/data/model/ServerClaim.h"

namespace brelm {

class FlyController : public BaseController<FlyController> {
 public:
  static constexpr int32_t kType = 2;
  static constexpr const char* kRewardPath = "Assets/Config/JsonCnf/activity/ActFly.json";
  static constexpr const char* kCoinReason = "飞行胜利奖励";
  // Steps that win a race.
  int32_t WinLv = 15;
  // The win reward: the table's first row; none until first loaded.
  std::optional<GeneralRewardCnf> generalRewardCnf;

  // Opens the race panel.
  void Start(const std::vector<std::any>& param) override;
  void GetFlys(std::function<void(const std::vector<Flying>&)> call);
  // Loads the win reward once, then calls back (never when the table cannot be read).
  void GetCnfData(std::function<void()> call, std::function<void()> failed = {});
  // Ends a won race: pays the player's own win, else closes or offers the next race.
  void FinishReward(const Flying& winner);
  // Claims the end of `race` (the race the panel shows) and, when the back end allows it, ends
  // it through FinishReward; a claim whose answer is lost is settled later.
  void ClaimEnd(const std::vector<Flying>& race);
  // A race claim whose answer was lost: a new race, or a second claim of the same one, says it
  // is claimed now; the player's win is then paid once. `done` with false when the service
  // could not be asked (tried again later).
  void SettleLost(const ServerClaim& claim, std::function<void(bool)> done);
  void OnClickDetails();
  void OnClickFlyClose();
  void OnClickStart();
  // A failed or abandoned level does not move the race.
  void AddFailNum() {}
  // At the end of the countdown, while the home screen is on top: the race ends with something
  // to show.
  void JudgeIsPop();
  void OpenEndUI();

  // ---- the rules ----
  // A state of type 2, open, with time left.
  static bool Running(const ActiveState* state);
  // The race panel claims on opening: the own plane's race is over, or the event is.
  static bool ShouldClaim(const std::vector<Flying>& race, const ActiveState* state);
  // The first racer at `winLv` steps or more, in the back end's order; none when nobody is.
  static const Flying* Winner(const std::vector<Flying>& race, int32_t winLv);
  // The end pop-up has something to show: five planes and one that moved.
  static bool EndWorthShowing(const std::vector<Flying>& race);

 private:
  friend class Singleton<FlyController>;
  FlyController() = default;
  // Pays the win row once per race; false when there is nothing to pay.
  bool PayWin(int64_t race, bool settled);
};

}  // namespace brelm
