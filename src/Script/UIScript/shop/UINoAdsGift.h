#pragma once
// The no-ads pack: coins and up to two more items; its grant switches ads off for good. Opened by
// the home screen's no-ads button (one get button) and by the ad facade after the third
// interstitial of a run (parameter 1: the group of buttons "BuyAllBtns").
//
// Template fields: those of GiftPopPanel, and "gold", "num1", "num2" (Texts), "icon1", "icon2"
// (Images), "buyBtn", "BuyAllBtns" (objects), "GetBtn", "GetAllBtn" (Buttons: buyBtn's own and
// the one in BuyAllBtns).
#include <string>

#include "src/Script/UIScript/shop/GiftPopPanel.h"

namespace brelm {

class UINoAdsGift : public GiftPopPanel {
 public:
  static constexpr const char* kName = "UINoAdsGift";

  engine::Handle<engine::Text> gold, num1, num2;
  engine::Handle<engine::Image> icon1, icon2;
  engine::Handle<engine::GameObject> buyBtn, BuyAllBtns;
  engine::Handle<engine::Button> GetBtn, GetAllBtn;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void InitRenderer() override;
  void OnClickGet();

 protected:
  void Start() override;
  // Closing only hides it: no fail flow waits on this one.
  void Closed() override {}
};

}  // namespace brelm
