#pragma once
// The rename dialog: the typed name is checked on every change (width, word characters, blocked
// words) and its tip line says what is wrong; OK stores a passing name and pushes the profile.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "NameText" (InputField),
// "TipsText" (RTLText), "ShowText" (the input's text, RTLText), "SureBtnGray" (object), "Buttons"
// (handler name -> button).
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "src/Script/UIScript/team/PanelButtons.h"
#include "src/app/UIEffectPanel.h"
#include "src/ui/RTLText.h"

namespace brelm {

class UIName : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIName";
  static constexpr int kMaxWidth = 12;
  static constexpr float kTipSeconds = 0.8f;
  // Tips by number; 5 (passed) empties the line.
  enum Tip { kEnterNew = 0, kTooLong = 1, kWordOnly = 2, kEmpty = 3, kBlocked = 4, kPassed = 5 };

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::InputField> NameText;
  engine::Handle<RTLText> TipsText;
  engine::Handle<RTLText> ShowText;
  engine::Handle<engine::GameObject> SureBtnGray;
  PanelButtonMap Buttons;
  bool IsPass = false;

  // The checks in their order, without the blocked words (kPassed: go on to them).
  static Tip CheckShape(const std::string& name);
  // The tip a name gets against `blocked` (case-sensitive substrings, in table order).
  static Tip Check(const std::string& name, const std::vector<std::string>& blocked);
  static std::string TipText(int tip);

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void OnClickSure();
  void OnClickClose();
  void OnChangeText(const std::string& text);
  void OnSubmitText(const std::string& text);
  void AstrictText(const std::string& text);
  void SetBtnState(bool pass);
  void OutTipsText(int tip);
  void RemoveBtnEvent();
  void AddBtnEvent();

 protected:
  void Start() override;

 private:
  void Show(Tip tip);
  uint64_t change_ = 0;  // the latest change; a late blocked-word answer for an older one is dropped
  uint64_t changed_token_ = 0;
};

}  // namespace brelm
