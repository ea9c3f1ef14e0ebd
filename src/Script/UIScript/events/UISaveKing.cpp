/*
 * Writes the day's count into the label on each opening and hands the start button on to
 * LevelController. Nothing about the tries is kept here, so the label shows the count as it stood
 * at the last OnEnter.
 */
#include "src/Script/UIScript/events/UISaveKing.h"

#include <string>

#include "src/app/UIMananger.h"
#include "src/data/service/SaveKingModel.h"
#include "src/level/LevelController.h"
#include "src/level/flow/SaveKingController.h"
#include "src/ui/ShadowedText.h"

namespace brelm {

void UISaveKing::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIMaskedPop::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "ShowText"), ShowText);
  ctx.BindRef(TemplateContext::Field(fields, "DescribeText"), DescribeText);
  ctx.BindRef(TemplateContext::Field(fields, "BtnText"), BtnText);
}

void UISaveKing::OnEnter(const Params& param) {
  UIMaskedPop::OnEnter(param);
  // With a count of 2 and a MaxPlayNum of 3 this reads "2/3".
  SetShadowedText(ShowText.Get(), std::to_string(SaveKingModel::Instance().ToDayCount()) + "/" +
                                      std::to_string(SaveKingController::MaxPlayNum));
}

void UISaveKing::OnClickStart() { LevelController::Instance().StartSaveKing(); }

void UISaveKing::OnClickClose() { UIMananger::Instance().Hide<UISaveKing>(); }

}  // namespace brelm
