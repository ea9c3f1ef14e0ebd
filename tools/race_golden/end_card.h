#pragma once
// For the end-card shots of the server-held events: the card a finished event opens over the
// home screen is up, its opening over and its countdown reading as ended.
#include <string>

#include "src/Script/UIScript/events/UIEventIntro.h"
#include "src/app/UIMananger.h"
#include "src/ui/LangController.h"

namespace brelm {

inline bool EndCardUp(const std::string& panel) {
  auto* card = dynamic_cast<UIEventIntro*>(UIMananger::Instance().Created(panel));
  return card && UIMananger::Instance().GetPeekUIPanel() == panel && card->activeState &&
         card->UpMaskBtn && !card->UpMaskBtn->activeSelf() && card->TimeText &&
         card->TimeText->text() == LangController::Convert("结束");
}

}  // namespace brelm
