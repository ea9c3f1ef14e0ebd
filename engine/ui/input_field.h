#pragma once
// A one-line (or multi-line) text box: a tap focuses it and starts the system's text input; typed
// text and the IME's composition show in its text component, the placeholder while it is empty.
// Typed text goes in at the caret (moved with the arrow, Home and End keys), paste inserts the
// clipboard, the limit holds for typing, pasting and committed compositions alike, and Enter
// submits a one-line field (onSubmit, then onEndEdit). What the player types is plain data: the
// text component draws it with rich text off, so "<b>" shows as typed.
#include <memory>
#include <string>

#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace brelm::engine {

class InputField : public Selectable, public IPointerClickHandler {
 public:
  Handle<Text> textComponent;
  Handle<GameObject> placeholder;
  int characterLimit = 0;  // 0 = none; counts code points
  bool multiLine = false;
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;
  UIEvent<const std::string&> onSubmit;
  // Drawn at the caret while the field has focus.
  static constexpr const char* kCaret = "|";

  std::string TypeName() const override { return "InputField"; }
  std::unique_ptr<Component> Clone() const override;

  const std::string& text() const { return text_; }
  void SetText(const std::string& t, bool notify = true);
  bool isFocused() const { return focused_; }
  const std::string& composition() const { return composition_; }
  // Code points before the caret.
  size_t caret() const { return caret_; }
  void SetCaret(size_t codePoint);
  // The string the text component shows now (text, composition and caret).
  std::string Shown() const;

  void ActivateInputField();
  void DeactivateInputField();
  // What the system's text input delivers (the focused field only).
  void AppendText(const std::string& typed);
  void SetComposition(const std::string& pending);
  void Backspace();
  void Delete();
  void MoveCaret(int by);
  void Home() { SetCaret(0); }
  void End();
  // Inserts the clipboard at the caret, line breaks made spaces in a one-line field.
  void Paste();
  void Submit();
  void OnPointerClick(PointerEventData& e) override;

 protected:
  void Start() override;
  void OnDisable() override;
  void RemapReferences(const std::function<Object*(const Object*)>& map) override;

 private:
  void Refresh();
  std::string text_;
  std::string composition_;
  size_t caret_ = 0;
  bool focused_ = false;
};

}  // namespace brelm::engine
