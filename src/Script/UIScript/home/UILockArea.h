#pragma once
// The panel where stars buy the items of the current area: one row per item on offer, the
// area's name, the count bought and a milestone bar. A buy tap flies stars to the row, then the
// estate rules take the purchase, close the panel and play the house animation; at the next
// opening the bought row is stamped and removed, and after the area's last item the chest opens.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn", "Grid", "Item", "ExpectText",
// "StartAnimObj", "GeneralReward" (objects, the last with a GeneralRewardShow), "Title", "ProText" (texts), "BoxProShowAnim", "UILockAreaItemAnim",
// "ScrollRectCom", "CloseBtn", "ViewBtn", "BoxBtn".
#include <vector>

#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/Script/Config/model/AreaCnf.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class BoxProShowAnim;
class UILockAreaItemAnim;

class UILockArea : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UILockArea";
  static constexpr const char* kPoorColor = "#FF0000";
  static constexpr const char* kRichColor = "#EBE29D";

  engine::Handle<engine::GameObject> UpMaskBtn, Grid, Item, ExpectText, StartAnimObj, GeneralReward;
  // Where the chest preview pops, under the chest button, with its pointer on the right.
  static constexpr engine::Vec2 kPreviewAt{200, 230};
  static constexpr int kPreviewPointer = 2;
  engine::Handle<engine::Text> Title, ProText;
  engine::Handle<BoxProShowAnim> BoxProShowAnimRef;
  engine::Handle<UILockAreaItemAnim> ItemAnim;
  engine::Handle<engine::ScrollRect> ScrollRectCom;
  engine::Handle<engine::Button> CloseBtn, ViewBtn, BoxBtn;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void InitPro();
  void InitItem(const std::vector<AreaCnf>& rows);
  void OnClickItem(engine::GameObject* endObj, int areaIndex);
  void OnClickClose();
  void OnClickViewBtn();
  void OnClickBoxShow();

  // The red or light colour of a row's cost.
  static const char* CostColor(int stars, int cost) { return stars < cost ? kPoorColor : kRichColor; }

 protected:
  void Start() override;

 private:
  void FillRow(engine::GameObject* row, const AreaCnf& cnf);
  engine::GameObject* NewRow(const AreaCnf& cnf);
  engine::Routine InitGrid(std::vector<AreaCnf> rows);
  engine::Routine RefreshInitGrid(std::vector<AreaCnf> rows);
  engine::Routine AnewInitGrid(std::vector<AreaCnf> rows);
  void Mask(bool on);
  bool Blocked() const { return UpMaskBtn && UpMaskBtn->activeSelf(); }
};

}  // namespace brelm
