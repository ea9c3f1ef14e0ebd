#pragma once
// Plant growth: while the event runs, won levels bring water that the back end counts; the plant
// grows through three pictures and three boxes open at 200, 500 and 1000 water, each claimed
// once (one by one while it runs, every open one at once after the end).
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "src/Script/Config/model/GeneralRewardCnf.h"
#include "src/app/BaseController.h"
#include "src/data/model/ActiveState.h"
#include "src/data/model/BrelmPlant.h"
#include "src/data/model/ServerClaim.h"

namespace brelm {

class BrelmPlantController : public BaseController<BrelmPlantController> {
 public:
  static constexpr int32_t kType = 5;
  static constexpr const char* kRewardPath = "Assets/Config/JsonCnf/activity/BrelmPlant.json";
  static constexpr const char* kCoinReason = "Brelm绿植";
  // The water at which boxes 0, 1 and 2 open; the first two also change the plant's picture.
  static constexpr int32_t BoxNum[3] = {200, 500, 1000};

  // Entry i holds box i's items; none until loaded.
  std::optional<std::vector<GeneralRewardCnf>> BoxReward;

  void Start(const std::vector<std::any>& param) override { (void)param; }
  void GetPlant(std::function<void(const BrelmPlant*)> call);
  // Loads the box table once, then runs `call` (never when the table cannot be read).
  void GetData(std::function<void()> call, std::function<void()> failed = {});
  // Claims one reached box.
  void OnClickBox(int index);
  // The plant panel's close: hides it while the event runs, claims every open box after.
  void OnClickReward();
  void OnClickStart();
  void OnClickDetail();
  void OnClickDetailStart();
  void OnClickDetailClose();
  // True while the plant entry is scheduled and open, the record exists, the level is 20 or
  // more and fewer than 3 boxes are claimed.
  void Check(std::function<void(bool)> call);
  // At the end of the countdown, while the home screen is on top.
  void JudgeIsPop();
  void OpenEndUI();
  void JudgeRedDot(std::function<void(bool)> call);

  // ---- the rules ----
  enum BoxState { Locked = 0, Open = 1, Claimed = 2 };
  // The plant's picture (0, 1, 2) for `water`.
  static int PictureIndex(int32_t water);
  static BoxState StateOf(const BrelmPlant* plant, int box);
  // An open entry whose end lies ahead.
  static bool Running(const ActiveState* state);
  // The entry is closed or its end has passed (a missing entry is neither).
  static bool Over(const ActiveState* state);
  static bool RedDot(const BrelmPlant* plant, const ActiveState* state, int32_t lv);

  bool Claiming() const { return claiming_; }
  // A box claim whose answer was lost: the boxes the record now lists as claimed, of those the
  // claim may have taken, are paid once. `done` with false when the record could not be read.
  void SettleLost(const ServerClaim& claim, std::function<void(bool)> done);

 private:
  friend class Singleton<BrelmPlantController>;
  BrelmPlantController() = default;
  void ClaimAll();
  // The items of `boxes` not yet paid in `window`, each box then marked paid.
  std::vector<PropsClass> TakeBoxes(const std::string& window, const std::vector<int32_t>& boxes);
  bool claiming_ = false;
};

}  // namespace brelm
