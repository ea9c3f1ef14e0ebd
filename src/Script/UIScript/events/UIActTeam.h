#pragma once
// The team badge ranking (full screen): the countdown, a tab of the player's team mates with
// their boxes and a tab of all teams with their rewards. Its close claims the end reward once
// the event is over.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn", "CircleCom", "BadgeUserItem",
// "TeamBadgeItem" (objects), "Grid" (the rows' parent, a vertical layout), "TimeText" (text),
// "DetailsBtn", "FightBtn", "MyTeam", "CloseBtn" (buttons), "scrollRect" (scroll view),
// "GeneralReward" (the reward bubble).
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"
#include "src/data/model/ActiveState.h"
#include "src/data/model/Badge.h"
#include "src/data/model/Team.h"

namespace brelm {

class GeneralRewardShow;

class UIActTeam : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIActTeam";
  // Rows laid out at most; a longer list is logged and cut, the first rows shown.
  static constexpr size_t kMaxRows = 200;
  // The bubble's place: rows 198 high under a list that starts 420 below the top.
  static constexpr float kBubbleX = 105, kListTop = 420, kRowHeight = 198;
  // Member rows below this index always show their box; later ones only with badges.
  static constexpr int kBoxRows = 5;
  // Team rows below this index show their reward; "100" when the table has no such row.
  static constexpr int kAwardRows = 5;

  std::vector<Badge> UserBadges;
  std::vector<Team> TeamBadge;
  std::optional<ActiveState> activeState;

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Text> TimeText;
  engine::Handle<engine::Button> DetailsBtn;
  engine::Handle<engine::Button> FightBtn;
  engine::Handle<engine::Button> MyTeam;
  engine::Handle<engine::Button> CloseBtn;
  engine::Handle<engine::GameObject> CircleCom;
  engine::Handle<engine::RectTransform> Grid;
  engine::Handle<engine::ScrollRect> scrollRect;
  engine::Handle<engine::GameObject> BadgeUserItem;
  engine::Handle<engine::GameObject> TeamBadgeItem;
  engine::Handle<GeneralRewardShow> GeneralReward;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void OnClickClose();
  void OnClickDetails();
  void OnClickFighting();
  void OnClickMyTeam();
  void OnClickBox(int index);
  void RemoveBtnEvent();
  void AddBtnEvent();
  void JudgeEnd() {}

  // The tab's buttons: on the members tab the teams button shows, and the reverse.
  void SetBtnState(int index);
  void InitSetGrid();
  // Shows the countdown for the entry as it stands now.
  void RefreshTime();
  // The rows now under Grid, in order.
  std::vector<engine::GameObject*> Rows() const;

 protected:
  void Start() override;

 private:
  void ShowMembers();
  void ShowTeams();
  engine::Routine Refresh();
  engine::Routine InitBadgeUserGrid(int generation);
  engine::Routine InitTeamBadgeGrid(int generation);
  void InitBadgeUserItem(engine::GameObject* row, const Badge& entry, int index);
  void InitTeamBadgeItem(engine::GameObject* row, const Team& entry, int index);
  void ClearGrid();
  bool Blocked() const;
  // Bumped by every opening and tab change: a list that arrives for an older one is dropped.
  int generation_ = 0;
};

}  // namespace brelm
