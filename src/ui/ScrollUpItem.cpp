/*
 * Switches a tab button between its selected and unselected looks, at once through SetUp and
 * SetDown or animated through SetScaleUp and SetScaleDown. The immediate pair also sets the
 * right-edge anchoring and the icon's pivot; the animated pair changes neither, so an immediate
 * call should lay the tab out first. All four stop a running size tween before setting a new
 * width, and the name's visibility doubles as the record of which tab is selected.
 */
#include "src/ui/ScrollUpItem.h"

#include "engine/tween/tween.h"
#include "src/ui/SCUtil.h"

namespace brelm {

using engine::Tweens;

std::unique_ptr<engine::Component> ScrollUpItem::Clone() const {
  auto c = std::make_unique<ScrollUpItem>();
  c->Icon = Icon;
  c->Name = Name;
  c->ScaleDown = ScaleDown;
  c->MoveYDown = MoveYDown;
  c->MoveYUp = MoveYUp;
  c->SetEnabled(enabled());
  return c;
}

void ScrollUpItem::RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) {
  // A handle changes only when the map returns a counterpart, so a rect outside the copied objects
  // stays referenced.
  for (auto* h : {&Icon, &Name})
    if (auto* t = h->Get())
      if (auto* m = map(t)) *h = engine::Handle<engine::RectTransform>(static_cast<engine::RectTransform*>(m));
}

void ScrollUpItem::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "Icon"), Icon);
  ctx.BindRef(engine::TemplateContext::Field(fields, "Name"), Name);
  ctx.Read(fields, "ScaleDown", ScaleDown);
  ctx.Read(fields, "MoveYDown", MoveYDown);
  ctx.Read(fields, "MoveYUp", MoveYUp);
}

void ScrollUpItem::AttachRight(engine::RectTransform* rt, float width) {
  if (!rt) return;
  rt->anchorMin.x = rt->anchorMax.x = 1;
  rt->sizeDelta.x = width;
  // The offset is measured to the pivot: width 200 with pivot 0.5 gives -100, which puts the right
  // edge exactly on the parent's.
  rt->anchoredPosition.x = -width * (1 - rt->pivot.x);
  rt->MarkChanged();
}

void ScrollUpItem::PlaceIcon(float y, engine::Vec3 scale) {
  engine::RectTransform* icon = Icon.Get();
  if (!icon) return;
  // The icon keeps its x; only the height changes with the state, and z is set to 0.
  engine::Vec3 p = icon->localPosition();
  icon->SetLocalPosition({p.x, y, 0});
  icon->localScale = scale;
  icon->MarkChanged();
}

void ScrollUpItem::SetScaleDown() {
  Tweens::Kill(transform());
  Tweens::SizeDelta(transform(), {SCUtil::WidthSmall, SCUtil::HeightBig}, SCUtil::ItemUpdataTime);
  if (Icon) Tweens::Kill(Icon.Get());
  if (Name) {
    Tweens::Kill(Name.Get());
    // SetScaleUp reads an active name as "already selected", so the name must be hidden here for
    // the next tap to work.
    Name->gameObject()->SetActive(false);
  }
  PlaceIcon(MoveYDown, {ScaleDown, ScaleDown, 0});
}

void ScrollUpItem::SetDown() {
  Tweens::Kill(transform());
  AttachRight(transform(), SCUtil::WidthSmall);
  if (Icon) {
    // Scaling works around the pivot, so with it a quarter of the way up the icon changes size
    // mostly at its top.
    Icon->pivot = {0.5f, 0.25f};
    Icon->MarkChanged();
  }
  if (Name) Name->gameObject()->SetActive(false);
  PlaceIcon(MoveYDown, {ScaleDown, ScaleDown, 0});
}

void ScrollUpItem::SetScaleUp() {
  // Already selected: a second tap must not pop the tab again.
  if (Name && Name->gameObject()->activeInHierarchy()) return;
  Tweens::Kill(transform());
  Tweens::SizeDelta(transform(), {SCUtil::WidthBig, SCUtil::HeightBig}, SCUtil::ItemUpdataTime);
  if (Icon) Tweens::Kill(Icon.Get());
  if (Name) {
    Tweens::Kill(Name.Get());
    Name->gameObject()->SetActive(true);
  }
  // Puts the icon back to full size after its tween was stopped, so the pop below starts from 1
  // and not from a half-finished scale.
  PlaceIcon(MoveYUp, {1, 1, 1});
  auto pop = [](engine::RectTransform* rt, float peak) {
    if (!rt) return;
    // The callback runs 0.06 seconds later, when the rect may be gone; a handle can be tested
    // then, a raw pointer could not.
    engine::Handle<engine::RectTransform> h(rt);
    Tweens::Scale(rt, peak, 0.06f).OnComplete([h] {
      if (auto* r = h.Get()) Tweens::Scale(r, 1.0f, 0.14f);
    });
  };
  pop(Name.Get(), 1.2f);
  pop(Icon.Get(), 1.3f);
}

void ScrollUpItem::SetUp() {
  // There is no already-selected test here, so the call lays the tab out in full from whatever
  // state it was in.
  Tweens::Kill(transform());
  AttachRight(transform(), SCUtil::WidthBig);
  if (Icon) {
    Icon->pivot = {0.5f, 0.25f};
    Icon->MarkChanged();
  }
  if (Name) Name->gameObject()->SetActive(true);
  PlaceIcon(MoveYUp, {1, 1, 1});
}

}  // namespace brelm
