/*
 * Turns UTF-32 text with bold, colour, size and sprite tags into a list of styled characters.
 * FindTags reads each candidate through ReadTag and keeps sprites and properly paired tags;
 * ParseRichText then walks the text, skips the kept tags and applies those still open. Whatever is
 * not kept stays in the output as ordinary characters. Nothing is shared between calls.
 */
#include "engine/text/rich_text.h"

#include <algorithm>
#include <optional>

namespace brelm::engine::text {

namespace {

// Largest size a tag may ask for; beyond it the tag is treated as a typo.
constexpr int kMaxTagSize = 1000;
// Five digits, the longest number ParseNumber accepts.
constexpr int kMaxSpriteIndex = 99999;

int HexDigit(char32_t c) {
  if (c >= '0' && c <= '9') return int(c - '0');
  if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
  return -1;
}

// Folds only `a`, and only its ASCII letters, so `b` must be given in lower case.
bool EqualsNoCase(std::u32string_view a, std::u32string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char32_t x = a[i];
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (x != b[i]) return false;
  }
  return true;
}

// The length limit keeps the sum at 99999 or less, so it cannot overflow before the check against
// `max`. Leading zeros count towards it: 000012 is refused.
std::optional<int> ParseNumber(std::u32string_view s, int max) {
  if (s.empty() || s.size() > 5) return std::nullopt;
  int v = 0;
  for (char32_t c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + int(c - '0');
  }
  if (v > max) return std::nullopt;
  return v;
}

// Reads the tag whose '<' is at `at`; nullopt when the text there is not a tag.
std::optional<Tag> ReadTag(std::u32string_view text, size_t at) {
  // The body runs to the first closing bracket. If another tag starts inside it, the match fails
  // here and FindTags tries again from the next character.
  const size_t close = text.find(U'>', at + 1);
  if (close == std::u32string_view::npos) return std::nullopt;
  std::u32string_view body = text.substr(at + 1, close - at - 1);
  Tag tag;
  tag.begin = at;
  tag.end = close + 1;
  if (!body.empty() && body[0] == U'/') {
    tag.closing = true;
    body.remove_prefix(1);
    if (EqualsNoCase(body, U"b"))
      tag.kind = TagKind::Bold;
    else if (EqualsNoCase(body, U"color"))
      tag.kind = TagKind::Color;
    else if (EqualsNoCase(body, U"size"))
      tag.kind = TagKind::Size;
    else
      return std::nullopt;
    return tag;
  }
  if (EqualsNoCase(body, U"b")) {
    tag.kind = TagKind::Bold;
    return tag;
  }
  const size_t eq = body.find(U'=');
  if (eq == std::u32string_view::npos) return std::nullopt;
  const std::u32string_view name = body.substr(0, eq);
  const std::u32string_view value = body.substr(eq + 1);
  if (EqualsNoCase(name, U"color")) {
    if ((value.size() != 7 && value.size() != 9) || value[0] != U'#') return std::nullopt;
    uint8_t ch[4] = {0, 0, 0, 255};
    // The length is odd after the check above, so i + 1 stays in range. #FF8000 fills 255, 128, 0
    // and leaves alpha at 255.
    for (size_t i = 1; i < value.size(); i += 2) {
      const int hi = HexDigit(value[i]), lo = HexDigit(value[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      ch[(i - 1) / 2] = uint8_t(hi * 16 + lo);
    }
    tag.kind = TagKind::Color;
    tag.color = {ch[0], ch[1], ch[2], ch[3]};
    return tag;
  }
  if (EqualsNoCase(name, U"size")) {
    const auto n = ParseNumber(value, kMaxTagSize);
    // Size zero is refused, while a sprite index of zero is valid.
    if (!n || *n == 0) return std::nullopt;
    tag.kind = TagKind::Size;
    tag.value = *n;
    return tag;
  }
  if (EqualsNoCase(name, U"sprite")) {
    const auto n = ParseNumber(value, kMaxSpriteIndex);
    if (!n) return std::nullopt;
    tag.kind = TagKind::Sprite;
    tag.value = *n;
    return tag;
  }
  return std::nullopt;
}

}  // namespace

std::vector<Tag> FindTags(std::u32string_view text) {
  std::vector<Tag> found;
  // Runs parallel to `found`; a paired tag starts as false and turns true only when its partner
  // turns up.
  std::vector<bool> keep;
  std::vector<size_t> open;  // indexes into `found` of openers not yet closed
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != U'<') continue;
    auto tag = ReadTag(text, i);
    if (!tag) continue;
    const size_t index = found.size();
    found.push_back(*tag);
    keep.push_back(tag->kind == TagKind::Sprite);
    if (tag->kind != TagKind::Sprite) {
      if (!tag->closing) {
        open.push_back(index);
      } else {
        // Searches back for the nearest opener of the same kind and removes only that one, so
        // pairs may overlap: bold, size, end bold, end size keeps all four.
        for (size_t k = open.size(); k-- > 0;) {
          if (found[open[k]].kind == tag->kind) {
            keep[open[k]] = true;
            keep[index] = true;
            open.erase(open.begin() + std::ptrdiff_t(k));
            break;
          }
        }
      }
    }
    // The loop's own increment then lands just past the tag. A refused candidate advances by one
    // character only.
    i = tag->end - 1;
  }
  std::vector<Tag> result;
  for (size_t k = 0; k < found.size(); ++k)
    if (keep[k]) result.push_back(found[k]);
  return result;
}

std::vector<StyledChar> ParseRichText(std::u32string_view text, const StyledChar& base, bool tags) {
  std::vector<StyledChar> out;
  // Enough for the whole result, since each tag takes up several characters and yields one at
  // most.
  out.reserve(text.size());
  const std::vector<Tag> found = tags ? FindTags(text) : std::vector<Tag>{};
  // The pointers stay valid because `found` is const and never grows.
  std::vector<const Tag*> active;  // open tags in the order they were opened
  size_t next = 0;
  for (size_t i = 0; i < text.size();) {
    if (next < found.size() && found[next].begin == i) {
      const Tag& tag = found[next++];
      i = tag.end;
      if (tag.kind == TagKind::Sprite) {
        // A sprite takes its size from the open tags but keeps the base's weight and colour.
        StyledChar c = base;
        for (const Tag* t : active) {
          if (t->kind == TagKind::Size) c.size = t->value;
        }
        c.cp = kObjectReplacement;
        c.sprite = tag.value;
        out.push_back(c);
      } else if (!tag.closing) {
        active.push_back(&tag);
      } else {
        // Closes the latest opener of this kind, the same choice FindTags made when pairing.
        for (size_t k = active.size(); k-- > 0;) {
          if (active[k]->kind == tag.kind) {
            active.erase(active.begin() + std::ptrdiff_t(k));
            break;
          }
        }
      }
      continue;
    }
    StyledChar c = base;
    c.cp = text[i++];
    c.sprite = -1;
    // Each character starts from `base` and later openers overwrite earlier ones. Size 30 inside
    // size 20 gives 30, and 20 applies again once the inner tag closes.
    for (const Tag* t : active) {
      if (t->kind == TagKind::Bold) c.bold = true;
      if (t->kind == TagKind::Color) c.color = t->color;
      if (t->kind == TagKind::Size) c.size = t->value;
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace brelm::engine::text
