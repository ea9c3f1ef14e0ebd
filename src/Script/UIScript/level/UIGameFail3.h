#pragma once
// The last panel of a lost level: every opening records one loss (the difficulty controllers,
// the flying race and today's fail counter), shows the level's targets and offers a retry for
// one energy or the way home. The energy gift offer may cut in on either button.
//
// Template fields: those of UIEffectPanel and LevelTargetRows, and "UpMaskBtn" (object),
// "LevelText" (Text), "StartBtn", "CloseBtn" (Buttons).
#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/Script/UIScript/level/LevelTargetRows.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIGameFail3 : public UIEffectPanel, public LevelTargetRows {
 public:
  static constexpr const char* kName = "UIGameFail3";
  static constexpr const char* kFailTrack = "user_event_level_fail";

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Text> LevelText;
  engine::Handle<engine::Button> StartBtn;
  engine::Handle<engine::Button> CloseBtn;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void InitUI();
  void OnClickStart();
  void OnClickClose();
  void AddBtnEvent();
  void RemoveBtnEvent();

 protected:
  void Start() override;

 private:
  bool Blocked() const { return UpMaskBtn && UpMaskBtn->activeSelf(); }
  // The target rows, as on the level start pop-up.
  engine::Routine InitGrid() { return BuildRows(); }
  void RecordFail();
};

}  // namespace brelm
