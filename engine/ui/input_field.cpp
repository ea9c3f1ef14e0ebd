#include "engine/ui/input_field.h"

#include "engine/ui/input.h"

namespace brelm::engine {
namespace {

InputField* g_focused = nullptr;

size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Keeps at most `limit` code points.
std::string CutToCodePoints(const std::string& s, size_t limit) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == limit) return s.substr(0, i);
      ++n;
    }
  }
  return s;
}

void PopLastCodePoint(std::string& s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace

std::unique_ptr<Component> InputField::Clone() const {
  auto f = std::make_unique<InputField>();
  f->CopySelectable(*this);
  f->textComponent = textComponent;
  f->placeholder = placeholder;
  f->characterLimit = characterLimit;
  f->multiLine = multiLine;
  f->text_ = text_;
  return f;
}

void InputField::RemapReferences(const std::function<Object*(const Object*)>& map) {
  Selectable::RemapReferences(map);
  if (Text* t = textComponent.Get()) textComponent = Handle<Text>(static_cast<Text*>(map(t)));
  if (GameObject* p = placeholder.Get()) placeholder = Handle<GameObject>(static_cast<GameObject*>(map(p)));
}

void InputField::Start() { Refresh(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  if (focused_) DeactivateInputField();
}

void InputField::SetText(const std::string& t, bool notify) {
  std::string v = characterLimit > 0 ? CutToCodePoints(t, size_t(characterLimit)) : t;
  if (!multiLine)
    for (auto& c : v)
      if (c == '\n' || c == '\r') c = ' ';
  if (v == text_) return;
  text_ = v;
  Refresh();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  if (g_focused && g_focused != this) g_focused->DeactivateInputField();
  g_focused = this;
  focused_ = true;
  Handle<InputField> self(this);
  SdlInput::SetTextSink(
      [self](const std::string& typed) {
        if (InputField* f = self.Get()) f->AppendText(typed);
      },
      [self](const std::string& pending) {
        if (InputField* f = self.Get()) f->SetComposition(pending);
      },
      [self](int key) {
        InputField* f = self.Get();
        if (!f) return;
        if (key == SdlInput::kBackspace) f->Backspace();
        if (key == SdlInput::kEnter) {
          if (f->multiLine) f->AppendText("\n");
          else f->DeactivateInputField();
        }
        if (key == SdlInput::kEscape) f->DeactivateInputField();
      });
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  composition_.clear();
  if (g_focused == this) {
    g_focused = nullptr;
    SdlInput::ClearTextSink();
  }
  Refresh();
  onEndEdit.Invoke(text_);
}

void InputField::AppendText(const std::string& typed) {
  composition_.clear();
  if (characterLimit > 0 && CodePoints(text_) >= size_t(characterLimit)) {
    Refresh();
    return;
  }
  SetText(text_ + typed);
}

void InputField::SetComposition(const std::string& pending) {
  composition_ = pending;
  Refresh();
}

void InputField::Backspace() {
  if (!composition_.empty()) return;  // the IME edits its own composition
  if (text_.empty()) return;
  std::string t = text_;
  PopLastCodePoint(t);
  SetText(t);
}

void InputField::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  ActivateInputField();
}

void InputField::Refresh() {
  std::string shown = text_;
  // The composition shows underlined-like in a lighter colour until the IME commits it.
  if (!composition_.empty()) shown += "<color=#8A8A8A>" + composition_ + "</color>";
  if (Text* t = textComponent.Get()) {
    t->richText = !composition_.empty();
    t->SetText(shown);
  }
  if (GameObject* p = placeholder.Get()) p->SetActive(text_.empty() && composition_.empty());
}

}  // namespace brelm::engine
