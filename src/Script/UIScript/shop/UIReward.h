#pragma once
// The common reward pop-up: shows the pending rewards in up to three rows, lets them float, and
// when tapped away flies each one to its counter, pulses the counter and runs the continuation.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn", "Grid", "GridH", "Item" (objects;
// "Item"'s first child carries a UIRewardItemAnim and holds an Image "Icon" and a Text "Num"),
// "AlphaObj" (list of objects hidden while the items fly), "CloseBtns" (Buttons that close).
#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"
#include "src/shop/UIRewardClass.h"

namespace brelm {

class UIRewardItemAnim;

class UIReward : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIReward";
  static constexpr const char* kParticle = "Assets/OtherPrefab/RewardLizi/lizigoumaizakai";
  // Above the panels (which share the root canvas's order), below the tutorial overlays.
  static constexpr int kSparkSortingOrder = 105;
  static constexpr int kMaxShown = 9;
  // The blocker lifts this long after opening, so a stray tap cannot close it unseen.
  static constexpr float kInputWait = 0.5f;
  // After an item lands, its continuation runs this much later, particle or not.
  static constexpr float kCallDelay = 0.5f;

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::GameObject> Grid;
  engine::Handle<engine::GameObject> GridH;
  engine::Handle<engine::GameObject> Item;
  std::vector<engine::Handle<engine::GameObject>> AlphaObj;
  std::vector<engine::Handle<engine::Button>> CloseBtns;

  std::vector<engine::Handle<engine::GameObject>> ItemList;
  std::vector<engine::Handle<UIRewardItemAnim>> ItemAnimList;
  engine::Handle<engine::GameObject> UpUITransform;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  void OnClickClose();

  // Rows of the layout for n entries, top to bottom: how many items each row holds.
  static std::vector<int> RowSizes(int n);
  // The count label of an item: "+30m" for 1800 s of unlimited energy, "x5" otherwise.
  static std::string NumText(int propsId, int propsNum);

  bool GridBuilt() const { return grid_built_; }
  bool Closing() const { return closing_; }

 protected:
  void Start() override;

 private:
  engine::Routine InputWait();
  engine::Routine InitGrid();
  engine::Routine CloseRoutine();
  void SetItem(engine::GameObject* row, const UIRewardClass& entry);
  void FlyItem(int index, int count);
  void Arrive(int index, engine::Vec2 at);
  engine::GameObject* FindUpper() const;

  bool grid_built_ = false;
  bool closing_ = false;
  bool call_scheduled_ = false;
};

}  // namespace brelm
