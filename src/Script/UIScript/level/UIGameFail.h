#pragma once
// The first panel of a lost level: continue for 900 coins (free through level 5) or for a
// rewarded video, which sends every tray tile back to the board, or give up. Giving up goes on
// to the reward warning UIGameFail2 or the last panel UIGameFail3; the coin gift offer may cut in
// on the way.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "PriceText" (Text),
// "adBtn" (object with a Button), "PlayBtn", "CloseBtn" (Buttons), "GoldNum" (int).
#include <functional>

#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIGameFail : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIGameFail";
  static constexpr int kFreeThroughLv = 5;
  static constexpr const char* kFreeText = "免费";
  // The picture of the full tray on the card.
  static constexpr const char* kTrayPath = "Card/Tray";
  static constexpr const char* kCoinReason = "通关失败";
  static constexpr const char* kContinueTrack = "user_event_continue";

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Text> PriceText;
  engine::Handle<engine::GameObject> adBtn;
  engine::Handle<engine::Button> PlayBtn;
  engine::Handle<engine::Button> CloseBtn;
  int GoldNum = 900;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void InitUI();
  void OnClickPlay();
  void OnClickAdPlay();
  void OnClickClose();
  void AddBtnEvent();
  void RemoveBtnEvent();

  // What the three fail panels share.
  // Fades the group in over 0.3 s; the mask stays on for one fixed step.
  static void OpenFade(UIPanel* panel, engine::GameObject* mask);
  // Mask on at once, the group fades out over 0.5 s, then the panel goes inactive.
  static void CloseFade(UIPanel* panel, engine::GameObject* mask);
  // Every tray tile back to the board and the level plays on.
  static void Continue();
  // Pays `price` coins for a continue and counts it; false when the coins do not cover it.
  static bool PayContinue(int price);
  // The end-of-level interstitial, when the player's level and the ad state allow one.
  static void ApplyInters();
  static bool AnyLevelReward();
  // Opens a fail panel; one still fading out from its last close is put away first, or the
  // manager would take it for open and the finished fade would then hide it for good.
  static void ShowAfterFade(const std::string& name, std::function<void()> shown = {},
                            Params param = {});

 protected:
  void Start() override;

 private:
  bool Blocked() const { return UpMaskBtn && UpMaskBtn->activeSelf(); }
  static engine::Routine MaskRoutine(engine::Handle<engine::GameObject> mask);
};

}  // namespace brelm
