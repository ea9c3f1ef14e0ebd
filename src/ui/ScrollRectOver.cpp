/*
 * Turns a horizontal drag on the pages view into a snap to one page. Beginning a drag refreshes
 * the flick threshold and stops a running snap, each drag event overwrites the stored movement,
 * and the end of the drag combines the view's position with that last movement to choose the page.
 * It then starts the snap and passes the index to the tab bar. The current page, page positions,
 * threshold and the switch that allows sliding are held in SCUtil, not in the component.
 */
#include "src/ui/ScrollRectOver.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/tween/tween.h"
#include "src/app/GameUtil.h"
#include "src/ui/SCUtil.h"
#include "src/ui/SrcollRectUpdata.h"

namespace brelm {

namespace {

// A whole text read as a decimal number; anything else answers false.
bool ParseDecimal(const std::string& text, float& out) {
  if (text.empty()) return false;
  const char* b = text.data();
  const char* e = b + text.size();
  // std::from_chars does not accept a leading plus sign, so it is skipped by hand.
  if (*b == '+') ++b;
  float v = 0;
  auto [p, ec] = std::from_chars(b, e, v, std::chars_format::general);
  // The end check refuses trailing text such as "12px", and the finite check is needed because
  // from_chars also reads "inf" and "nan".
  if (ec != std::errc() || p != e || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string ShortFloat(float v) {
  char buf[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float. It
  // adds no terminator, hence the string built from the two pointers.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}
}  // namespace

std::unique_ptr<engine::Component> ScrollRectOver::Clone() const {
  // _scrollRect is not copied: the clone looks up the view on its own object through Start or
  // view().
  auto c = std::make_unique<ScrollRectOver>();
  c->srcollRectUpdata = srcollRectUpdata;
  c->_InputField = _InputField;
  c->DexText = DexText;
  c->SetEnabled(enabled());
  return c;
}

void ScrollRectOver::RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) {
  engine::RemapOrKeep(srcollRectUpdata, map);
  engine::RemapOrKeep(_InputField, map);
  engine::RemapOrKeep(DexText, map);
}

void ScrollRectOver::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "srcollRectUpdata"), srcollRectUpdata);
  ctx.BindRef(TemplateContext::Field(fields, "_InputField"), _InputField);
  ctx.BindRef(TemplateContext::Field(fields, "DexText"), DexText);
}

void ScrollRectOver::Start() {
  _scrollRect = engine::Handle<engine::ScrollRect>(gameObject()->GetComponent<engine::ScrollRect>());
}

engine::ScrollRect* ScrollRectOver::view() {
  // A drag can arrive in the frame the view was made, before Start.
  if (!_scrollRect) Start();
  return _scrollRect.Get();
}

int ScrollRectOver::NearestPage(float position) {
  int best = 0;
  // Only a page less than 1 away can replace page 0. For pages at 0.25 and 0.5, position 0.4 is
  // 0.15 and 0.1 away, so the second wins.
  float best_distance = 1;
  for (int i = 0; i < SCUtil::PageAllNum; ++i) {
    float d = std::fabs(SCUtil::PosArray[i] - position);
    if (d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  return best;
}

void ScrollRectOver::OnBeginDrag(engine::PointerEventData&) {
  if (!SCUtil::IsSlide) return;
  if (engine::InputField* field = _InputField.Get()) {
    float v;
    // Empty or unreadable text leaves the previous threshold in force.
    if (ParseDecimal(field->text(), v)) SCUtil::RollDistance = v;
  }
  // A snap still running would pull the view against the finger.
  if (engine::ScrollRect* sr = view()) engine::Tweens::Kill(sr);
}

void ScrollRectOver::OnDrag(engine::PointerEventData& e) {
  // Events come in design units; the threshold is in screen pixels.
  float per_pixel = GameUtil::RatioW();
  // At a ratio of 0.5, a movement of 20 design units is 40 pixels.
  DifferenceValue = per_pixel > 0 ? e.delta.x / per_pixel : e.delta.x;
}

void ScrollRectOver::OnEndDrag(engine::PointerEventData&) {
  if (!SCUtil::IsSlide) return;
  engine::ScrollRect* sr = view();
  if (!sr) return;
  int index = NearestPage(sr->horizontalNormalizedPosition());
  if (engine::Text* t = DexText.Get()) t->SetText(ShortFloat(DifferenceValue));
  // A flick counts only while the nearest page is still the current one, so a drag that has
  // already reached another page does not advance twice. With threshold 10 on page 2, a last
  // movement of -25 leads to page 3.
  if (std::fabs(DifferenceValue) > SCUtil::RollDistance && index == SCUtil::PageIndex) {
    // This bound is separate from PageAllNum and lets the index reach 4, so a change in the number
    // of pages has to be carried over here.
    if (index <= 3 && DifferenceValue < 0)
      ++index;
    else if (index > 0 && DifferenceValue > 0)
      --index;
  }
  SrcollRectUpdata::MoveView(sr, SCUtil::PosArray[index], SCUtil::OnEndDragTime, engine::Ease::OutFlash);
  SCUtil::PageIndex = index;
  SrcollRectUpdata* bar = srcollRectUpdata.Get();
  // Without a bar bound on this component, the one registered in SCUtil is told instead.
  if (!bar) bar = SCUtil::srcollRectUpdata.Get();
  if (bar) bar->SetPageIndex(index);
}

}  // namespace brelm
