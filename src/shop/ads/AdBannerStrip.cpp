/*
 * Stretches the strip along its parent's bottom edge: the anchors span the full width, so a zero
 * width delta keeps it as wide as the parent.
 */
#include "src/shop/ads/AdBannerStrip.h"

#include "src/ui/LangController.h"

namespace brelm {

void AdBannerStrip::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.BindRef(engine::TemplateContext::Field(fields, "Label"), Label);
}

void AdBannerStrip::Place(float height) {
  engine::RectTransform* rt = gameObject()->transform();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 0};
  rt->pivot = {0.5f, 0};
  rt->anchoredPosition = {0, 0};
  rt->sizeDelta = {0, height};
  if (Label) Label->SetText(LangController::Convert("广告"));
}

}  // namespace brelm
