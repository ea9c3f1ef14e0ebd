#pragma once
// View 3 of the team page: search by team id or name. One search runs at a time; a result that
// recruits joins, one that does not opens its details.
//
// Template fields: those of UnionView, and "Grid", "Item", "FindInput" (InputField),
// "CircleCom", "Connection", "Buttons" ({"OnClickFind", "OnClickClose"}).
#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "src/Script/UIScript/team/PanelButtons.h"
#include "src/Script/UIScript/team/UnionView.h"
#include "src/data/model/Team.h"

namespace brelm {

class UnionFound : public UnionView {
 public:
  static constexpr const char* kName = "UnionFound";

  engine::Handle<engine::RectTransform> Grid;
  engine::Handle<engine::GameObject> Item, CircleCom, Connection;
  engine::Handle<engine::InputField> FindInput;
  std::string FindString;
  std::vector<Team> QueryTeam;

  UnionFound() { UnionIndex = 3; }
  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OpenUI() override;
  void CloseUI() override;
  void OnEditFind(const std::string& text);
  void OnClickFind();
  void OnClickClose();
  void ConnectionSet(bool connected);

 protected:
  void Wire() override;

 private:
  engine::Routine Open();
  engine::Routine RefreshGrid();
  PanelButtonMap Buttons;
};

}  // namespace brelm
