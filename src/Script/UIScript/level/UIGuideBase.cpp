/*
 * Runs one tutorial step on screen. OnEnter checks the pieces, starts the arming delay and calls
 * InitGuide, which lifts the module, hooks its tap, tints the mask and asks GuideController for
 * the text. The answer starts the typing coroutine, while Update applies the lifted sorting order
 * and keeps the finger on the module. A tap then either ends the step through GuideController or
 * closes the overlay as a skip, and EndCanvas puts the module's sorting back. The traits set by
 * each subclass decide which of these parts run.
 */
#include "src/Script/UIScript/level/UIGuideBase.h"

#include "engine/core/frame_work.h"
#include "engine/ui/hash.h"

#include "engine/text/unicode.h"
#include "src/Script/UIScript/team/UINull.h"
#include "src/app/DebugUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/ActivityService.h"
#include "src/level/flow/GuideController.h"
#include "src/ui/ImageMask.h"
#include "src/ui/TypeWriter.h"

namespace brelm {

namespace {
// Walks up through the parents and puts each name in front, so C inside B inside A gives "A/B/C".
// A null object gives an empty path.
std::string PathOf(engine::GameObject* o) {
  std::string path;
  for (; o; o = o->parent()) path = path.empty() ? o->name() : o->name() + "/" + path;
  return path;
}
}  // namespace

void UIGuideBase::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "MaskBtn"), MaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "MaskRect"), MaskRect);
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "GuideModule"), GuideModule);
  ctx.BindRef(TemplateContext::Field(fields, "DesText"), DesText);
  ctx.BindRef(TemplateContext::Field(fields, "Finger"), Finger);
}

void UIGuideBase::OnEnable() {
  if (traits_.startOnEnable) OnEnter();
}

void UIGuideBase::OnDisable() {
  if (lifted_) EndCanvas();
}

void UIGuideBase::OnEnter() {
  if (MaskBtn) MaskBtn->onClick.RemoveAllListeners();
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
  // OnEnter can run again on a live overlay, as SetGuideModule in UIGuide5 does; an earlier arming
  // delay or typing loop must not go on beside the new one.
  engine::StopAllCoroutines(this);
  if (Broken()) return;
  engine::StartCoroutine(this, Arm());
  InitGuide();
}

bool UIGuideBase::Broken() {
  if (!MaskBtn && !traits_.maskOptional) {
    EndBroken("has no mask");
    return true;
  }
  if (traits_.lift > 0 && !GuideModule) {
    EndBroken("has no control to highlight");
    return true;
  }
  // GuideModule is used here without a test of its own, so a subclass that sets sureBtn must also
  // set a lift above 0, which the check before this one relies on.
  if (traits_.sureBtn && !GuideModule->GetComponent<engine::Button>()) {
    EndBroken("highlights a control without a button");
    return true;
  }
  return false;
}

void UIGuideBase::EndBroken(const std::string& why) {
  DebugUtil::LogError("tutorial overlay " + PathOf(gameObject()) + " " + why + ": step " +
                      std::to_string(ActivityService::Instance().GuideID()) + " ended");
  engine::Handle<UIGuideBase> self(this);
  engine::Invoke(
      0,
      [self] {
        // If the overlay was switched off before this call runs, the current step is left alone.
        if (UIGuideBase* g = self.Get(); g && g->gameObject()->activeInHierarchy())
          GuideController::Instance().EndGuide();
      },
      this);
}

void UIGuideBase::InitGuide() {
  if (traits_.lift > 0) StartCanvas();
  if (traits_.sureBtn) {
    engine::Button* b = GuideModule->GetComponent<engine::Button>();
    // Enabling the overlay again must not stack a second handler: one tap ends one step.
    if (engine::Button* old = module_button_.Get()) old->onClick.RemoveListener(sure_token_);
    module_button_ = b;
    engine::Handle<UIGuideBase> self(this);
    sure_token_ = b->onClick.AddListener([self] {
      if (UIGuideBase* g = self.Get()) g->OnClickSureBtn();
    });
  }
  MaskScale();
  if (traits_.reactivate) {
    GuideModule->SetActive(false);
    GuideModule->SetActive(true);
  }
  // Tested after the switch-on above: a module that was merely inactive itself passes when
  // reactivate is set, but one under an inactive parent does not.
  if (traits_.lift > 0 && !GuideModule->activeInHierarchy()) {
    EndCanvas();
    EndBroken("highlights a control that is not on screen");
    return;
  }
  engine::Handle<UIGuideBase> self(this);
  GuideController::Instance().GetGuideInfo(
      [self] {
        if (UIGuideBase* g = self.Get(); g && g->Typed()) g->StartTyping();
      },
      [self] {
        if (UIGuideBase* g = self.Get()) g->CloseBySkip();
      });
}

void UIGuideBase::StartTyping() {
  // The text answer can arrive once the overlay is already off; typing is then not started.
  if (!gameObject()->activeInHierarchy()) return;
  if (DesText) DesText->SetText("");
  StrIndex = 0;
  AllStr = GuideController::Instance().GuideStr;
  // Typing counts code points, not bytes, so a character of three UTF-8 bytes appears whole in one
  // step.
  all32_ = engine::text::Utf8ToUtf32(AllStr);
  engine::StartCoroutine(this, StartTypeWriter());
}

engine::Routine UIGuideBase::StartTypeWriter() {
  co_await engine::WaitFixedStep{};
  while (Circulation()) co_await engine::WaitForSeconds{Waits};
}

bool UIGuideBase::Circulation() {
  return TypeWriter::Step(DesText.Get(), all32_, StrIndex);
}

