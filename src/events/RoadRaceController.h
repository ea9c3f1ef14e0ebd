#pragma once
// The road race: the team's fuel fills a bar with three boxes, and every member claims each
// reached box once. Holds the boxes' reward table, the claims (one box, or every open box when
// the race panel closes), the end pop-up and the home red dot.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/Script/Config/model/GeneralRewardCnf.h"
#include "src/app/BaseController.h"
#include "src/data/model/RoadRace.h"
#include "src/data/model/ServerClaim.h"

namespace brelm {

class RoadRaceController : public BaseController<RoadRaceController> {
 public:
  static constexpr int32_t kType = 4;
  static constexpr const char* kBoxPath = "Assets/Config/JsonCnf/activity/RoadRace.json";
  static constexpr const char* kCoinReason = "公路赛";
  // The team's total fuel at which boxes 0, 1 and 2 open.
  static constexpr int32_t BoxNum[3] = {250, 500, 800};

  // Entry i holds box i's items; none until loaded.
  std::optional<std::vector<GeneralRewardCnf>> BoxReward;

  void Start(const std::vector<std::any>& param) override { (void)param; }
  // Loads the box table once, then runs `call` (null allowed); a table that cannot be read is
  // logged and runs `failed` instead.
  void GetData(std::function<void()> call, std::function<void()> failed = {});
  void GetRankData(std::function<void(const std::vector<RoadRace>&)> call);
  // Claims box `index` for the player; nothing while the table is not loaded or a claim is out.
  void OnClickBox(int32_t index);
  void OnClickDetails();
  // The race panel's close: claims every open box (the table first), then closes the panel.
  void OnClickReward();

  // True while the own entry exists, the level is above 33 and fewer than 3 boxes are claimed.
  void CheckReceive(std::function<void(bool)> call);
  // At the end of the countdown, while the home screen is on top.
  void JudgeIsPop();
  // With a team the start panel (it reads as ended); without one only a refresh of the strip.
  void OpenEndUI();
  void JudgeRedDot(std::function<void(bool)> call);

  // Box i's state for a team total and the own entry: 0 locked, 1 claimable, 2 claimed. A
  // missing own entry shows reached boxes as claimed.
  static int BoxState(int index, int64_t total, const RoadRace* own);
  // Some reached box is not in the claimed list.
  static bool HasOpenBox(int64_t total, const std::vector<int32_t>& claimed);
  // The items of box `index`, none for an index outside the table.
  std::vector<PropsClass> BoxItems(int32_t index) const;
  // A claim has been sent and not answered yet.
  bool Claiming() const { return claiming_; }
  // A box claim whose answer was lost: the boxes the own entry now lists as claimed, of those the
  // claim may have taken, are paid once. `done` with false when the entry could not be read.
  void SettleLost(const ServerClaim& claim, std::function<void(bool)> done);

 private:
  friend class Singleton<RoadRaceController>;
  RoadRaceController() = default;
  // The items of `boxes` not yet paid in `window`, each box then marked paid.
  std::vector<PropsClass> TakeBoxes(const std::string& window, const std::vector<int32_t>& boxes);
  bool claiming_ = false;
};

}  // namespace brelm
