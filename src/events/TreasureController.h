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

  void GetCnf(std::function<void()> call);
  void ShowUIActTreasure();
  // The current step of the chain is free.
  void JudgeRedDot(std::function<void(bool)> call);
 private:
  friend class Singleton<TreasureController>;
  TreasureController() = default;
};

}  // namespace brelm
