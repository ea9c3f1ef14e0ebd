/*
 * Handles the buttons of the king level's quit and failure dialogs. Going home asks for the main
 * screen first and hides the old panels only in its callback, so they stay up until then; GoHome
 * shares that order between the dialogs, while a retry goes through LevelKingController.
 */
#include "src/Script/UIScript/level/UILevelKingDialog.h"

#include <utility>

#include "src/app/UIMananger.h"
#include "src/events/HomeActController.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/flow/LevelKingController.h"

namespace brelm {

// hide is called unchecked, so it must not be empty.
void UILevelKingDialog::GoHome(std::function<void()> hide) {
  UIMananger::Instance().ShowByName(UIMananger::kMainControl,
                                    [hide = std::move(hide)](UIPanel*) { hide(); });
  HomeActController::Instance().RefreshHomeBtn();
}

void UILevelKingExit::OnClickClose() { UIMananger::Instance().Hide<UILevelKingExit>(); }

void UILevelKingExit::OnClickExit() {
  GoHome([] {
    UIMananger& ui = UIMananger::Instance();
    ui.Hide<UILevelKingExit>();
    ui.HideByName("UILevelKing");
  });
}

void UILevelKingFail::OnClickClose() {
  GoHome([] {
    UIMananger& ui = UIMananger::Instance();
    // The level screen is hidden only for finish type 1; the dialog is hidden either way.
    if (LevelFinishController::Instance().FinishType == 1) ui.HideByName("UILevelKing");
    ui.Hide<UILevelKingFail>();
  });
}

void UILevelKingFail::OnClickStart() {
  LevelKingController::Instance().ExeRetry([] { LevelController::Instance().RetryLevelSaveKing(); });
}

}  // namespace brelm
