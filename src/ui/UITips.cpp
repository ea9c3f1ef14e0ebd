/*
 * Tips sets the text, the heights and the duration, shows the overlay and hands over to ReLoad,
 * which moves the body up and hides the overlay at the end. ReLoad reads EndY and Time, so they
 * must be set first.
 */
#include "src/ui/UITips.h"

#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "src/app/GameUtil.h"
#include "src/ui/LangController.h"

namespace brelm {

void UITips::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "UITipsCom"), UITipsCom);
  ctx.BindRef(engine::TemplateContext::Field(fields, "TipsBG"), TipsBG);
  ctx.BindRef(engine::TemplateContext::Field(fields, "TipsText"), TipsText);
}

void UITips::Tips(const std::string& message, float time) {
  Time = time;
  // For a height of 1280 the tip rises from 640 to 840.
  StartY = GameUtil::height() / 2;
  EndY = StartY + kRise;
  HintContent = message;
  if (!TipsBG || !UITipsCom) {
    engine::Log::Error("UITips: the template lacks TipsBG or UITipsCom; tip not shown: " + message);
    return;
  }
  TipsBG->transform()->SetLocalPosition({GameUtil::width() / 2, StartY, 0});
  if (TipsText) TipsText->SetText(LangController::Convert(message));
  if (!UITipsCom->activeInHierarchy()) UITipsCom->SetActive(true);
  ReLoad();
}

void UITips::ReLoad() {
  if (!TipsBG) return;
  engine::RectTransform* body = TipsBG->transform();
  // Stops the previous rise, so that two tweens do not move the same body.
  engine::Tweens::Kill(body);
  engine::Handle<engine::GameObject> com = UITipsCom;
  engine::Tweens::LocalMoveY(body, EndY, Time).OnComplete([com] {
    if (com) com->SetActive(false);
  });
}

}  // namespace brelm
