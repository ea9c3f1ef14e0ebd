#pragma once
// The king event's constants and reward table. A win goes through GetRewardData, which grants
// nothing yet: no entry of the table is tied to a king win.
#include <any>
#include <functional>
#include <optional>
#include <vector>

#include "src/Script/Config/model/GeneralRewardCnf.h"
#include "src/app/BaseController.h"

namespace brelm {

class SaveKingController : public BaseController<SaveKingController> {
 public:
  static constexpr const char* kRewardPath = "Assets/Config/JsonCnf/activity/SaveKing.json";
  static constexpr int MaxPlayNum = 3;  // tries a day

  std::optional<std::vector<GeneralRewardCnf>> RewardData;  // none until GetData has read it

  // Reads the reward table once, then calls back; a table that fails to load never calls back.
  void GetData(std::function<void()> callback);
  // The reward step after a king win: runs the callback.
  void GetRewardData(std::function<void()> callback);
  void Start(const std::vector<std::any>& param) override { (void)param; }

 private:
  friend class Singleton<SaveKingController>;
  SaveKingController() = default;
};

}  // namespace brelm
