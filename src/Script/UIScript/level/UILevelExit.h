#pragma once
// Confirms leaving a running level. Staying closes it; leaving records the quit for the
// difficulty controllers and the flying race, drops the level and goes home, where an
// interstitial may follow.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "ShowText" (Text),
// "skeletonGraphic" (SkeletonGraphic), "CloseBtn", "ExitBtn" (Buttons).
#include "engine/loop/loop.h"
#include "engine/ui/effects.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UILevelExit : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UILevelExit";
  static constexpr const char* kWarnText = "现在退出会失去1点体力";
  static constexpr const char* kIdleAnim = "default";
  static constexpr const char* kBreakAnim = "aixinposui";

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Text> ShowText;
  engine::Handle<engine::SkeletonGraphic> skeletonGraphic;
  engine::Handle<engine::Button> CloseBtn;
  engine::Handle<engine::Button> ExitBtn;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  void OnClickClose();
  void OnClickExit();
  void InitUI();
  void InitSkeleton();
  void PlaySkeleton();
  void AddBtnEvent();
  void RemoveBtnEvent();

  // The interstitial after a quit: player level, no-ads purchase and an ad ready.
  static bool WantsInters(int playerLv, bool noAd, bool ready);

 protected:
  void Start() override;

 private:
  bool Blocked() const { return UpMaskBtn && UpMaskBtn->activeSelf(); }
  engine::Routine OpenRoutine();
  void Play(const char* anim);
};

}  // namespace brelm
