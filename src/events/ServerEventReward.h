#pragma once
// How the server-held events pay what the back end allowed: the row's items granted in order
// (coins with the event's reason, seconds of unlimited energy, the rest into the inventory) and
// listed on the reward pop-up, then the pop-up aimed at the home level button.
#include <functional>
#include <string>
#include <vector>

#include "src/Script/Config/model/PropsClass.h"

namespace brelm {

class ServerEventReward {
 public:
  // Which records a grant changed and so must be pushed.
  struct Changed {
    bool profile = false;  // coins or unlimited energy
    bool bag = false;      // inventory items
  };

  // Grants every item of `items` and, when `listed`, adds each to the pending list (which the
  // caller emptied).
  static Changed Grant(const std::vector<PropsClass>& items, const std::string& reason,
                       bool listed = true);
  static void Push(Changed changed);
  // Aims the pending rewards at the home level button, stores `after` as the pop-up's
  // continuation and opens UIReward; `hide` (a panel name, may be empty) goes once it is up.
  static void Show(std::function<void()> after, const std::string& hide);
  // Pays what a claim whose answer was lost took: granted and pushed; shown on the reward
  // pop-up only over the home screen (elsewhere the counters simply move).
  static void PaySettled(const std::vector<PropsClass>& items, const std::string& reason);
};

}  // namespace brelm
