#pragma once
// View 2 of the team page: the creation form (name, description, logo, recruiting, level
// limit). Every opening resets it; creating needs 500 coins on hand and a name.
//
// Template fields: those of UnionView, and "RecruitText", "GradeText", "CreateText",
// "EditName", "EditIntroduce" (InputField), "LogoIcon", "Buttons".
#include <string>

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "src/Script/UIScript/team/PanelButtons.h"
#include "src/Script/UIScript/team/UnionView.h"
#include "src/data/model/Team.h"

namespace brelm {

class UnionCreate : public UnionView {
 public:
  static constexpr const char* kName = "UnionCreate";
  static constexpr const char* kLogoCall = "UnionCreate";
  enum class Check { Shop, EmptyName, Send };
  // The create button's checks in their order: coins first, then an exactly empty name.
  static Check CheckCreate(int coin, int createGold, const std::string& name);

  engine::Handle<engine::Text> RecruitText, GradeText, CreateText;
  engine::Handle<engine::InputField> EditName, EditIntroduce;
  engine::Handle<engine::Image> LogoIcon;
  bool state = true;
  int Grade = 10;
  int MaxGrade = 60;
  int CreateGold = 500;
  Team CreateTeam;

  UnionCreate() { UnionIndex = 2; }
  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OpenUI() override;
  void CloseUI() override {}

  void OnEditName(const std::string& text);
  void OnEditIntroduce(const std::string& text);
  void OnClickRecruitState();
  void OnClickGradeSub();
  void OnClickGradeAdd();
  void OnClickChangeLogo();
  void SetLogoIndex();
  void OnClickCreate();
  void OnClickClose();

 protected:
  void Wire() override;

 private:
  PanelButtonMap Buttons;
};

}  // namespace brelm
