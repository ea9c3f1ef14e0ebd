#pragma once
// Two king packs side by side, each with its coins, its unlimited minutes, up to four more items
// and its own get button.
//
// Template fields: those of GiftPopPanel, and for the left pack "GoldNumText", "EnergyNumText"
// (Texts), "HGridItem", "GridItem" (lists), "GetBtn" (Button); for the right one the same names
// with a 2 ("GoldNumText2" ... "GetBtn2").
#include <string>
#include <vector>

#include "src/Script/UIScript/shop/GiftPopPanel.h"

namespace brelm {

class UIKingGiftPop : public GiftPopPanel {
 public:
  static constexpr const char* kName = "UIKingGiftPop";

  engine::Handle<engine::Text> GoldNumText, EnergyNumText, GoldNumText2, EnergyNumText2;
  std::vector<engine::Handle<engine::GameObject>> HGridItem, GridItem, HGridItem2, GridItem2;
  engine::Handle<engine::Button> GetBtn, GetBtn2;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void InitRenderer() override;
  void InitRenderer1();
  void InitRenderer2();
  void OnClickGetLeft();
  void OnClickGetRight();

 protected:
  void Start() override;

 private:
  void Fill(int side, engine::Text* gold, engine::Text* energy,
            const std::vector<engine::Handle<engine::GameObject>>& rows,
            const std::vector<engine::Handle<engine::GameObject>>& grid);
  void Get(int side);
};

}  // namespace brelm
