#pragma once
// Rich-text tags: <color=#RRGGBB> / <color=#RRGGBBAA> ... </color>, <size=N> ... </size>,
// <b> ... </b> and <sprite=N>. A tag is markup only when it is well formed and, for the paired
// ones, closed; anything else is plain text, so player-typed "<3" or "<b>" shows as typed.
#include <cstdint>
#include <string_view>
#include <vector>

namespace brelm::engine::text {

struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color&) const = default;
};

enum class TagKind { Bold, Color, Size, Sprite };

struct Tag {
  size_t begin = 0;  // code point offsets of the tag's text, end exclusive
  size_t end = 0;
  TagKind kind = TagKind::Bold;
  bool closing = false;
  Color color;    // Color
  int value = 0;  // Size: pixels; Sprite: index
};

// The well-formed, matched tags of `text` in text order. A closer ends the latest still-open
// tag of its kind; openers never closed and closers with nothing to close are left out.
std::vector<Tag> FindTags(std::u32string_view text);

// One character with its resolved style. Sprites become U+FFFC with their index.
struct StyledChar {
  char32_t cp = 0;
  Color color;
  int size = 0;
  bool bold = false;
  int sprite = -1;
};

constexpr char32_t kObjectReplacement = 0xFFFC;

// Resolves styles; with `tags` off every character is literal.
std::vector<StyledChar> ParseRichText(std::u32string_view text, const StyledChar& base, bool tags);

}  // namespace brelm::engine::text
