#pragma once
// Sells one item for coins: a booster in a chosen quantity of 1 to 100, or a full energy refill
// (which can also be one energy for a rewarded video). Short of coins, it sends the player to a
// shop instead of charging.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "PropsIcon" (Image),
// "PropsName", "PropsDesc", "PropsNumText", "PriceText", "PriceText1" (Texts), "LeftBtn",
// "RightBtn", "BuyBtn", "ADBtn", "BuyBtn1", "CloseBtn" (Buttons).
#include <string>

#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIPropsPurchase : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIPropsPurchase";
  static constexpr int MinNum = 1;
  static constexpr int MaxNum = 100;
  static constexpr const char* kLackColour = "#F83C1E";
  static constexpr const char* kPriceColour = "#ECE29E";

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Image> PropsIcon;
  engine::Handle<engine::Text> PropsName;
  engine::Handle<engine::Text> PropsDesc;
  engine::Handle<engine::Text> PropsNumText;
  engine::Handle<engine::Text> PriceText;
  engine::Handle<engine::Text> PriceText1;
  engine::Handle<engine::Button> LeftBtn;
  engine::Handle<engine::Button> RightBtn;
  engine::Handle<engine::Button> BuyBtn;
  engine::Handle<engine::Button> ADBtn;
  engine::Handle<engine::Button> BuyBtn1;
  engine::Handle<engine::Button> CloseBtn;

  int PropsId = 10000;
  int BuyNum = 1;
  int PropsPrice = 300;
  int GoldNum = 900;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void OnClickClose();
  void OnClickSubBtn();
  void OnClickAddBtn();
  void OnClickBuyBtn();
  void OnClickAdBtn();

  // The item's name and one line on what it does (Chinese source texts).
  static const char* ItemName(int id);
  static const char* ItemDesc(int id);

 protected:
  void Start() override;

 private:
  engine::Routine MaskRoutine();
  void SetUp();
  void RefreshPrice();
  bool Blocked() const { return UpMaskBtn && UpMaskBtn->activeSelf(); }
};

}  // namespace brelm
