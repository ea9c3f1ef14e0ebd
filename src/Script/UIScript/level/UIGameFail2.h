#pragma once
// The warning on the way out of a lost level that had already earned live-event rewards: it
// lists what a give-up loses (at most two rows) and offers the same continue for 900 coins.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "Items" (objects, each with
// a child Image "Icon" and a child Text "Num"), "CollectItem" (object), "CollectNum" (Text),
// "PriceText" (Text), "PlayBtn", "CloseBtn" (Buttons), "GoldNum" (int).
#include <vector>

#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UIGameFail2 : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UIGameFail2";
  static constexpr int kMaxRows = 2;

  engine::Handle<engine::GameObject> UpMaskBtn;
  std::vector<engine::Handle<engine::GameObject>> Items;
  engine::Handle<engine::GameObject> CollectItem;
  engine::Handle<engine::Text> CollectNum;
  engine::Handle<engine::Text> PriceText;
  engine::Handle<engine::Button> PlayBtn;
  engine::Handle<engine::Button> CloseBtn;
  int GoldNum = 900;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void InitUI();
  void OnClickPlay();
  void OnClickClose();
  void AddBtnEvent();
  void RemoveBtnEvent();

  // True once the rows of this opening are filled.
  bool RowsBuilt() const { return rows_built_; }

 protected:
  void Start() override;

 private:
  bool Blocked() const { return UpMaskBtn && UpMaskBtn->activeSelf(); }
  engine::Routine InitGrid();
  bool rows_built_ = false;
};

}  // namespace brelm
