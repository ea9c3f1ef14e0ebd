#pragma once
// The special offer: three packs in three columns, each with its get button, a button for all
// three together, the discount of the all-in-one pack and the time left in the window.
//
// Template fields: those of HomeOfferPanel, and "rebatenum" (Text), "leftIcon", "centerIcon",
// "rightIcon" (lists of Images), "leftNum", "centerNum", "rightNum" (lists of Texts), "GetBtns"
// (four Buttons: the left, centre and right packs, then all three).
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "src/Script/Config/model/GiftPopClass.h"
#include "src/Script/UIScript/shop/HomeOfferPanel.h"

namespace brelm {

class UISpecialOffer : public HomeOfferPanel {
 public:
  static constexpr const char* kName = "UISpecialOffer";
  static constexpr int kFirstShopIndex = 29;

  engine::Handle<engine::Text> rebatenum;
  std::vector<engine::Handle<engine::Image>> leftIcon, centerIcon, rightIcon;
  std::vector<engine::Handle<engine::Text>> leftNum, centerNum, rightNum;
  std::vector<engine::Handle<engine::Button>> GetBtns;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  // Pack 0 to 2, or 3 for all three.
  void OnClickGet(int pack);

 protected:
  void Start() override;
  bool Take(const std::any& param) override;
  void Init() override;
  std::string Countdown() override;

 private:
  std::vector<GiftPopClass> configs_;
};

}  // namespace brelm
