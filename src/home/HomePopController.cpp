#include "src/home/HomePopController.h"

#include <string>

#include "src/app/DebugUtil.h"
#include "src/app/UIMananger.h"
#include "src/shop/GiftPopController.h"
#include "src/shop/HomeGiftController.h"

namespace brelm {

bool HomePopController::JudgeIsPop() {
  const std::string top = UIMananger::Instance().GetPeekUIPanel();
  DebugUtil::LogWarning("HomePopController=====:" + top);
  return top == kMainControl;
}

bool HomePopController::JudgeUI2() {
  const std::string top = UIMananger::Instance().GetPeekUIPanel();
  DebugUtil::LogWarning("HomePopController JudgeUI2=====:" + top);
  return top == kLastFail;
}

void HomePopController::JudgePop() {
  if (!JudgeIsPop()) return;
  HomeGiftController::Instance().AlertGift([this](bool opened) {
    // The offers answer at once, in the step that found the main screen on top, so the last
    // fail panel cannot be on top here: the king gift stays with the fail chain's own checks.
    if (opened || !JudgeUI2()) return;
    GiftPopController::Instance().JudgeKingGift([](bool) {});
  });
}

}  // namespace brelm
