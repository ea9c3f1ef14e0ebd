#pragma once
// The game's right-to-left text: a rich text that keeps what was assigned (logical order) and
// shows it shaped and laid out right to left when it holds right-to-left letters or forced fixing
// is on. The localisation passes work only on this kind of text; plain engine::Text is left
// alone by them.
//
// Template type "RTLText": every field of "Text", plus "farsi", "preserveNumbers", "fixTags",
// "forceFix" (the four shaping options) and "isChangeLang".
#include <memory>
#include <string>

#include "engine/assets/template.h"
#include "engine/text/rtl_fix.h"
#include "engine/ui/text.h"

namespace brelm {

class RTLText : public engine::Text, public engine::TemplateFields {
 public:
  static constexpr const char* kTypeName = "RTLText";

  // On in a template for a text that localisation must never touch (names, numbers).
  bool isChangeLang = false;
  // On while a localisation pass has turned this text from left to right alignment.
  bool IsAlignment = false;

  std::string TypeName() const override { return kTypeName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  // Stores the text as assigned and reshapes what is shown (also when only the options changed
  // since the last assignment).
  void SetText(const std::string& t) override;
  // The assigned text, before shaping (what localisation compares).
  const std::string& OriginalText() const { return text_; }
  // What is drawn: the fixed text, or the assigned one.
  const std::string& ShownText() const { return shown_; }
  // True when the shown text is in display order (drawn with Direction::Visual).
  bool IsShaped() const { return visual_; }

  // The four shaping options; setting one reshapes the current text.
  bool farsi() const { return options_.farsi; }
  bool preserveNumbers() const { return options_.preserve_numbers; }
  bool fixTags() const { return options_.fix_tags; }
  bool forceFix() const { return options_.force_fix; }
  void SetFarsi(bool on);
  void SetPreserveNumbers(bool on);
  void SetFixTags(bool on);
  void SetForceFix(bool on);
  const engine::text::RtlOptions& options() const { return options_; }
  // All four at once, reshaping once.
  void SetOptions(const engine::text::RtlOptions& options);

 protected:
  const std::string& shownText() const override { return shown_; }
  Direction shownDirection() const override { return visual_ ? Direction::Visual : direction; }

 private:
  void Reshape();
  engine::text::RtlOptions options_{};  // farsi on, numbers off, tags on, force off
  std::string shown_;
  bool visual_ = false;
};

}  // namespace brelm
