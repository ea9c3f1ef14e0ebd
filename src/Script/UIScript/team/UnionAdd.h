#pragma once
// View 1 of the team page: recommended teams with the create and search buttons. A player who
// already has a team is sent on to the chat.
//
// Template fields: those of UnionView, and "Grid", "Item", "CircleCom", "Connection",
// "CreateBtn", "FoundBtn", "scrollView", "Buttons" ({"CreateTeam", "FoundTeam"}).
#include <vector>

#include "src/Script/UIScript/team/PanelButtons.h"
#include "src/Script/UIScript/team/UnionView.h"
#include "src/data/model/Team.h"

namespace brelm {

class UnionAdd : public UnionView {
 public:
  static constexpr const char* kName = "UnionAdd";
  static constexpr int kGuideStep = 190;

  engine::Handle<engine::RectTransform> Grid;
  engine::Handle<engine::GameObject> Item, CircleCom, Connection, CreateBtn, FoundBtn, scrollView;
  std::vector<Team> RecomTeam;

  // The team introduction arms only while the pager shows the team page.
  static bool GuideArms(bool shown, int pageIndex);
  // Fills a team row (icon, name, members, helps) the way both team lists show it.
  static void FillRow(engine::GameObject* row, const Team& team);

  UnionAdd() { UnionIndex = 1; }
  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OpenUI() override;
  void CloseUI() override;
  void CreateTeam();
  void FoundTeam();
  void ConnectionSet(bool connected);
  void SetGuide();

 protected:
  void Wire() override;

 private:
  engine::Routine Open();
  engine::Routine InitList();
  PanelButtonMap Buttons;
};

}  // namespace brelm
