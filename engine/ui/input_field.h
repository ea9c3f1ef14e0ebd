#pragma once
// A one-line (or multi-line) text box: a tap focuses it and starts the system's text input; typed
// text and the IME's composition show in its text component, the placeholder while it is empty.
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

  std::string TypeName() const override { return "InputField"; }
  std::unique_ptr<Component> Clone() const override;

  const std::string& text() const { return text_; }
  void SetText(const std::string& t, bool notify = true);
  bool isFocused() const { return focused_; }
  const std::string& composition() const { return composition_; }

  void ActivateInputField();
  void DeactivateInputField();
  // What the system's text input delivers (the focused field only).
  void AppendText(const std::string& typed);
  void SetComposition(const std::string& pending);
  void Backspace();
  void OnPointerClick(PointerEventData& e) override;

 protected:
  void Start() override;
  void OnDisable() override;
  void RemapReferences(const std::function<Object*(const Object*)>& map) override;

 private:
  void Refresh();
  std::string text_;
  std::string composition_;
  bool focused_ = false;
};

}  // namespace brelm::engine
