#pragma once
// The collection's milestone list: the head with the milestone in progress and its reward, the
// period's countdown, and one row per milestone that claims it once reached.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "TimeText", "ProText"
// (texts), "LeftIcon", "RightIcon" (images), "Grid" (the rows' parent), "Item" (the row
// template), "scrollRect" (ScrollRect), "BoxProShowAnim", "CloseBtn", "DetailBtn" (buttons).
#include <string>

#include "engine/loop/loop.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class BoxProShowAnim;

class UICollect : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UICollect";

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Text> TimeText;
  engine::Handle<engine::Text> ProText;
  engine::Handle<engine::Image> LeftIcon;
  engine::Handle<engine::Image> RightIcon;
  engine::Handle<engine::RectTransform> Grid;
  engine::Handle<engine::GameObject> Item;
  engine::Handle<engine::ScrollRect> scrollRect;
  engine::Handle<::brelm::BoxProShowAnim> BoxProShowAnim;
  engine::Handle<engine::Button> CloseBtn;
  engine::Handle<engine::Button> DetailBtn;
  int MaxTargetNum = -1;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void AddBtnEvent();
  void RemoveBtnEvent();
  // Redraws every row and scrolls to the one to look at.
  void RefreshList();
  // A row's tap: claim, shake the lock or nothing.
  void OnClickRow(int index);

 protected:
  void Start() override;

 private:
  void DrawHead();
  void DrawRow(int index, engine::GameObject* row, int current);
  engine::Routine Countdown();
  engine::Routine ListRoutine();
};

}  // namespace brelm
