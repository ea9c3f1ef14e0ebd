#pragma once
// The road race (full screen): the team's logo and name, the fuel road with its three boxes,
// the members' ranking by fuel. A reached box is claimed by a tap; the close claims every box
// still open.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn", "CircleCom", "Item", "BoxAnim"
// (objects; BoxAnim holds "Box0".."Box2"), "Grid" (the rows' parent), "TimeText", "TeamName"
// (texts), "LogoImg" (image), "DetailBtn", "CloseBtn" (buttons), "scrollRect" (scroll view),
// "BoxProShowAnim" (the bar), "GeneralReward" (the reward bubble).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"
#include "src/data/model/ActiveState.h"
#include "src/data/model/RoadRace.h"
#include "src/data/model/Team.h"

namespace brelm {

class BoxFinishShowAnim;
class BoxProShowAnim;
class GeneralRewardShow;

class UIRoadRace : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIRoadRace";
  // Rows laid out at most; a longer list is logged and cut.
  static constexpr size_t kMaxRows = 200;
  // The loading circle goes this long after the opening's first fixed step at the latest.
  static constexpr float kCircleSeconds = 3;
  static constexpr std::array<engine::Vec2, 3> GeneralRewardPos{
      {{-165, 120}, {49, 120}, {270, 120}}};
  static constexpr std::array<int, 3> GeneralRewardNavi{1, 1, 1};

  std::optional<Team> team;
  std::vector<RoadRace> ranks;
  std::optional<ActiveState> activeState;
  int64_t roadNum = 0;

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Text> TimeText;
  engine::Handle<engine::Image> LogoImg;
  engine::Handle<engine::Text> TeamName;
  engine::Handle<engine::GameObject> CircleCom;
  engine::Handle<engine::Button> DetailBtn;
  engine::Handle<engine::Button> CloseBtn;
  engine::Handle<engine::RectTransform> Grid;
  engine::Handle<engine::GameObject> Item;
  engine::Handle<engine::ScrollRect> scrollRect;
  engine::Handle<BoxProShowAnim> BoxProShowAnimRef;
  engine::Handle<engine::GameObject> BoxAnim;
  engine::Handle<GeneralRewardShow> GeneralReward;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void OnClickBox1() { OnClickBoxShow(0); }
  void OnClickBox2() { OnClickBoxShow(1); }
  void OnClickBox3() { OnClickBoxShow(2); }
  void OnClickBoxShow(int index);
  void OnClickClose();
  void OnClickDetails();
  void RemoveBtnEvent();
  void AddBtnEvent();
  void GetDataFail();
  void SetFirstPro() {}

  void RefreshTime();
  // The bar, the team and the boxes for `roadNum` and the own entry.
  void SetPro();
  // Box i of the template, null when missing.
  BoxFinishShowAnim* Box(int index) const;
  // The rows now under Grid that show, in order.
  std::vector<engine::GameObject*> Rows() const;

 protected:
  void Start() override;

 private:
  void InitTeamInfo();
  void InitItem(engine::GameObject* row, const RoadRace& entry, int index);
  void ShowBubble(int index);
  engine::Routine WaitEvent();
  engine::Routine Refresh();
  engine::Routine InitGrid(int generation);
  bool Blocked() const;
  int generation_ = 0;
};

}  // namespace brelm
