#pragma once
// The leader's edit of the team: name, description, logo, recruiting and level limit. The server
// refuses an edit from anyone but the leader.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn", "RecruitText", "GradeText",
// "EditName", "EditIntroduce" (InputField), "LogoIcon", "Buttons".
#include <optional>

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "src/Script/UIScript/team/PanelButtons.h"
#include "src/app/UIEffectPanel.h"
#include "src/data/model/Team.h"

namespace brelm {

class UITeamEdit : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UITeamEdit";
  static constexpr const char* kLogoCall = "UITeamEdit";

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Text> RecruitText, GradeText;
  engine::Handle<engine::InputField> EditName, EditIntroduce;
  engine::Handle<engine::Image> LogoIcon;
  bool state = true;
  int Grade = 10;
  int MaxGrade = 60;
  std::optional<Team> CurTeam;
  Team EditTeam;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  void OnEditName(const std::string& text);
  void OnEditIntroduce(const std::string& text);
  void OnClickRecruitState();
  void OnClickGradeSub();
  void OnClickGradeAdd();
  void OnClickChangeLogo();
  void OnClickCreateChange();
  void OnClickClose();

 protected:
  void Start() override;

 private:
  PanelButtonMap Buttons_;
  uint64_t name_token_ = 0, desc_token_ = 0;
};

}  // namespace brelm
