#pragma once
// The level's settings pop-up: music and sound switches, close, and the way out of the level
// through UILevelExit. Its buttons slide in one after another; the settings icon turns while it
// is open. In developer mode the music button wins the running level instead.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "MaskImg" (Image),
// "MusicBtnRect", "SoundBtnRect", "BtnParent", "IconRect" (RectTransforms), "AnimList"
// (RectTransforms), "AllOpenTime", "AllCloseTime", "OpenWaitTime", "CloseWaitTime" (seconds),
// "CloseBtn", "MusicBtn", "SoundBtn", "ExitBtn" (Buttons).
#include <functional>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"

namespace brelm {

class UILevelSet : public UIEffectPanel {
 public:
  static constexpr const char* kName = "UILevelSet";
  // Extra screen height (design units) above which a showing banner lifts the panel.
  static constexpr float kBannerRoom = 150;
  static constexpr float kBannerLift = 180;
  static constexpr float kMarkTime = 0.2f;
  static constexpr float kMaskTime = 0.2f;
  static constexpr float kIconTime = 0.3f;
  static constexpr float kSlideOutX = 300;

  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::Image> MaskImg;
  engine::Handle<engine::RectTransform> MusicBtnRect;
  engine::Handle<engine::RectTransform> SoundBtnRect;
  engine::Handle<engine::RectTransform> BtnParent;
  engine::Handle<engine::RectTransform> IconRect;
  std::vector<engine::Handle<engine::RectTransform>> AnimList;
  float AllOpenTime = 0.3f;
  float AllCloseTime = 0.2f;
  float OpenWaitTime = 0.08f;
  float CloseWaitTime = 0.04f;
  engine::Handle<engine::Button> CloseBtn;
  engine::Handle<engine::Button> MusicBtn;
  engine::Handle<engine::Button> SoundBtn;
  engine::Handle<engine::Button> ExitBtn;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEnter(const Params& param) override;
  // param[0], when it is a std::function<void()>, runs once the closing animation is over.
  void OnExit(const Params& param) override;

  void OnClickClose();
  void OnClickMusicBtn();
  void OnClickSoundBtn();
  void OnClickExit();

  void SetMusicImg();
  void SetSoundImg();
  void InitBtnImg();
  void OpenAnim();
  void CloseAnim(std::function<void()> call);
  void TestWin();

  // The lift of the bottom edge for a banner at this screen size (0: none).
  static float BannerLift(bool bannerShown, float screenW, float screenH);

 protected:
  void Start() override;

 private:
  bool Blocked() const { return UpMaskBtn && UpMaskBtn->activeSelf(); }
  void Block(bool on) {
    if (UpMaskBtn) UpMaskBtn->SetActive(on);
  }
  void HideWith(std::function<void()> call);
  static void ShowMark(engine::RectTransform* mark, bool on);

  // The dim's own opacity from the template; the fade runs up to it.
  float maskAlpha_ = -1;
};

}  // namespace brelm
