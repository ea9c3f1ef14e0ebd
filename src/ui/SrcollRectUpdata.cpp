/*
 * Selecting a page works in two ways that share SCUtil::PageIndex: SetPageIndex tweens the tabs
 * and the view and then calls SCUtil::SlideAction, while InitPageIndex writes the end state at
 * once. Both refuse a bad index, store the good one, restyle the tabs and then call a bar method
 * that reads the stored index back to find the scroll position in SCUtil::PosArray. Separately,
 * Update copies the slide flag and the bar value every frame, and OutOfStep repeats its tests
 * without writing, as the probe that reports whether there is work to do.
 */
#include "src/ui/SrcollRectUpdata.h"

#include "engine/core/frame_work.h"
#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "src/ui/SCUtil.h"
#include "src/ui/ScrollItemUpdata.h"
#include "src/ui/ScrollUpItem.h"

namespace brelm {

using engine::Tweens;

// The handles are copied as they stand, so the copy refers to the same objects as the source until
// RemapReferences passes them through a map.
std::unique_ptr<engine::Component> SrcollRectUpdata::Clone() const {
  auto c = std::make_unique<SrcollRectUpdata>();
  c->_scrollRect = _scrollRect;
  c->ReferToBar = ReferToBar;
  c->NowBar = NowBar;
  c->DownArr = DownArr;
  c->BtnArr = BtnArr;
  c->BGImg = BGImg;
  c->SetEnabled(enabled());
  return c;
}

void SrcollRectUpdata::RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) {
  engine::RemapOrKeep(_scrollRect, map);
  engine::RemapOrKeep(ReferToBar, map);
  engine::RemapOrKeep(NowBar, map);
  engine::RemapOrKeep(BGImg, map);
  for (auto& h : DownArr) engine::RemapOrKeep(h, map);
  for (auto& h : BtnArr) engine::RemapOrKeep(h, map);
}

void SrcollRectUpdata::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "_scrollRect"), _scrollRect);
  ctx.BindRef(TemplateContext::Field(fields, "ReferToBar"), ReferToBar);
  ctx.BindRef(TemplateContext::Field(fields, "NowBar"), NowBar);
  ctx.BindRefs(TemplateContext::Field(fields, "DownArr"), DownArr);
  ctx.BindRefs(TemplateContext::Field(fields, "BtnArr"), BtnArr);
  ctx.BindRef(TemplateContext::Field(fields, "BGImg"), BGImg);
}

// PageAllNum is an exclusive bound, so -1 and PageAllNum itself are both logged and refused before
// PosArray is indexed with them.
bool SrcollRectUpdata::ValidPage(int index, const char* where) {
  if (index >= 0 && index < SCUtil::PageAllNum) return true;
  engine::Log::Warning(std::string("SrcollRectUpdata.") + where + ": page " + std::to_string(index) +
                       " is not 0 to 4; ignored");
  return false;
}

// The tween holds a handle instead of the raw pointer, so steps after the view is gone read 0 and
// write nothing. The view is also the tween's target, which is how SetBarValue can kill a move it
// did not keep.
void SrcollRectUpdata::MoveView(engine::ScrollRect* view, float to, float seconds, engine::Ease ease) {
  if (!view) return;
  engine::Handle<engine::ScrollRect> h(view);
  Tweens::To([h] { return h ? h->horizontalNormalizedPosition() : 0.f; },
             [h](float v) {
               if (!h) return;
               h->StopMovement();
               h->SetHorizontalNormalizedPosition(v);
             },
             to, seconds)
      .SetEase(ease)
      .SetTarget(view);
}

void SrcollRectUpdata::SetPageIndex(int index) {
  if (!ValidPage(index, "SetPageIndex")) return;
  // Stored before SetBarValue runs, since that takes the page from here and not from a parameter.
  SCUtil::PageIndex = index;
  for (int i = 0; i < SCUtil::PageAllNum; ++i) {
    const bool selected = i == index;
    if (i < int(DownArr.size()))
      if (ScrollItemUpdata* bg = DownArr[i].Get()) {
        // Without this, a quick second selection would leave two tweens resizing the same
        // background.
        Tweens::Kill(bg->transform());
        Tweens::SizeDelta(bg->transform(), {selected ? SCUtil::WidthBig : SCUtil::WidthSmall, SCUtil::HeightBig},
                          SCUtil::ItemUpdataTime);
      }
    if (i < int(BtnArr.size()))
      if (ScrollUpItem* btn = BtnArr[i].Get()) selected ? btn->SetScaleUp() : btn->SetScaleDown();
  }
  SetBarValue();
  // Called as soon as the tweens are started, without waiting for them to end.
  SCUtil::SlideAction();
}

