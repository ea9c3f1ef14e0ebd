#pragma once
// A team's details and members, with Join, Leave or Edit by the player's relation to the team.
// The team's name and description and the members' names are other players' text: plain.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn", "Grid", "Item", "LogoIcon",
// "TeamName", "IDText", "DescText", "MemberText", "ScoreText", "StateText", "GradeLimit",
// "HelpNum", "EditBtn", "LeaveBtn", "JoinBtn", "CircleCom", "Buttons".
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "src/Script/UIScript/team/PanelButtons.h"
#include "src/app/UIEffectPanel.h"
#include "src/data/model/GameUser.h"
#include "src/data/model/Team.h"

namespace brelm {

class UITeamInfo : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UITeamInfo";
  static constexpr float kLeaveBesideEditX = 280;

  struct ButtonSet {
    bool edit = false, leave = false, join = false;
    float leaveX = 0;
    bool operator==(const ButtonSet&) const = default;
  };
  // Which buttons show for a player (team id, uid, level; developer mode) looking at `team`.
  static ButtonSet Buttons(const Team& team, int64_t myTeam, int64_t myUid, int lv, bool dev);

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::RectTransform> Grid;
  engine::Handle<engine::GameObject> Item;
  engine::Handle<engine::Image> LogoIcon;
  engine::Handle<engine::Text> TeamName, IDText, DescText, MemberText, ScoreText, StateText, GradeLimit,
      HelpNum;
  engine::Handle<engine::GameObject> EditBtn, LeaveBtn, JoinBtn, CircleCom;
  std::optional<Team> teamInfo;
  std::vector<GameUser> TeamUser;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  void OnClickClose();
  void OnClickEdit();
  void OnClickLeave();
  void OnClickJoin();
  void AddBtnEvent();
  void RemoveBtnEvent();

 protected:
  void Start() override;

 private:
  engine::Routine InitList();
  void FillRow(engine::GameObject* row, const GameUser& user, int index);
  PanelButtonMap Buttons_;
};

}  // namespace brelm
