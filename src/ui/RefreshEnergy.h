#pragma once
// The energy counter: polls the energy timer's texts every half second while shown, switches
// to the unlimited icon and its badge while unlimited energy runs. It lags the timer by at most
// half a second; the change event does not refresh it.
#include <cstdint>
#include <string>

#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace brelm {

class RefreshEnergy : public engine::Component {
 public:
  static constexpr const char* kName = "RefreshEnergy";
  static constexpr double kPollSeconds = 0.5;

  engine::Handle<engine::Text> NumText;
  engine::Handle<engine::Text> EnergyTime;
  engine::Handle<engine::Image> EnergyIcon;
  engine::Handle<engine::GameObject> NumDownObj;
  engine::Handle<engine::Text> NumDownText;
  std::string IconPath;

  std::string TypeName() const override { return kName; }
  void Refresh(int count);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Routine Poll();
  void PollOnce();
  uint64_t token_ = 0;
};

}  // namespace brelm
