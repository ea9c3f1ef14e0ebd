/*
 * Keeps the assigned text and the drawn text apart. Each setter stores its input and then calls
 * Reshape, which derives the shown string and its visual flag from text_ and options_. New
 * vertices are requested there only when one of the two results differs.
 */
#include "src/ui/RTLText.h"

namespace brelm {

std::unique_ptr<engine::Component> RTLText::Clone() const {
  auto t = std::make_unique<RTLText>();
  t->CopyText(*this);
  t->isChangeLang = isChangeLang;
  t->IsAlignment = IsAlignment;
  t->options_ = options_;
  // shown_ and visual_ are not copied here but derived again, so this must come after the text and
  // the options are in place.
  t->Reshape();
  return t;
}

void RTLText::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  // Options first, so the text below is shaped with them.
  ctx.Read(fields, "farsi", options_.farsi);
  ctx.Read(fields, "preserveNumbers", options_.preserve_numbers);
  ctx.Read(fields, "fixTags", options_.fix_tags);
  ctx.Read(fields, "forceFix", options_.force_fix);
  ctx.Read(fields, "isChangeLang", isChangeLang);
  // Everything a plain text has comes through the text's own reader.
  if (const auto* reader = engine::TemplateFieldReaders::Get().Find("Text")) (*reader)(*this, fields, ctx);
  // Runs even when no "Text" reader is found, so changed options still reach the shown text.
  Reshape();
}

void RTLText::SetText(const std::string& t) {
  engine::Text::SetText(t);
  Reshape();
}

void RTLText::SetFarsi(bool on) {
  options_.farsi = on;
  Reshape();
}
void RTLText::SetPreserveNumbers(bool on) {
  options_.preserve_numbers = on;
  Reshape();
}
void RTLText::SetFixTags(bool on) {
  options_.fix_tags = on;
  Reshape();
}
void RTLText::SetForceFix(bool on) {
  options_.force_fix = on;
  Reshape();
}

void RTLText::SetOptions(const engine::text::RtlOptions& options) {
  options_ = options;
  Reshape();
}

void RTLText::Reshape() {
  engine::text::RtlShown s = engine::text::RtlShownText(text_, options_);
  // The flag counts too: an equal string with another visual flag is drawn in another direction.
  if (s.text == shown_ && s.visual == visual_) return;
  shown_ = std::move(s.text);
  visual_ = s.visual;
  SetVerticesDirty();
}

}  // namespace brelm
