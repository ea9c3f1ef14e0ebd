#pragma once
// The energy refill panel of the home screen, opened when energy is below the cap: a refill to
// the cap for coins, priced per missing energy from the item price table, and one energy for a
// rewarded video. The refill price is fixed when the panel opens.
//
// The rows sit in one column ("Card/Rows"), so the team-gift row can join them when teams come.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "NumText", "PriceText"
// (Texts), "BuyBtn", "AdBtn", "CloseBtn" (Buttons).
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
  void RemoveBtnEvent();
  void AddBtnEvent();

  // The price table has been read and the labels filled since the last opening.
  bool PriceReady() const { return price_ready_; }

 protected:
  void Start() override;

 private:
  engine::Routine MaskRoutine();
  void InitPrice();
  void InitAdBtn();
  bool Blocked() const { return UpMaskBtn && UpMaskBtn->activeSelf(); }
  bool price_ready_ = false;
};

}  // namespace brelm
