/*
 * Fits a panel under the safe area by moving its top anchor, a fraction of the parent's height.
 * TakeParts has to run first, because the other methods do nothing until UIRect is set. The inset
 * is kept in GameUtil and shared by all panels.
 */
#include "src/app/UIPanel.h"

#include "src/app/GameUtil.h"

namespace brelm {

void UIPanel::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "PopUp"), PopUp);
}

void UIPanel::TakeParts() {
  if (parts_taken_) return;
  parts_taken_ = true;
  UIGroup = gameObject()->GetComponent<engine::CanvasGroup>();
  UIRect = transform();
  // Landscape is not a mode this game runs in; panels keep their anchors there.
  if (!GameUtil::IsPortrait()) return;
  // Negative means not measured yet. With a design width of 1080 on a screen 1440 wide, 120 pixels
  // become 90 units.
  if (GameUtil::SafeAreaH < 0) {
    // The first panel measures the inset for everyone.
    float inset = (float(GameUtil::ScreenHeight()) - GameUtil::SafeAreaTopEdge()) *
                  (GameUtil::DesignW / float(GameUtil::ScreenWidth()));
    GameUtil::SafeAreaH = inset <= 0 ? 0 : inset;
  }
  if (GameUtil::SafeAreaH > 0)
    UIRect->anchorMax = {1, 1 - GameUtil::SafeAreaH / GameUtil::height()};
}

void UIPanel::ResetUIRect() {
  if (!UIRect || !GameUtil::IsPortrait()) return;
  UIRect->anchorMax = {1, 1};
}

void UIPanel::SetUIRect(float addHight) {
  if (!UIRect || !(addHight < GameUtil::SafeAreaH)) return;
  UIRect->anchorMax = {1, 1 + addHight / GameUtil::height()};
}

void UIPanel::SetRect(float addHight) {
  if (!UIRect || !(addHight < GameUtil::SafeAreaH)) return;
  // With height 2000, inset 100 and addHight 40 the anchor is 1 - 60 / 2000 = 0.97.
  UIRect->anchorMax = {1, 1 - (GameUtil::SafeAreaH - addHight) / GameUtil::height()};
}

}  // namespace brelm
