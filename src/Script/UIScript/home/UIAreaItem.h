#pragma once
// One row of the area list: the area's map, name and number, and one of three looks: finished
// (with a view button), in progress (with its bar) or locked (grey).
//
// Template type "UIAreaItem" on the row's root; its first child holds "AreaName", "AreaName2",
// "AreaNum", "Pro" (with "ProImg", "ProText"), "FinishCom", "ViewBtn" and "LockImg".
#include <optional>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/Script/Config/model/AreaNameCnf.h"

namespace brelm {

class UIAreaItem : public engine::Component {
 public:
  static constexpr const char* kName = "UIAreaItem";
  static constexpr float kBarWidth = 606;
  enum class Look { Finished, Progress, Locked };

  int NowIndex = 1;
  std::optional<AreaNameCnf> areaNameCnf;

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<UIAreaItem>(); }

  void InitItem(int area);
  void RefreshItem() { InitItem(NowIndex); }
  void OnClickItem();

  // Which look area `n` takes with the player in area `current`.
  static Look LookOf(int n, int current, bool currentComplete);
  // The progress bar's width: bought / items of the full width; below 1 it is -1 (not drawn).
  static float BarWidth(int bought, int items);

 private:
  void Apply(Look look);
};

}  // namespace brelm