// Undoes what OnEnter set up: for kArmDelay seconds the mask has no listener and UpMaskBtn is on,
// so an early tap on the mask does not end the step.
engine::Routine UIGuideBase::Arm() {
  co_await engine::WaitForSeconds{kArmDelay};
  AddBtnEvent();
}

void UIGuideBase::AddBtnEvent() {
  if (MaskBtn) {
    MaskBtn->onClick.RemoveAllListeners();
    engine::Handle<UIGuideBase> self(this);
    MaskBtn->onClick.AddListener([self] {
      if (UIGuideBase* g = self.Get()) g->OnClickMaskBtn();
    });
  }
  if (UpMaskBtn) UpMaskBtn->SetActive(false);
}

void UIGuideBase::RemoveBtnEvent() {
  if (MaskBtn) MaskBtn->onClick.RemoveAllListeners();
  if (UpMaskBtn) UpMaskBtn->SetActive(true);
}

// Records what EndCanvas needs to undo the lift. A canvas added here stays on the module
// afterwards with its override off, so the next step finds it as an existing canvas that did not
// override. The sorting order itself is written by Update, once IS_OVER is false.
void UIGuideBase::StartCanvas() {
  engine::Canvas* c = GuideModule->GetComponent<engine::Canvas>();
  if (!c) {
    c = GuideModule->AddComponent<engine::Canvas>();
    IsAddCanvas = true;
    IsOverrideSorting = false;
  } else {
    ModuleSortingOrder = c->sortingOrder;
    IsOverrideSorting = c->overrideSorting;
    IsAddCanvas = false;
  }
  canvas = c;
  IS_OVER = false;
  lifted_ = true;
}

void UIGuideBase::Update() {
  if (!engine::HasFrameWorkProbe(this))
    engine::SetFrameWorkProbe(this, [this] {
      // Reports work while the lift is not yet confirmed or the finger is out of place.
      return (!IS_OVER && canvas) || FingerPlacement() != finger_placed_;
    });
  // The module may still slide in when the step starts: the finger keeps to it.
  PlaceFinger();
  if (IS_OVER || !canvas) return;
  // While the override reads as off, it is written again on each update; IS_OVER is set on a later
  // update, when it reads as on.
  if (!canvas->overrideSorting) {
    canvas->overrideSorting = true;
    canvas->sortingOrder = traits_.lift;
    return;
  }
  IS_OVER = true;
}

uint64_t UIGuideBase::FingerPlacement() const {
  // Zero is also the starting value of finger_placed_, so with either object absent nothing looks
  // out of place.
  if (!Finger || !GuideModule) return 0;
  return engine::HashMix(GuideModule->transform()->chainVersion(),
                         Finger->transform()->chainVersion());
}

void UIGuideBase::PlaceFinger() {
  // Neither the module nor the finger moved since it was put there: it is still in place.
  if (FingerPlacement() == finger_placed_) return;
  if (Finger && GuideModule) {
    // The fingertip a little right of and below the module's middle, clear of its label.
    engine::RectTransform* rt = GuideModule->transform();
    const engine::Rect r = rt->rect();
    // A rect with x -50, y -20, width 100 and height 40 gives the local point (20, -8).
    const engine::Vec2 c = rt->LocalToWorld({r.x + r.width * 0.7f, r.y + r.height * 0.3f});
    Finger->transform()->SetPosition({c.x, c.y, 0});
  }
  // Read again after the move, because moving the finger changes its own version; the value from
  // before would place it anew on every update.
  finger_placed_ = FingerPlacement();
}

// May run twice for one step. An order is written back only to a canvas that was there and already
// overrode sorting; in other cases the override is switched off.
void UIGuideBase::EndCanvas() {
  IS_OVER = true;
  lifted_ = false;
  engine::Canvas* c = canvas.Get();
  if (!c) return;
  if (!IsAddCanvas && IsOverrideSorting)
    c->sortingOrder = ModuleSortingOrder;
  else
    c->overrideSorting = false;
}

void UIGuideBase::MaskScale() {
  if (!MaskBtn) return;
  if (MaskRect) MaskRect->localScale = {0, 0, 0};
  engine::GameObject* o = MaskBtn->gameObject();
  if (auto* mask = o->GetComponent<ImageMask>()) {
    mask->color = {0, 0, 0, kMaskAlpha};
    mask->SetTarget(MaskRect.Get());
  } else if (auto* g = o->GetComponent<engine::Graphic>()) {
    g->color = {0, 0, 0, kMaskAlpha};
  }
}

void UIGuideBase::OnClickMaskBtn() {
  switch (traits_.mask) {
    case MaskTap::Nothing:
      return;
    case MaskTap::End:
      GuideController::Instance().EndGuide();
      return;
    case MaskTap::RestoreAndEnd:
      EndCanvas();
      GuideController::Instance().EndGuide();
      return;
    case MaskTap::Skip:
      Skip();
      return;
  }
}

void UIGuideBase::OnClickSureBtn() {
  // The listener goes before the step ends, so a second tap on the module cannot end the following
  // step too.
  if (engine::Button* b = module_button_.Get()) b->onClick.RemoveListener(sure_token_);
  module_button_ = {};
  EndCanvas();
  GuideController::Instance().EndGuide();
}

void UIGuideBase::Skip() {
  ActivityService::Instance().SetGuideID(-1);
  UIMananger::Instance().Hide<UINull>();
  CloseBySkip();
}

void UIGuideBase::CloseBySkip() {
  if (engine::Button* b = module_button_.Get()) b->onClick.RemoveListener(sure_token_);
  module_button_ = {};
  // Clears lifted_ before the overlay is switched off, so OnDisable does not restore the module a
  // second time. OnSkipped comes last and finds the module back in place and the overlay inactive.
  EndCanvas();
  gameObject()->SetActive(false);
  if (OnSkipped) OnSkipped();
}

}  // namespace brelm
