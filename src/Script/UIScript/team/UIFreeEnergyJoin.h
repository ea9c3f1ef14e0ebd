#pragma once
// The energy refill panel of the home screen, opened when energy is below the cap: a refill to
// the cap for coins, priced per missing energy from the item price table, and one energy for a
// rewarded video, and the team gifts waiting (their number, and a button to the gift list). The
// refill price is fixed when the panel opens.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "NumText", "PriceText",
// "FreeText" (Texts), "BuyBtn", "AdBtn", "CheckBtn", "CloseBtn" (Buttons).
#include <cstdint>
#include <string>

#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIFreeEnergyJoin : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIFreeEnergyJoin";
  static constexpr int kEnergyId = 10006;
  // How long the input mask stays up after opening, in seconds.
  static constexpr float kMaskSeconds = 0.5f;

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Text> NumText;
  engine::Handle<engine::Text> PriceText;
  engine::Handle<engine::Button> BuyBtn;
  engine::Handle<engine::Button> AdBtn;
  engine::Handle<engine::Button> CloseBtn;
  engine::Handle<engine::Text> FreeText;
  engine::Handle<engine::Button> CheckBtn;

  int GoldNum = 900;    // the refill's price in coins
  int GetNum = 1;       // energy the refill gives
  int UnitPrice = 300;  // coins per energy

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void InitUI();
  void OnClickClose();
  void OnClickBuyEnergy();
  void OnClickAdBtn();
  // Opens the gift list; this panel goes once that one is shown.
  void OnClickCheck();
  void OnClickJoin() {}
  void RemoveBtnEvent();
  void AddBtnEvent();

  // The price table has been read and the labels filled since the last opening.
  bool PriceReady() const { return price_ready_; }
  // The number of waiting gifts has come back since the last opening.
  bool GiftsReady() const { return gifts_ready_; }

 protected:
  void Start() override;

 private:
  engine::Routine MaskRoutine();
  void InitPrice();
  void InitAdBtn();
  bool Blocked() const { return UpMaskBtn && UpMaskBtn->activeSelf(); }
  bool price_ready_ = false;
  bool gifts_ready_ = false;
  uint64_t opening_ = 0;
};

}  // namespace brelm
