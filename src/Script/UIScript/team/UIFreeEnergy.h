#pragma once
// The list of energy gifts team mates sent the player, one energy each to claim; from it the
// player can also go to the page of teams or buy energy. Opened only from the refill panel.
//
// Its display states (SwitchState): 1 gifts listed, 2 loading, 3 no gifts, 4 not in a team.
// States 1, 3 and 4 are final until the panel opens again, so a late list or the 3-s time-out
// cannot undo them.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn", "FreeNum" (Text), "Group1".."Group4",
// "Grid" (the rows' parent), "Item" (row template: a first child holding "Name", "Describe" and
// the button "AddBtn"), "CircleCom" (spinner), "CloseBtn", "RequestBtn", "JoinBtn", "BuyBtn".
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"
#include "src/data/model/FreeEne.h"

namespace brelm {

class UIFreeEnergy : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIFreeEnergy";
  static constexpr int kListed = 1, kLoading = 2, kNoGifts = 3, kNoTeam = 4;
  static constexpr float kTimeoutSeconds = 3;
  // The width a claimed row keeps while it folds away.
  static constexpr float kRowWidth = 806;
  static constexpr float kFoldSeconds = 0.2f;

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Text> FreeNum;
  engine::Handle<engine::GameObject> Group1, Group2, Group3, Group4;
  engine::Handle<engine::RectTransform> Grid;
  engine::Handle<engine::GameObject> Item;
  engine::Handle<engine::GameObject> CircleCom;
  engine::Handle<engine::Button> CloseBtn, RequestBtn, JoinBtn, BuyBtn;

  std::vector<FreeEne> freeEnes;
  bool IsEndState = false;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void SwitchState(int state);
  void OnClickClose();
  void RequestEnergy();
  void OnClickJoin();
  void OnClickBuyEnergy();
  // Claims the gift of `row` (the row's "AddBtn"); does nothing while that gift's claim is
  // already on its way.
  void OnClickAdd(engine::GameObject* row, const FreeEne& gift);
  void RemoveBtnEvent();
  void AddBtnEvent();

  int State() const { return state_; }
  // Gifts whose claim is on its way to the data service.
  bool Pending(int64_t id) const { return pending_.count(id) > 0; }

 protected:
  void Start() override;

 private:
  engine::Routine MaskRoutine();
  engine::Routine TimeoutRoutine();
  engine::Routine BuildRows(std::vector<FreeEne> list);
  void FillRow(engine::GameObject* row, const FreeEne& gift, int index);
  void Leave(engine::GameObject* row);
  bool Blocked() const { return UpMaskBtn && UpMaskBtn->activeSelf(); }

  int state_ = 0;
  uint64_t opening_ = 0;  // answers to an earlier opening are dropped
  std::set<int64_t> pending_;
};

}  // namespace brelm
