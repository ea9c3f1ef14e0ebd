#pragma once
// The settings panel from the home screen's gear: music, sound, hints and notices, rename,
// language, the two sign-ins, team search, support mail, rating, privacy and the player id.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "MusicBtn", "SoundBtn",
// "HintBtn", "NotBtn" (SetToggleAnims), "TeamBtn", "LeaveTeamBtn", "TeamAllBtn" (objects),
// "ScoreBtnRect" (RectTransform), "UserID", "VersionText", "FaceBookText" (RTLTexts), "Buttons"
// (handler name -> button).
#include <string>

#include "src/Script/UIScript/team/PanelButtons.h"
#include "src/Script/UIScript/team/SetToggleAnim.h"
#include "src/app/UIEffectPanel.h"
#include "src/ui/RTLText.h"

namespace brelm {

class UISet : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UISet";
  static constexpr int kTeamLevel = 32;
  static constexpr float kScoreYAlone = -291;
  static constexpr float kScoreYWithTeams = -439;
  static constexpr float kTopRoom = 25;
  static constexpr int kTeamPage = 3;
  static constexpr int kTeamSearchView = 3;
  static constexpr float kTipSeconds = 0.8f;

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<SetToggleAnim> MusicBtn, SoundBtn, HintBtn, NotBtn;
  engine::Handle<engine::GameObject> TeamBtn, LeaveTeamBtn, TeamAllBtn;
  engine::Handle<engine::RectTransform> ScoreBtnRect;
  engine::Handle<RTLText> UserID, VersionText, FaceBookText;
  PanelButtonMap Buttons;

  // The team view the team button turns to; set by the team page when it exists.
  static inline std::function<void(int)> SetUnionShowIndex;

  struct TeamLayout {
    bool all = false, team = false, leave = false;
    float scoreY = kScoreYAlone;
  };
  // Which team buttons show for a player of level `lv` in team `teamId` (0: none).
  static TeamLayout TeamButtons(int lv, int64_t teamId);
  // "mailto:" + address + "?subject=" + subject + "&body=" + body, each part escaped.
  static std::string MailtoAddress(const std::string& email, bool android, const std::string& version);
  // Form-style URL escaping with every space written as "%20".
  static std::string EscapeForMail(const std::string& text);
  static std::string CopyText(int64_t uid) { return "[UID:" + std::to_string(uid) + "]"; }

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void OnClickClose();
  void OnClickMusicBtn();
  void OnClickSoundBtn();
  void OnClickHintBtn();
  void OnClickNoticeBtn();
  void OnClickFacebook();
  void OnClickGoogleBtn();
  void OnClickNameBtn();
  void OnClickLangBtn();
  void OnClickTeam();
  void OnClickLeaveTeam() {}
  void OnClickHelpBtn();
  void OnClickScoreBtn();
  void OnClickUserTerms();
  void OnClickPrivacy();
  void OnClickCopyBtn();
  void RemoveBtnEvent();
  void AddBtnEvent();

  // Localises everything under the UI root and runs the language-refresh callbacks.
  static void RefreshLang();
  void InitSwitches();

 protected:
  void Start() override;

 private:
  void DrawMusic();
  void DrawSound();
  void SetTeamButtons();
  void SetFaceBookText(const char* text);
};

}  // namespace brelm
