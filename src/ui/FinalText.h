#pragma once
// A text that shapes Arabic whenever it is assigned: reading gives what is shown. Placed only by
// templates (type "FinalText", the fields of "Text").
#include <memory>
#include <string>

#include "engine/assets/template.h"
#include "engine/ui/text.h"

namespace brelm {

class FinalText : public engine::Text, public engine::TemplateFields {
 public:
  static constexpr const char* kTypeName = "FinalText";
  static constexpr size_t kBufferCapacity = 2048;

  FinalText();
  std::string TypeName() const override { return kTypeName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  // Logs what was shown before, then shows `value` (fixed when it holds Arabic). text() reads
  // back what is shown.
  void SetText(const std::string& value) override;
  // The right-to-left flag of the rich text: on while a fixed Arabic text is shown.
  bool isRightToLeftText() const { return rtl_; }

  // The input fixed with the Arabic settings (Farsi mode off, tags and numbers kept), in display
  // order; "" stays "".
  std::string GetFixedText(const std::string& input);

  static bool HasArabic(const std::string& text);
  static bool isArabic(char16_t c);

 protected:
  Direction shownDirection() const override { return rtl_ ? Direction::Visual : direction; }

 private:
  std::string buffer_;
  bool rtl_ = false;
};

}  // namespace brelm
