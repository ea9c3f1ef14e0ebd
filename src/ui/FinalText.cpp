#include "src/ui/FinalText.h"

#include "engine/platform/log.h"
#include "engine/text/rtl_fix.h"
#include "src/ui/RTLSupportA.h"

namespace brelm {

FinalText::FinalText() { buffer_.reserve(kBufferCapacity); }

std::unique_ptr<engine::Component> FinalText::Clone() const {
  auto t = std::make_unique<FinalText>();
  t->CopyText(*this);
  t->rtl_ = rtl_;
  return t;
}

void FinalText::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  if (const auto* reader = engine::TemplateFieldReaders::Get().Find("Text")) (*reader)(*this, fields, ctx);
}

void FinalText::SetText(const std::string& value) {
  engine::Log::Error("FinalText text:" + text_);
  if (value.empty() || !HasArabic(value)) {
    rtl_ = false;
    engine::Text::SetText(value);
    return;
  }
  // The platform's fix already gives display order, so the reversal the rich text's
  // right-to-left flag would undo is not needed: the flag draws the text as it stands.
  rtl_ = true;
  engine::Text::SetText(GetFixedText(value));
  SetVerticesDirty();
}

std::string FinalText::GetFixedText(const std::string& input) {
  if (input.empty()) return input;
  engine::text::RtlOptions o;
  o.farsi = false;
  o.fix_tags = true;
  o.preserve_numbers = true;
  buffer_.clear();
  buffer_ += engine::text::RtlFix(input, o);
  return buffer_;
}

bool FinalText::HasArabic(const std::string& text) { return RTLSupportA::HasArabic(text); }
bool FinalText::isArabic(char16_t c) { return RTLSupportA::isArabic(c); }

}  // namespace brelm
