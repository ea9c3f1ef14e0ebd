#pragma once
// The coin shop reached during a level: the coin rows of the shop table, each granting its
// coins at a tap, and a close button. The opener's continuation (element 0 of the parameters)
// runs when the shop closes or when a coin row has been granted.
//
// Template fields: those of UIEffectPanel, and "Grid" (the list content), "GoldItem" (row
// template: first child carries a ShopItemAnim; texts "Num" and "Price", button "BuyBtn"),
// "CloseBtn" (Button), "EaseIndex" (ease of the slide-in, a number or a name).
#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UILevelShop : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UILevelShop";

  engine::Handle<engine::GameObject> Grid;
  engine::Handle<engine::GameObject> GoldItem;
  engine::Handle<engine::Button> CloseBtn;
  engine::Ease EaseIndex = engine::Ease::OutBack;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  void OnClickClose();

  // The shop rows listed, in order (rows that hold coins alone).
  const std::vector<int>& Rows() const { return rows_; }
  bool GridBuilt() const { return grid_built_; }

 protected:
  void Start() override;

 private:
  engine::Routine InitGrid();
  void AddGoldItem(int row, int position);

  std::vector<int> rows_;
  bool grid_built_ = false;
};

}  // namespace brelm
