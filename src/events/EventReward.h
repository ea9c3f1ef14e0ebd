#pragma once
// How the locally kept events pay an item: coins (10000) with the event's reason, seconds of
// unlimited energy (10005), anything else into the inventory; and the label each item shows.
#include <cstdint>
#include <string>
#include <vector>

#include "src/Script/Config/model/PropsClass.h"

namespace brelm {

class EventReward {
 public:
  static constexpr int32_t kCoin = 10000;
  static constexpr int32_t kUnlimitedEnergy = 10005;

  // Grants `num` of item `id`; `reason` goes with coins.
  static void Grant(int32_t id, int32_t num, const std::string& reason);
  // Grants every item in order and lists each on the reward pop-up's pending list.
  static void GrantAll(const std::vector<PropsClass>& items, const std::string& reason);
  // "+10m" for 600 s of unlimited energy, "x150" for everything else.
  static std::string Label(int32_t id, int32_t num);
  static bool IsBooster(int32_t id) { return id >= 10001 && id <= 10004; }
  // Pushes the profile and the inventory that a grant changed.
  static void PushProfileAndBag();
};

}  // namespace brelm
