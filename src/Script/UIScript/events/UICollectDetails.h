#pragma once
// The collection's rules card: the face being collected now with its count, the reward, the
// period's countdown and a button into the next level.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn", "FingerCom" (objects), "TimeText",
// "ProText" (texts), "LeftIcon", "RightIcon" (images), "BoxProShowAnim", "CloseBtn",
// "StartBtn" (buttons).
#include <string>

#include "engine/loop/loop.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class BoxProShowAnim;

class UICollectDetails : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UICollectDetails";
  // The tutorial step that points at the start button, and the one after it.
  static constexpr int kGuideStep = 130;
  static constexpr int kGuideNext = 140;

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::GameObject> FingerCom;
  engine::Handle<engine::Text> TimeText;
  engine::Handle<engine::Text> ProText;
  engine::Handle<engine::Image> LeftIcon;
  engine::Handle<engine::Image> RightIcon;
  engine::Handle<::brelm::BoxProShowAnim> BoxProShowAnim;
  engine::Handle<engine::Button> CloseBtn;
  engine::Handle<engine::Button> StartBtn;
  int MaxTargetNum = -1;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  void AddBtnEvent();
  void RemoveBtnEvent();

 protected:
  void Start() override;

 private:
  void DrawHead();
  engine::Routine Countdown();
};

}  // namespace brelm
