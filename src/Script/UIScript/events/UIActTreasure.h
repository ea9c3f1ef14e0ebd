#pragma once
// The treasure chain: the period's countdown over three cards, the step to take now and the two
// after it, locked. Free and priced steps alike pay when their button is tapped.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn", "Item" (a free step's card),
// "Item2" (a priced step's card) (objects), "Grid" (the cards' parent, a vertical layout),
// "TimeText" (text), "GeneralReward" (the preview bubble), "CloseBtn" (button).
#include <string>

#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class GeneralRewardShow;

class UIActTreasure : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIActTreasure";
  // The floating reward of a one-item step waits this long before the cards are built again.
  static constexpr float kFloatSeconds = 1.0f;

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::RectTransform> Grid;
  engine::Handle<engine::GameObject> Item;
  engine::Handle<engine::GameObject> Item2;
  engine::Handle<engine::Text> TimeText;
  engine::Handle<GeneralRewardShow> GeneralReward;
  engine::Handle<engine::Button> CloseBtn;
  // The item object of the current step when it shows exactly one item.
  engine::Handle<engine::GameObject> IsGetItem;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  void AddBtnEvent();
  void RemoveBtnEvent();

  void OnClickClose();
  void OnClickGetBtn(int step, engine::Button* btn);
  void FinishGetAward(int step);
  void OnClickDetails(int step);
  void PlayUnlockAnim(engine::RectTransform* lock);
  // Builds the three cards again.
  void RebuildCards();

 protected:
  void Start() override;

 private:
  void InitItem(int step, engine::GameObject* card);
  engine::Routine Refresh();
  engine::Routine InitGrid();
  engine::Routine AfterFloat();
  engine::Handle<engine::GameObject> current_card_;
};

}  // namespace brelm
