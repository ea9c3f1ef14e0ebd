#pragma once
// The trophy cup: a ranking by cups that the back end keeps; after the end each player claims
// once the reward of the place the back end names.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/Script/Config/model/GeneralRewardCnf.h"
#include "src/app/BaseController.h"
#include "src/data/model/ActiveState.h"
#include "src/data/model/BrelmCup.h"
#include "src/data/model/ServerClaim.h"

namespace brelm {

class TrophyController : public BaseController<TrophyController> {
 public:
  static constexpr int32_t kType = 1;
  static constexpr const char* kRewardPath = "Assets/Config/JsonCnf/brelmcup/BrelmCup.json";
  static constexpr const char* kCoinReason = "奖杯结束奖励";
  // Places that show a reward box.
  static constexpr int kBoxPlaces = 10;

  // Row i pays place i + 1; none until first loaded.
  std::optional<std::vector<GeneralRewardCnf>> BoxReward;

  void Start(const std::vector<std::any>& param) override { (void)param; }
  // The cached ranking, else the back end's, else an empty list.
  void RankData(std::function<void(const std::vector<BrelmCup>&)> call);
  // Loads the reward table once, then calls back (also when it is already there; never when the
  // table cannot be read).
  void GetData(std::function<void()> call, std::function<void()> failed = {});
  // Claims the end reward: the table first, then the claim in its callback, so that a place the
  // back end marked as claimed is always paid.
  void CloseUI();
  void OnClickDetails();
  void OnClickStart();
  void OnClickClose();
  void OnClickReward() {}
  // At the end of the countdown, while the home screen is on top: an unclaimed cup reward.
  void JudgeIsPop();
  void OpenEndUI();
  bool IsShowActive() const { return false; }

  // ---- the rules, without panels or server ----
  // The cup has ended: a state whose time left is 0 or less (the cup never reads `close`).
  static bool Ended(const ActiveState* state);
  // The items of `place` (from 0), or none beyond the table.
  static const std::vector<PropsClass>* PlaceItems(const std::vector<GeneralRewardCnf>& table,
                                                   int32_t place);
  // The start panel's texts: time, description, button (a missing state reads as ended).
  struct StartTexts {
    const char* time;
    const char* describe;
    const char* button;
  };
  static StartTexts StartPanelTexts(const ActiveState* state);

  // A claim is on its way: a second one is not sent.
  bool Claiming() const { return claiming_; }
  // A claim whose answer was lost: the cup record says whether it counted and at which place;
  // `done` with false when the record could not be read (tried again later).
  void SettleLost(const ServerClaim& claim, std::function<void(bool)> done);

 private:
  friend class Singleton<TrophyController>;
  TrophyController() = default;
  void Pay(int32_t place, const std::string& window);
  void EndClaim();
  bool claiming_ = false;
};

}  // namespace brelm
