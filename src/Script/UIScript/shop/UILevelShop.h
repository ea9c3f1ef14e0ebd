#pragma once
// The shop reached during a level: first a short selection (packs 5 and 4, coin rows 6 and 7)
// and a "more" item that expands to the whole shop table. The opener's continuation (element 0
// of the parameters) runs when the shop closes, or as part of a grant.
//
// Template fields: those of UIEffectPanel, and "Grid" (the list content), "scrollRect"
// (ScrollRect), item templates "GiftItem", "GoldItem", "MoreItem" (first child is its button),
// "PropsItem" (each item's first child carries a ShopItemAnim), "CloseBtn" (Button),
// "ADBtnObj" / "ADGoldIndex" (an optional watch-ad coin button and the coin row it grants),
// "EaseIndex" (ease of the slide-in, a number or a name).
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
  // The short selection, in list order; kMoreRow marks the "more" item.
  static constexpr int kMoreRow = -1;
  static constexpr int kDefaultRows[] = {5, 4, 6, 7};

  engine::Handle<engine::GameObject> Grid;
  engine::Handle<engine::ScrollRect> scrollRect;
  engine::Handle<engine::GameObject> GiftItem, GoldItem, MoreItem, PropsItem;
  engine::Handle<engine::Button> CloseBtn;
  engine::Handle<engine::GameObject> ADBtnObj;
  int ADGoldIndex = 6;
  engine::Ease EaseIndex = engine::Ease::OutBack;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  void OnClickClose();
  void OnClickMore();
  void OnClickADGoldItem(int index);

  // The items listed, in order: shop rows, and kMoreRow for the "more" item.
  const std::vector<int>& Rows() const { return rows_; }
  bool GridBuilt() const { return grid_built_; }
  bool ShowsAll() const { return full_; }

  // The rise of the panel's bottom edge over a banner of `banner` design units, or 0 when the
  // screen has no room below the design height for it.
  static float BannerLift(float banner, float screenW, float screenH);

 protected:
  void Start() override;

 private:
  engine::Routine InitGrid(bool full);
  engine::GameObject* AddItem(int row, int position);

  std::vector<int> rows_;
  bool grid_built_ = false;
  bool full_ = false;
};

}  // namespace brelm
