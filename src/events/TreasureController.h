#pragma once
// The treasure chain as far as the home screen reaches into it.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "src/app/BaseController.h"
#include "src/Script/Config/model/TreasureCnf.h"

namespace brelm {

class TreasureController : public BaseController<TreasureController> {
 public:
  // The length of one treasure period (7 days).
  int CountDown = 604800;
  // Null until the table arrived.
  std::optional<std::vector<TreasureCnf>> treasureCnfs;

  static constexpr const char* kCnfPath = "Assets/Config/JsonCnf/activity/Treasure.json";
  // Steps shown at once: the current one and the two after it.
  static constexpr int kShownSteps = 3;

  // How a taken step paid: one item floated up from its card, or several through the pop-up.
  enum class Paid { Nothing, Float, Popup };

  // `onFailed` runs instead when the table is missing or broken.
  void GetCnf(std::function<void()> call, std::function<void()> onFailed = {});
  // The table rows of the steps shown for `getIndex` (each row index modulo the row count).
  static std::vector<int> ShownRows(int32_t getIndex, size_t rows);
  // The period's seconds left at `now` (64-bit).
  int64_t PeriodLeft(int64_t now) const;
  // One tick of a countdown: starts a period when none runs (saved and pushed); a period that
  // ran out starts again at `now` from the first step. Answers the seconds left, 0 or below
  // when it just restarted.
  int64_t TickPeriod(int64_t now, bool pushStart);
  // Takes step `step` when it is the current one: the next becomes current (saved) and its items
  // are paid: one non-booster item at once (coins, unlimited energy or inventory), anything else
  // onto the pending reward list too. Pushes the profile, the inventory and the record.
  Paid Take(int32_t step);
  // The items of a table row (empty for a broken row).
  const std::vector<PropsClass>& Items(size_t row) const;
  void ShowUIActTreasure();
  // The current step of the chain is free.
  void JudgeRedDot(std::function<void(bool)> call);
 private:
  friend class Singleton<TreasureController>;
  TreasureController() = default;
};

}  // namespace brelm
