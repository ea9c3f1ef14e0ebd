#pragma once
// The two modal dialogs over the king screen: no pop, the input mask up while opening until one
// fixed step later and again from the closing on.
//
// Template fields: those of UIMaskedPop; the quit confirmation's action button is "ExitBtn".
#include <functional>

#include "src/app/UIMaskedPop.h"

namespace brelm {

class UILevelKingDialog : public UIMaskedPop {
 protected:
  explicit UILevelKingDialog(const char* actionField) : UIMaskedPop(false, actionField) {}
  // Goes home: the main screen opens, the event buttons re-evaluate, then `hide` runs.
  static void GoHome(std::function<void()> hide);
};

// Quitting a running king level. The spent try is not returned.
class UILevelKingExit : public UILevelKingDialog {
 public:
  static constexpr const char* kName = "UILevelKingExit";
  UILevelKingExit() : UILevelKingDialog("ExitBtn") {}
  std::string TypeName() const override { return kName; }
  void OnClickClose() override;
  void OnClickStart() override { OnClickExit(); }
  void OnClickExit();
};

// The lost king level: a free retry or the way home.
class UILevelKingFail : public UILevelKingDialog {
 public:
  static constexpr const char* kName = "UILevelKingFail";
  UILevelKingFail() : UILevelKingDialog("StartBtn") {}
  std::string TypeName() const override { return kName; }
  void OnClickClose() override;
  void OnClickStart() override;
};

}  // namespace brelm
