#pragma once
// What the player sees of one tutorial step: a dark mask over the screen, usually a dialogue
// text typed letter by letter, and often one control of the screen (the module) lifted above
// the mask so that it is the only thing that can be tapped. The six overlays differ only in
// what their mask and module taps do, which the members set in their constructors.
//
// Template fields: "MaskBtn" (a Button whose image is an ImageMask), "MaskRect" (the hole),
// "UpMaskBtn" (object), "GuideModule" (object with a Button), "DesText" (text), "Finger"
// (optional object pointed at the module).
#include <functional>
#include <string>

#include "engine/assets/template.h"
#include "engine/loop/loop.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace brelm {

class UIGuideBase : public engine::Component, public engine::TemplateFields {
 public:
  // The mask's tint once a step shows: black at 120/255.
  static constexpr float kMaskAlpha = 120.0f / 255.0f;
  static constexpr double kArmDelay = 0.5;
  static constexpr float kTypeInterval = 0.03f;

  enum class MaskTap { Nothing, End, RestoreAndEnd, Skip };

  engine::Handle<engine::Button> MaskBtn;
  engine::Handle<engine::RectTransform> MaskRect;
  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::GameObject> GuideModule;
  engine::Handle<engine::Text> DesText;
  engine::Handle<engine::GameObject> Finger;
  int ModuleSortingOrder = 100;
  bool IsAddCanvas = false;
  bool IsOverrideSorting = false;
  engine::Handle<engine::Canvas> canvas;
  bool IS_OVER = true;
  float Waits = kTypeInterval;
  int StrIndex = 0;  // code points shown
  std::string AllStr;
  // Runs when the overlay closes by a skip (the owner's end operation does not run then).
  std::function<void()> OnSkipped;

  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter();
  void InitGuide();
  void AddBtnEvent();
  void RemoveBtnEvent();
  void StartCanvas();
  void EndCanvas();
  void MaskScale();
  void OnClickMaskBtn();
  void OnClickSureBtn();
  // One typing step: true when a character was added.
  bool Circulation();

  bool Typed() const { return traits_.typed; }
  int LiftOrder() const { return traits_.lift; }

 protected:
  struct Traits {
    bool typed = true;        // the answer of the text request types the text
    int lift = 0;             // the module's sorting order during the step (0: no module)
    bool sureBtn = false;     // a module tap ends the step
    bool reactivate = false;  // the module is switched off and on as the step starts
    MaskTap mask = MaskTap::End;
    bool startOnEnable = true;
    bool maskOptional = false;
  };
  explicit UIGuideBase(Traits t) : traits_(t) {}
  void OnEnable() override;
  // An overlay switched off in the middle of its step (its panel closed) puts the module back:
  // otherwise the next start would take the lifted order for the module's own and keep it.
  void OnDisable() override;
  void Update() override;

 private:
  engine::Routine StartTypeWriter();
  engine::Routine Arm();
  void StartTyping();
  void Skip();
  // A step whose pieces are missing ends at once, with one line naming what is missing.
  bool Broken();
  void PlaceFinger();

  // Ends a step that cannot be shown, a frame later (never inside its own enabling).
  void EndBroken(const std::string& why);
  void CloseBySkip();

  // The module's and the finger's places when the finger was last put by the module.
  uint64_t FingerPlacement() const;
  uint64_t finger_placed_ = 0;

  Traits traits_;
  std::u32string all32_;
  bool lifted_ = false;
  engine::Handle<engine::Button> module_button_;
  uint64_t sure_token_ = 0;
};

}  // namespace brelm
