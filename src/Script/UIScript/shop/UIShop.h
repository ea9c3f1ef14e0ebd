#pragma once
// The shop page of the main screen (page 0): one vertical list with the season-pass item while
// the pass can still be activated, then every row of the shop table as a pack or a coin item,
// and a watch-ad coin button. Every grant goes through ShopController.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (input blocker), "Grid" (list
// content), "scrollRect" (ScrollRect), item templates "PassItem", "GiftItem", "GoldItem",
// "PropsItem", "MoreItem", the watch-ad button "ADBtnObj" (may be absent) and "ADGoldIndex" (the
// coin row that button grants).
#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/ui/widgets.h"
#include "src/Script/Config/model/ShopCnf.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIShop : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIShop";
  static constexpr float kEntryGapSeconds = 0.1f;
  static constexpr float kScrollTopSeconds = 0.2f;
  static constexpr float kMaskSeconds = 0.5f;

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::GameObject> Grid;
  engine::Handle<engine::ScrollRect> scrollRect;
  engine::Handle<engine::GameObject> PassItem, GiftItem, GoldItem, PropsItem, MoreItem;
  engine::Handle<engine::GameObject> ADBtnObj;
  int ADGoldIndex = 6;

  engine::Handle<engine::GameObject> PassItemClone;
  engine::Handle<engine::GameObject> GiftItemClone;
  std::vector<engine::Handle<engine::GameObject>> AllParticle;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnResume(const Params& param) override;
  void OnExit(const Params& param) override;

  void InitList();
  void SetPassItem(bool active);
  void OnClickADGoldItem(int index);

  // The entries of the last build, in order: -1 for the pass item, else the shop row.
  const std::vector<int>& Entries() const { return entries_; }
  bool GridBuilt() const { return grid_built_; }

  // Shared with the in-level shop: "<size=P%>" + the unit text but its last character +
  // "</size> " + that character. Our text renderer only takes sizes in points, so with a font
  // size the smaller part is written as "<size=N>", N being P percent of it.
  static std::string CoinText(int amount, int percent, int fontSize = 0);
  // Fills a pack item of `row` (texts and its first four items); the caller wires its button.
  static void FillGiftItem(engine::GameObject* item, const ShopCnf& row,
                           engine::GameObject* propsTemplate);
  static void FillGoldItem(engine::GameObject* item, const ShopCnf& row);
  static bool IsPack(const ShopCnf& row) { return row.PropsClass && row.PropsClass->size() > 1; }

 protected:
  void Start() override;

 private:
  engine::Routine BuildGrid();
  engine::GameObject* Place(engine::GameObject* tmpl, const std::string& name);
  void AddPassItem();
  void AddRowItem(int row);
  void CollectParticles(engine::GameObject* item);
  void SetParticles(bool on, const char* warning);

  std::vector<int> entries_;
  bool grid_built_ = false;
  bool entry_mask_ = false;
  bool entered_ = false;  // the page is the one shown  // the entry's blocker is up and will lift by itself
  // Kept apart: entering the page must not cut a grid build short, nor a rebuild the mask.
  engine::RoutineId mask_routine_{};
  engine::RoutineId build_routine_{};
};

}  // namespace brelm