void SrcollRectUpdata::InitPageIndex(int index) {
  if (!ValidPage(index, "InitPageIndex")) return;
  SCUtil::PageIndex = index;
  for (int i = 0; i < SCUtil::PageAllNum; ++i) {
    const bool selected = i == index;
    if (i < int(DownArr.size()))
      if (ScrollItemUpdata* bg = DownArr[i].Get()) {
        // A size tween still running would overwrite the width set on the next line.
        Tweens::Kill(bg->transform());
        ScrollUpItem::AttachRight(bg->transform(), selected ? SCUtil::WidthBig : SCUtil::WidthSmall);
      }
    if (i < int(BtnArr.size()))
      if (ScrollUpItem* btn = BtnArr[i].Get()) selected ? btn->SetUp() : btn->SetDown();
  }
  SetBarValueNotAnim();
}

void SrcollRectUpdata::SetBarValue() {
  engine::ScrollRect* view = _scrollRect.Get();
  if (!view) return;
  Tweens::Kill(view);
  MoveView(view, SCUtil::PosArray[SCUtil::PageIndex], SCUtil::ProTime, engine::Ease::Unset);
}

void SrcollRectUpdata::SetBarValueNotAnim() {
  engine::ScrollRect* view = _scrollRect.Get();
  if (!view) return;
  const float to = SCUtil::PosArray[SCUtil::PageIndex];
  // The engine's scroll bar does not drive its view, so the view is set along with the bar.
  if (engine::Scrollbar* bar = view->horizontalScrollbar.Get()) bar->SetValue(to);
  // Leftover inertia would carry the view away from the position set next.
  view->StopMovement();
  view->SetHorizontalNormalizedPosition(to);
}

void SrcollRectUpdata::OnEndDrag(engine::PointerEventData&, int index) {
  if (!ValidPage(index, "OnEndDrag")) return;
  SCUtil::PageIndex = index;
  SetPageIndex(index);
}

void SrcollRectUpdata::OnBeginDrag(engine::PointerEventData&) {}

void SrcollRectUpdata::Start() {
  engine::SetFrameWorkProbe(this, [this] { return OutOfStep(); });
}

// Must test the same conditions as Update, with the same 0.2 and 0.8 limits; if the two drift
// apart, the probe misses work or keeps reporting work that Update does not do.
bool SrcollRectUpdata::OutOfStep() const {
  if (engine::ScrollRect* view = _scrollRect.Get(); view && view->horizontal != SCUtil::IsSlide)
    return true;
  engine::Scrollbar* now = NowBar.Get();
  engine::Scrollbar* refer = ReferToBar.Get();
  if (!now || !refer) return false;
  const float v = refer->value();
  if (now->value() != v) return true;
  engine::GameObject* bg = BGImg.Get();
  return bg && bg->activeSelf() != (v <= 0.2f || v >= 0.8f);
}

void SrcollRectUpdata::Update() {
  // Done before the bars are checked, so the view follows IsSlide even when a bar is absent.
  if (engine::ScrollRect* view = _scrollRect.Get()) view->horizontal = SCUtil::IsSlide;
  engine::Scrollbar* now = NowBar.Get();
  engine::Scrollbar* refer = ReferToBar.Get();
  if (!now || !refer) return;
  const float v = refer->value();
  now->SetValue(v);
  if (engine::GameObject* bg = BGImg.Get()) {
    // The object shows near both ends of the bar, limits included: 0.2 and 0.8 show it, 0.5 hides
    // it.
    const bool show = v <= 0.2f || v >= 0.8f;
    if (bg->activeSelf() != show) bg->SetActive(show);
  }
}

}  // namespace brelm
