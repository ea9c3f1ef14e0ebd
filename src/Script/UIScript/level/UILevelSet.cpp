/*
 * Runs an in-level settings panel from its opening slide to its closing one. Opening stops
 * leftover tweens, redraws the two switch marks from SetService, starts the slides and lowers the
 * click mask. Leaving raises the mask and hides the panel, optionally with a callback that travels
 * as a parameter to OnExit and on to CloseAnim, which runs it once the icon has turned back and
 * then deactivates the object.
 */
#include "src/Script/UIScript/level/UILevelSet.h"

#include <any>

#include "engine/tween/tween.h"
#include "src/Script/UIScript/level/UILevelExit.h"
#include "src/app/GameUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/SoundManager.h"
#include "src/app/UIMananger.h"
#include "src/data/service/SetService.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"

namespace brelm {

namespace {

// Both lambdas test the handle, so an image destroyed in mid-fade is skipped. A getter/setter
// tween names no object by itself; SetTarget ties it to the image, for Kill(img) to find.
void FadeImage(engine::Image* img, float to, float time) {
  engine::Handle<engine::Image> h(img);
  engine::Tweens::To([h] { return h ? h->color.a : 0.0f; },
                     [h](float a) {
                       if (h) h->color.a = a;
                     },
                     to, time)
      .SetTarget(img);
}

}  // namespace

void UILevelSet::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "MaskImg"), MaskImg);
  ctx.BindRef(TemplateContext::Field(fields, "MusicBtnRect"), MusicBtnRect);
  ctx.BindRef(TemplateContext::Field(fields, "SoundBtnRect"), SoundBtnRect);
  ctx.BindRef(TemplateContext::Field(fields, "BtnParent"), BtnParent);
  ctx.BindRef(TemplateContext::Field(fields, "IconRect"), IconRect);
  ctx.BindRefs(TemplateContext::Field(fields, "AnimList"), AnimList);
  ctx.Read(fields, "AllOpenTime", AllOpenTime);
  ctx.Read(fields, "AllCloseTime", AllCloseTime);
  ctx.Read(fields, "OpenWaitTime", OpenWaitTime);
  ctx.Read(fields, "CloseWaitTime", CloseWaitTime);
  ctx.BindRef(TemplateContext::Field(fields, "CloseBtn"), CloseBtn);
  ctx.BindRef(TemplateContext::Field(fields, "MusicBtn"), MusicBtn);
  ctx.BindRef(TemplateContext::Field(fields, "SoundBtn"), SoundBtn);
  ctx.BindRef(TemplateContext::Field(fields, "ExitBtn"), ExitBtn);
}

void UILevelSet::Start() {
  engine::Handle<UILevelSet> self(this);
  // The mask is looked at when the click comes, not when it is wired, and a click after the panel
  // is gone does nothing. Without an UpMaskBtn, clicks pass.
  auto guard = [self](void (UILevelSet::*op)()) {
    return [self, op] {
      if (UILevelSet* p = self.Get(); p && !p->Blocked()) (p->*op)();
    };
  };
  if (CloseBtn) CloseBtn->onClick.AddListener(guard(&UILevelSet::OnClickClose));
  if (MusicBtn) MusicBtn->onClick.AddListener(guard(&UILevelSet::OnClickMusicBtn));
  if (SoundBtn) SoundBtn->onClick.AddListener(guard(&UILevelSet::OnClickSoundBtn));
  if (ExitBtn) ExitBtn->onClick.AddListener(guard(&UILevelSet::OnClickExit));
}

float UILevelSet::BannerLift(bool bannerShown, float screenW, float screenH) {
  if (!bannerShown || screenW <= 0) return 0;
  // The height left over, in design units, once the width is scaled to DesignW: DesignW * screenH
  // / screenW - DesignH. The lift is all or nothing: a room of 150 gives 0, a room of 151 gives
  // 180.
  const float room =
      GameUtil::DesignW * (screenH / screenW - GameUtil::DesignH / GameUtil::DesignW);
  return room > kBannerRoom ? kBannerLift : 0;
}

void UILevelSet::OnEnter(const Params& param) {
  (void)param;
  TakeParts();
  // No base pop: the buttons slide in on their own.
  if (UIGroup) {
    engine::Tweens::Kill(UIGroup.Get());
    UIGroup->alpha = 1;
  }
  // The template's opacity is readable on the first opening only, since OnExit fades the image to
  // 0. With 0.6 in the template, maskAlpha_ goes from -1 to 0.6 once, and later openings fade up
  // to that stored 0.6.
  if (engine::Image* img = MaskImg.Get()) {
    // The dim fades up to the opacity its template gives it, not to an opaque sheet.
    if (maskAlpha_ < 0) maskAlpha_ = img->color.a;
    engine::Tweens::Kill(img);
    img->color = {img->color.r, img->color.g, img->color.b, 0};
    FadeImage(img, maskAlpha_, kMaskTime);
  }
  SetMusicImg();
  SetSoundImg();
  OpenAnim();
  // OnClickClose and HideWith leave the mask up; without this a reopened panel would ignore its
  // buttons.
  Block(false);
  // Without a banner the bottom edge goes back down, so a lift from an earlier opening
  // does not stay.
  if (auto* rt = gameObject()->GetComponent<engine::RectTransform>()) {
    const float lift = BannerLift(LevelController::Instance().IsShowBanner,
                                  static_cast<float>(GameUtil::ScreenWidth()),
                                  static_cast<float>(GameUtil::ScreenHeight()));
    rt->SetOffsetMin({0, lift});
  }
}

