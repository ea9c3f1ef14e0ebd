#pragma once
// View 5 of the team page: a member view that nothing opens; its close returns to the chat.
//
// Template fields: those of UnionView, and "Buttons" ({"OnClickClose", "OnClickLeave"}).
#include "src/Script/UIScript/team/PanelButtons.h"
#include "src/Script/UIScript/team/UnionView.h"

namespace brelm {

class UnionTeam : public UnionView {
 public:
  static constexpr const char* kName = "UnionTeam";

  UnionTeam() { UnionIndex = 5; }
  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OpenUI() override {}
  void CloseUI() override {}
  void OnClickClose();
  void OnClickLeave();

 protected:
  void Wire() override;

 private:
  PanelButtonMap Buttons;
};

}  // namespace brelm
