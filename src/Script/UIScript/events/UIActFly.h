#pragma once
// The flying race (full screen): five planes over a track of the win's steps, the player's
// first; on opening the planes climb to their steps and, once the race or the event is over,
// the end is claimed.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "ImgGrid" (the track's
// scale, a grid layout), "AircraftGrid" (a grid layout of exactly five planes, each with a
// UIActFlyItem), "TimeText" (text), "CloseBtn", "StartBtn" (buttons).
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"
#include "src/data/model/ActiveState.h"
#include "src/data/model/Flying.h"

namespace brelm {

class UIActFly : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIActFly";
  static constexpr int kPlanes = 5;
  static constexpr float kTrackCell = 32, kPlaneCell = 190;

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::RectTransform> ImgGrid;
  engine::Handle<engine::RectTransform> AircraftGrid;
  engine::Handle<engine::Text> TimeText;
  engine::Handle<engine::Button> CloseBtn;
  engine::Handle<engine::Button> StartBtn;
  std::optional<ActiveState> activeState;
  std::vector<Flying> Flyings;
  float SubDistance = 600, TopPos = -600, BottomPos = 89, LittleHeight = 0;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  void AddBtnEvent();
  void RemoveBtnEvent();

  // The track for a scale of height `h`: the step height.
  static float StepHeight(float h, float subDistance, float bottom, int winLv);
  void InitAllGrid();
  void RefreshTime();
  // Claims the end when the race or the event is over.
  void ReceiveReward();

 protected:
  void Start() override;

 private:
  engine::Routine Countdown();
  engine::Routine MovePlanes();
  bool claimed_ = false;
};

}  // namespace brelm
