#pragma once
// The home screen's controller: routes the home page's taps to the features they open, runs the
// daily bookkeeping on every entry of the main screen (day rollover at UTC+8 midnight, entry
// count, retention analytics), keeps the home page's counter objects that rewards fly to, and
// holds the callbacks through which other features refresh the home page.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/core.h"
#include "src/app/BaseController.h"
#include "src/app/OnChangeValue.h"

namespace brelm {

class HomeController : public BaseController<HomeController> {
 public:
  // Tutorial steps this controller knows by number.
  static constexpr int kGuideLockArea = 120;
  // Day numbers that get their own "user_open_day_<n>" event.
  static constexpr int kOpenDayMilestones[] = {1, 2, 3, 4, 5, 6, 7, 15, 30, 45, 60};

  bool MainPrefabFinish = false;
  std::function<void(bool IsReset)> RefreshAreaBtn;
  engine::Handle<engine::GameObject> AreaBtn;
  engine::Handle<engine::GameObject> LevelBtn;
  engine::Handle<engine::GameObject> StarBtn;
  engine::Handle<engine::GameObject> GoldBtn;
  engine::Handle<engine::GameObject> HomeEnergyIcon;
  // Every subscriber runs on each execution; nothing ever removes one.
  OnChangeValue<> HomeGuideCall;
  // The last callback set replaces the previous one.
  std::function<void()> HomeRedDotCall;

  // Builds and shows the houses of an estate area and reports when they stand. Installed by
  // the estate's house display; until one is, ShowAreaAll reports at once (one log line).
  std::function<void(int index, std::function<void()> done)> ShowArea;

  // ---- the home page's buttons ----
  void OnClickLevel();
  void OnClickEnergy();
  void OnClickShop();
  void OnClickSet();
  void OnClickPassport();
  void OnClickTrophy();
  void OnClickTeam();
  void OnClickFly();
  void OnClickTreasure();
  void OnClickCollect();

  void ShowAreaAll(int index, std::function<void()> Call);
  // Continues the home tutorial when the step waiting is the area-unlock one.
  void JudgeLockArea();
  void SetHomeGuideCall(std::function<void()> call);
  void ExecuteGuideCall();

  // The daily bookkeeping of one entry of the main screen.
  void JudgeToDay();
  // The retention analytics; the end of JudgeToDay.
  void AddUpTrack();

  // Opens the panel of that class when the panel registry lists it; otherwise one log line.
  // Answers whether it asked the panel manager to open it.
  static bool ShowListed(const std::string& name);
  // The attribution token the build gives an event ("" when the build has none).
  static std::string AttributionToken(std::string_view event);

 protected:
  void Init() override;

 private:
  friend class Singleton<HomeController>;
  HomeController() = default;
  // Walks `names` (with their thresholds, highest first) from the highest one `value` reaches;
  // the first not yet recorded goes to the attribution hook and is recorded.
  static void MilestoneWalk(int64_t value, const int (&thresholds)[3], const char* const (&names)[3]);
  bool warned_area_ = false;
};

}  // namespace brelm