void UILevelSet::ShowMark(engine::RectTransform* mark, bool on) {
  if (!mark) return;
  // A hide still running would switch the mark off at its end, even after a newer show, so the old
  // tween has to go first.
  engine::Tweens::Kill(mark);
  if (on) {
    mark->gameObject()->SetActive(true);
    engine::Tweens::Scale(mark, 1.0f, kMarkTime).SetTarget(mark);
    return;
  }
  engine::Handle<engine::GameObject> obj(mark->gameObject());
  engine::Tweens::Scale(mark, 0.0f, kMarkTime).SetTarget(mark).OnComplete([obj] {
    if (obj) obj->SetActive(false);
  });
}

void UILevelSet::SetMusicImg() {
  const bool on = SetService::Instance().Music();
  if (SoundManager* s = SoundManager::Instance())
    if (engine::MusicSource* m = s->AudioMusic()) m->SetVolume(on ? 1.0f : 0.0f);
  // The mark shows "off".
  ShowMark(MusicBtnRect.Get(), !on);
}

void UILevelSet::SetSoundImg() { ShowMark(SoundBtnRect.Get(), !SetService::Instance().Sound()); }

void UILevelSet::InitBtnImg() {
  SetMusicImg();
  SetSoundImg();
}

void UILevelSet::OpenAnim() {
  // The delay follows the list position: at the default 0.08 s the third button starts after 0.16
  // s. An empty entry is skipped but keeps its place in the count.
  for (size_t i = 0; i < AnimList.size(); ++i) {
    engine::RectTransform* rt = AnimList[i].Get();
    if (!rt) continue;
    engine::Tweens::Kill(rt);
    engine::Tweens::LocalMoveX(rt, 0, AllOpenTime)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(OpenWaitTime * static_cast<float>(i))
        .SetTarget(rt);
  }
  if (engine::RectTransform* icon = IconRect.Get()) {
    engine::Tweens::Kill(icon);
    engine::Tweens::RotateZ(icon, 90, kIconTime).SetEase(engine::Ease::OutBack).SetTarget(icon);
  }
}

// The end is timed by the icon's 0.3 s turn, not by the slides, so longer slide times do not
// postpone `call`. With three entries and the default 0.04 s, the delays are 0.08, 0.04 and 0 s.
void UILevelSet::CloseAnim(std::function<void()> call) {
  const size_t n = AnimList.size();
  for (size_t i = 0; i < n; ++i) {
    engine::RectTransform* rt = AnimList[i].Get();
    if (!rt) continue;
    engine::Tweens::Kill(rt);
    // The last button leaves first.
    engine::Tweens::LocalMoveX(rt, kSlideOutX, AllCloseTime)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(CloseWaitTime * static_cast<float>(n - 1 - i))
        .SetTarget(rt);
  }
  engine::Handle<engine::GameObject> obj(gameObject());
  auto finish = [obj, call = std::move(call)] {
    if (call) call();
    if (obj) obj->SetActive(false);
  };
  engine::RectTransform* icon = IconRect.Get();
  // With no icon there is no tween to wait for; unless the end ran here, `call` would be lost and
  // the panel would stay active.
  if (!icon) {
    finish();
    return;
  }
  engine::Tweens::Kill(icon);
  engine::Tweens::RotateZ(icon, 0, kIconTime)
      .SetEase(engine::Ease::OutBack)
      .SetTarget(icon)
      .OnComplete(std::move(finish));
}

void UILevelSet::OnExit(const Params& param) {
  if (engine::Image* img = MaskImg.Get()) {
    engine::Tweens::Kill(img);
    FadeImage(img, 0, kMaskTime);
  }
  std::function<void()> call;
  // The cast matches only an exact std::function<void()>. A bare lambda stored in the std::any
  // would give null and be dropped silently; HideWith's parameter type ensures the match.
  if (!param.empty())
    if (auto* f = std::any_cast<std::function<void()>>(&param[0])) call = *f;
  CloseAnim(std::move(call));
}

void UILevelSet::HideWith(std::function<void()> call) {
  Block(true);
  UIMananger::Instance().Hide<UILevelSet>({std::any(std::move(call))});
}

void UILevelSet::OnClickClose() {
  Block(true);
  UIMananger::Instance().Hide<UILevelSet>();
}

void UILevelSet::OnClickSoundBtn() {
  SetService& set = SetService::Instance();
  set.SetSound(!set.Sound());
  SetSoundImg();
}

void UILevelSet::OnClickMusicBtn() {
  if (GlobalUtil::DEV_TEST) {
    engine::Handle<UILevelSet> self(this);
    HideWith([self] {
      if (UILevelSet* p = self.Get()) p->TestWin();
    });
    return;
  }
  SetService& set = SetService::Instance();
  set.SetMusic(!set.Music());
  SetMusicImg();
}

void UILevelSet::OnClickExit() {
  HideWith([] { UIMananger::Instance().Show<UILevelExit>(); });
}

void UILevelSet::TestWin() {
  UIMananger::Instance().ShowByName("UIGameWin", {},
                                    {std::any(LevelFinishController::Instance().MatchClearNum)});
}

}  // namespace brelm
