#pragma once
// The weekend pack: its title, discount, items and the time left until Sunday ends.
//
// Template fields: those of HomeOfferPanel, and "Tile", "rebatenum" (Texts), "propIcons" (list of
// Images), "propNums" (list of Texts), "GetBtn" (Button).
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "src/Script/Config/model/GiftPopClass.h"
#include "src/Script/UIScript/shop/HomeOfferPanel.h"

namespace brelm {

class UIWeekGift : public HomeOfferPanel {
 public:
  static constexpr const char* kName = "UIWeekGift";
  static constexpr int kShopIndex = 33;

  engine::Handle<engine::Text> Tile, rebatenum;
  std::vector<engine::Handle<engine::Image>> propIcons;
  std::vector<engine::Handle<engine::Text>> propNums;
  engine::Handle<engine::Button> GetBtn;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnClickGet();

 protected:
  void Start() override;
  bool Take(const std::any& param) override;
  void Init() override;
  std::string Countdown() override;

 private:
  std::optional<GiftPopClass> config_;
};

}  // namespace brelm
