#pragma once
// A balloon event that has no rules yet: its list is never filled, so its data query never
// calls back.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "src/app/BaseController.h"

namespace brelm {

class BalloonController : public BaseController<BalloonController> {
 public:
  int32_t PersistTime = 172800;  // seconds
  std::optional<std::vector<int32_t>> BalloonData;

  void Start(const std::vector<std::any>& param) override { (void)param; }
  void GetData(const std::function<void()>& callback) {
    if (BalloonData && callback) callback();
  }

 private:
  friend class Singleton<BalloonController>;
  BalloonController() = default;
};

}  // namespace brelm
