#pragma once
// The gatekeeper of the home screen's event buttons: one question per event each time the event
// strip refreshes. Unlocks an event the first time the player qualifies and opens its
// introduction once in the player's life, at most one introduction per refresh pass.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "src/app/BaseController.h"

namespace brelm {

class HomeActController : public BaseController<HomeActController> {
 public:
  using CheckCall = std::function<void(bool)>;
  // One scheduled event: its type, unlock level and the two stored flags.
  struct ScheduledEvent;

  // The strip's refresh; subscribers run in the order they were added.
  std::vector<std::function<void()>> HomeRefreshBtn;
  // An introduction opened since the last RefreshHomeBtn.
  bool IsGuide = false;

  void AddRefreshHomeBtn(std::function<void()> call);
  // Allows one introduction again, then re-runs the strip.
  void RefreshHomeBtn();

  // Level-gated buttons: decided at once, shown or hidden here (a null button is only judged).
  void JudgeCollect(engine::GameObject* btn);
  void JudgePassport(engine::GameObject* btn);
  void JudgeTreasure(engine::GameObject* btn);
  void JudgeSaveKing(engine::GameObject* btn);

  // Scheduled buttons: checkCall runs exactly once with the button's visibility.
  void JudgeBadge(CheckCall checkCall);
  void JudgeRoadRace(CheckCall checkCall);
  void JudgeTrophy(CheckCall checkCall);
  void JudgeFly(CheckCall checkCall);
  void JudgePlant(CheckCall checkCall);

  // The end judges open their card only over the home screen; each asks again when its record
  // arrives, since another card (or any screen) may have opened while it waited.
  static bool HomeOnTop();

  // Opens a panel by its class name; tests swap it to watch which introduction opened.
  std::function<void(const std::string& panel, std::vector<std::any> param,
                     std::function<void()> shown)>
      OpenPanel;

 private:
  friend class Singleton<HomeActController>;
  HomeActController();

  void JudgeScheduled(const ScheduledEvent& ev, bool state, CheckCall checkCall);
  void OpenIntro(const ScheduledEvent& ev);
};

}  // namespace brelm
