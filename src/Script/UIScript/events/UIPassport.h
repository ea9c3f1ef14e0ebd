#pragma once
// The season pass: the key progress, the season's countdown and the activate button above a
// list of tiers, each with its free reward on the left, its number in the middle and its premium
// reward on the right.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "Grid" (the list's content),
// "TaskProText", "TaskNumText", "TimeText" (texts), "ActiveBtn", "CloseBtn", "DetailBtn"
// (buttons), "VScrollRect" (VirtualScroll), "BoxProShowAnim", "GeneralReward".
#include <string>

#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class BoxProShowAnim;
class GeneralRewardShow;
class VirtualScroll;

class UIPassport : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIPassport";
  // From this tier count on the head shows the count itself instead of the next tier.
  static constexpr int kShowOwnTier = 30;

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::RectTransform> Grid;
  engine::Handle<engine::Text> TaskProText;
  engine::Handle<engine::Text> TaskNumText;
  engine::Handle<engine::Text> TimeText;
  engine::Handle<engine::Button> ActiveBtn;
  engine::Handle<engine::Button> CloseBtn;
  engine::Handle<engine::Button> DetailBtn;
  engine::Handle<VirtualScroll> VScrollRect;
  engine::Handle<::brelm::BoxProShowAnim> BoxProShowAnim;
  engine::Handle<GeneralRewardShow> GeneralReward;
  int StartUIIndex = 0;
  int GetIndex = -1;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;
  void AddBtnEvent();
  void RemoveBtnEvent();

  // The list again after an activation; the activate button's label.
  void ActiveRefresh();
  void SetActive();
  // Fills list row `n` (0 the header, n the tier n - 1).
  void FillRow(int n, engine::GameObject* row);
  // Scrolls to the first tier with something to claim, else to the last open one.
  void MoveList();
  // The preview bubble's place for tier `t`'s free (or premium) cell.
  engine::Vec2 PreviewPos(int t, bool pay) const;

 protected:
  void Start() override;

 private:
  void DrawHead();
  void DrawCell(int t, engine::GameObject* cell, bool pay);
  void Claim(int t, bool pay);
  engine::Routine Clock();
  engine::Routine ListRoutine();
  engine::Routine LowerMask();
  bool subscribed_ = false;
};

}  // namespace brelm
