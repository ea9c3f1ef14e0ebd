#pragma once
// The star and coin flight over the home screen after a won level: the coins won fly into the
// coin counter, a big star pops up in the lower half, spins and shrinks on its way into the star
// counter, and a burst plays there. UIFinishAnim starts it and closes when it has landed.
#include <any>
#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "src/app/BaseController.h"

namespace brelm {

class FinishAnimController : public BaseController<FinishAnimController> {
 public:
  static constexpr const char* kStartFx = "Assets/OtherPrefab/FinishStar/FinishStarStart";
  static constexpr const char* kMoveFx = "Assets/OtherPrefab/FinishStar/FinishStarMove";
  static constexpr const char* kEndFx = "Assets/OtherPrefab/FinishStar/FinishStarEnd";
  static constexpr const char* kPanel = "UIFinishAnim";
  static constexpr int kCoinItem = 10000;
  // Seconds of each stage.
  static constexpr float kGoldWait = 0.8f;
  static constexpr float kPopTime = 0.5f;
  static constexpr float kFlightTime = 0.9f;
  static constexpr float kEndWait = 0.5f;
  static constexpr float kBurstLife = 2.0f;

  // Where the star lands, in design units from the screen centre.
  engine::Vec2 HomeStarPos{0, 0};
  // Where the star pops up, from the screen centre.
  engine::Vec2 StartV{0, -500};
  float StartScale = 3;
  float EndScale = 1;
  // Runs once when the star has landed, then is cleared.
  std::function<void()> EndAction;
  engine::Handle<engine::GameObject> FinishStar;
  engine::Handle<engine::RectTransform> FinishStarRect;
  engine::Handle<engine::RectTransform> StarIconRect;
  // The start effect and the trail of the running flight.
  std::vector<engine::Handle<engine::GameObject>> LiziObj;
  // Coins the win paid out (ten-win bonus, video); the flight shows them and sets this to 0.
  int AddGoldNum = 0;

  void Start(const std::vector<std::any>& param) override { (void)param; }

  // The home page hands over its star counter's icon once; the landing point follows from it.
  void GetHomeStarPos(engine::GameObject* StarObj);
  void StartCreateAnim(engine::GameObject* finishStar);

  // The stages, in order.
  void PlayGoldAnim(std::function<void()> call);
  void PlayFinishEndAnim();
  void CreateMovePath();
  void CreateStartAnim();
  void CreateMoveAnim();
  void CreateMoveEnd();

  // Drops a running flight's state (tests and a fresh run); the landing point stays.
  void ResetRun();

 private:
  friend class Singleton<FinishAnimController>;
  FinishAnimController() = default;
  // Counts runs, so an effect that finishes loading after its run has moved on is dropped.
  int run_ = 0;
  bool landed_ = false;
  bool star_pos_taken_ = false;
  void EndFlight();
  void Ended();
};

}  // namespace brelm
