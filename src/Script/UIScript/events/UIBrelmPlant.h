#pragma once
// Plant growth's panel: the countdown, the plant in one of its three pictures, the water count
// on a bar with three boxes; a reached box is claimed by a tap, and after the end the close
// claims every open box at once.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn", "TimeBar" (objects), "TimeText",
// "BtnText", "PropsNumText" (texts), "PlantIcon" (image), "BoxProShowAnim" (the bar),
// "Box1", "Box2", "Box3" (BoxFinishShowAnim), "GeneralReward" (the bubble), "StartBtn",
// "CloseBtn", "DetailBtn", "MaskBtn" (buttons; MaskBtn is the background).
#include <optional>
#include <string>

#include "engine/loop/loop.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"
#include "src/data/model/ActiveState.h"
#include "src/data/model/BrelmPlant.h"

namespace brelm {

class BoxProShowAnim;
class BoxFinishShowAnim;
class GeneralRewardShow;

class UIBrelmPlant : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIBrelmPlant";
  static constexpr const char* PlantIconPath[3] = {"Assets/UITexture/ActBalloon/ui_qq_icon1.png",
                                                   "Assets/UITexture/ActBalloon/ui_qq_icon2.png",
                                                   "Assets/UITexture/ActBalloon/ui_qq_icon3.png"};
  static constexpr float GeneralRewardPos[3][2] = {{-148, 100}, {55, 100}, {139, 100}};
  static constexpr int GeneralRewardNavi[3] = {1, 1, 2};

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::GameObject> TimeBar;
  engine::Handle<engine::Text> TimeText;
  engine::Handle<engine::Text> BtnText;
  engine::Handle<engine::Text> PropsNumText;
  engine::Handle<engine::Image> PlantIcon;
  engine::Handle<::brelm::BoxProShowAnim> BoxProShowAnim;
  engine::Handle<BoxFinishShowAnim> BoxAnim[3];
  engine::Handle<GeneralRewardShow> GeneralReward;
  engine::Handle<engine::Button> StartBtn, CloseBtn, DetailBtn, MaskBtn;
  std::optional<BrelmPlant> plant;
  std::optional<ActiveState> activeState;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  void AddBtnEvent();
  void RemoveBtnEvent();

  void OnClickBoxShow(int index);
  void OnClickStart();
  void OnClickClose();
  void OnClickDetail();
  void OnClickMaskBtn();
  void RefreshTime();
  void SetPro();

 protected:
  void Start() override;

 private:
  engine::Routine Refresh();
  void ShowBubble(int index);
};

}  // namespace brelm
