/*
 * Edits a UTF-8 string at a caret and shows it through a Text component. Activating a field makes
 * it the single focused one and points SdlInput's text sink at it; typed text, key presses and IME
 * composition then arrive as calls on the field. Edits build a new string and pass it to SetText,
 * which applies the limit and line rules and notifies listeners, and Refresh pushes the result to
 * the screen. The caret counts code points, not bytes, so it goes through ByteAt before the string
 * is cut.
 */
#include "engine/ui/input_field.h"

#include "engine/ui/input.h"

#include <algorithm>

#include "engine/platform/platform.h"

namespace brelm::engine {
namespace {

InputField* g_focused = nullptr;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts as
// one.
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
      // Cuts where the next code point begins, so a character is never split: "aéb" with limit 2
      // keeps 3 bytes.
      if (n == limit) return s.substr(0, i);
      ++n;
    }
  }
  return s;
}

// The byte offset of code point `cp` (the end when past it).
size_t ByteAt(const std::string& s, size_t cp) {
  // In "aéb", code point 2 starts at byte 3, and code point 3 gives the size, 4.
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == cp) return i;
      ++n;
    }
  }
  return s.size();
}

std::string OneLine(std::string v) {
  for (auto& c : v)
    if (c == '\n' || c == '\r') c = ' ';
  return v;
}

}  // namespace

// Focus, caret and composition are not carried over. The two handles still name the original's
// objects until RemapReferences swaps them.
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
  if (!multiLine) v = OneLine(std::move(v));
  // Compared after cutting and flattening, so text that ends up the same causes neither a refresh
  // nor a notice.
  if (v == text_) return;
  // Must be measured against the old text. A caret at 3 in "abc" moves to 5 when the text becomes
  // "hello", while a caret at 1 stays at 1.
  const bool atEnd = caret_ >= CodePoints(text_);
  text_ = v;
  // A new text from code puts the caret at its end; typing moves it itself.
  caret_ = atEnd || caret_ > CodePoints(text_) ? CodePoints(text_) : caret_;
  Refresh();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  // The old field has to let go first: its deactivation clears the sink, which would wipe the
  // callbacks if they were already set below.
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
        switch (key) {
          case SdlInput::kBackspace: f->Backspace(); break;
          case SdlInput::kDelete: f->Delete(); break;
          case SdlInput::kLeft: f->MoveCaret(-1); break;
          case SdlInput::kRight: f->MoveCaret(1); break;
          case SdlInput::kHome: f->Home(); break;
          case SdlInput::kEnd: f->End(); break;
          case SdlInput::kPaste: f->Paste(); break;
          case SdlInput::kEnter:
            // The newline goes through AppendText, so it counts towards the character limit.
            if (f->multiLine) f->AppendText("\n");
            else f->Submit();
            break;
          case SdlInput::kEscape: f->DeactivateInputField(); break;
          default: break;
        }
      });
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before any listener runs, so a nested call returns at once. onEndEdit comes last, when
  // the sink is already released, so a listener can activate another field without losing its
  // sink.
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
  std::string add = multiLine ? typed : OneLine(typed);
  if (characterLimit > 0) {
    const size_t have = CodePoints(text_);
    // The sizes are unsigned, so a text already at or over the limit must give 0 instead of
    // wrapping. With a limit of 10 and 8 present, typing "abc" adds "ab".
    const size_t room = have >= size_t(characterLimit) ? 0 : size_t(characterLimit) - have;
    add = CutToCodePoints(add, room);
  }
  if (add.empty()) {
    // Nothing is added, but the composition was just dropped and has to vanish from the display.
    Refresh();
    return;
  }
  const size_t at = ByteAt(text_, caret_);
  const size_t added = CodePoints(add);
  std::string t = text_.substr(0, at) + add + text_.substr(at);
  caret_ += added;
  // SetText may take the advanced caret for one at the end. Inserting "xyz" at 2 in "abcd" makes
  // it 5, past the old length 4, so SetText moves it to 7; the saved 5 is put back.
  const size_t keep = caret_;
  SetText(t);
  caret_ = std::min(keep, CodePoints(text_));
  Refresh();
}

void InputField::SetCaret(size_t codePoint) {
  caret_ = std::min(codePoint, CodePoints(text_));
  Refresh();
}

void InputField::MoveCaret(int by) {
  if (!composition_.empty()) return;
  // A step past the start stops at 0. Left to the unsigned sum it would wrap to a huge value,
  // which SetCaret would clamp to the end.
  if (by < 0 && size_t(-by) > caret_) {
    SetCaret(0);
  } else {
    SetCaret(caret_ + by);
  }
}

void InputField::End() { SetCaret(CodePoints(text_)); }

void InputField::Paste() {
  if (!composition_.empty()) return;
  std::string clip = App::Clipboard();
  if (!clip.empty()) AppendText(clip);
}

void InputField::Submit() {
  if (!focused_) return;
  // Listeners get onSubmit first, then onEndEdit from the deactivation.
  onSubmit.Invoke(text_);
  DeactivateInputField();
}

void InputField::Delete() {
  if (!composition_.empty()) return;
  if (caret_ >= CodePoints(text_)) return;
  // The byte range of the one code point after the caret: in "aéb" with the caret at 1, bytes 1 up
  // to 3 go.
  const size_t from = ByteAt(text_, caret_), to = ByteAt(text_, caret_ + 1);
  const size_t keep = caret_;
  SetText(text_.substr(0, from) + text_.substr(to));
  caret_ = keep;
  Refresh();
}

void InputField::SetComposition(const std::string& pending) {
  // Kept apart from text_, so pending input neither counts towards the limit nor raises
  // onValueChanged until it is committed.
  composition_ = pending;
  Refresh();
}

void InputField::Backspace() {
  if (!composition_.empty()) return;  // the IME edits its own composition
  if (caret_ == 0) return;
  const size_t from = ByteAt(text_, caret_ - 1), to = ByteAt(text_, caret_);
  // SetText leaves a caret inside the text where it was, so the step back is made here: removing
  // "b" from "abcd" takes the caret from 2 to 1.
  const size_t keep = caret_ - 1;
  SetText(text_.substr(0, from) + text_.substr(to));
  caret_ = keep;
  Refresh();
}

void InputField::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  ActivateInputField();
}

std::string InputField::Shown() const {
  // The caret mark and the composition exist only in the shown string of a focused field; text_
  // never holds them.
  if (!focused_) return text_;
  const size_t at = ByteAt(text_, caret_);
  // The composition sits at the caret until the IME commits it.
  return text_.substr(0, at) + composition_ + kCaret + text_.substr(at);
}

void InputField::Refresh() {
  if (Text* t = textComponent.Get()) {
    t->richText = false;
    t->SetText(Shown());
  }
  // The placeholder hides as soon as a composition starts, even while text_ is still empty.
  if (GameObject* p = placeholder.Get()) p->SetActive(text_.empty() && composition_.empty());
}

}  // namespace brelm::engine
