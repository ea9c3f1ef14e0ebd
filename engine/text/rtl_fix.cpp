/*
 * Turns UTF-8 text from reading order into display order for right-to-left drawing, leaving text
 * without right-to-left letters alone unless forced. RtlFix splits the text at newlines and hands
 * each line to FixLine, which lifts tags out, rewrites digits, lets FriBidi shape and reorder,
 * then puts tags back by position. Shaping must come before reordering because letters join with
 * their logical neighbours. RtlShownText wraps this for display and also reports whether the
 * result is already in visual order.
 */
#include "engine/text/rtl_fix.h"

#include <fribidi.h>

#include <algorithm>
#include <vector>

#include "engine/text/rich_text.h"
#include "engine/text/unicode.h"

namespace brelm::engine::text {

namespace {

constexpr char32_t kPersianZero = 0x06F0;
constexpr char32_t kArabicIndicZero = 0x0660;

bool IsDigit(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= kArabicIndicZero && c <= kArabicIndicZero + 9) ||
         (c >= kPersianZero && c <= kPersianZero + 9);
}

// Tag text is kept verbatim; `begin` and `end` are logical indexes, end exclusive, and become
// display positions only in step 5.
struct TagPair {
  TagKind kind = TagKind::Bold;
  std::u32string open, close;
  size_t begin = 0, end = 0;  // enclosed characters in the tag-free text
};

std::u32string FixLine(std::u32string_view line, const RtlOptions& opt) {
  // 1. Take the tags out; sprites leave a placeholder that keeps their place.
  std::u32string text;
  std::vector<TagPair> pairs;
  std::vector<std::pair<size_t, std::u32string>> sprites;  // placeholder index -> tag text
  if (opt.fix_tags) {
    const std::vector<Tag> tags = FindTags(line);
    std::vector<size_t> open;  // indexes into `pairs` still open
    size_t at = 0;
    for (const Tag& t : tags) {
      text.append(line.substr(at, t.begin - at));
      at = t.end;
      const std::u32string raw(line.substr(t.begin, t.end - t.begin));
      if (t.kind == TagKind::Sprite) {
        sprites.emplace_back(text.size(), raw);
        // The index is recorded before the push, so it names the placeholder itself. Only recorded
        // indexes turn back into tags, so a U+FFFC already in the text stays a character.
        text.push_back(kObjectReplacement);
      } else if (!t.closing) {
        pairs.push_back({t.kind, raw, {}, text.size(), 0});
        open.push_back(pairs.size() - 1);
      } else {
        // FindTags only keeps matched tags, so there is an opener of this kind to close.
        for (size_t k = open.size(); k-- > 0;) {
          if (pairs[open[k]].kind == t.kind) {
            pairs[open[k]].close = raw;
            pairs[open[k]].end = text.size();
            open.erase(open.begin() + std::ptrdiff_t(k));
            break;
          }
        }
      }
    }
    text.append(line.substr(at));
  } else {
    text = std::u32string(line);
  }

  // 2. Digits.
  if (opt.farsi) {
    // Runs before FriBidi classifies the characters, since Persian digits and Arabic-Indic digits
    // have different bidi classes. For example, '7' becomes U+06F0 + 7 = U+06F7.
    for (char32_t& c : text) {
      if (c >= '0' && c <= '9')
        c = kPersianZero + (c - '0');
      else if (c >= kArabicIndicZero && c <= kArabicIndicZero + 9)
        c = kPersianZero + (c - kArabicIndicZero);
    }
  }

  const auto n = FriBidiStrIndex(text.size());
  if (n == 0) return text;
  const size_t len = text.size();
  std::vector<FriBidiChar> str(text.begin(), text.end());
  std::vector<FriBidiCharType> types(len);
  std::vector<FriBidiBracketType> brackets(len);
  std::vector<FriBidiLevel> levels(len);
  fribidi_get_bidi_types(str.data(), n, types.data());
  if (!opt.preserve_numbers) {
    // Classed as right-to-left letters, digits get an odd level and are reversed: "12" comes out
    // as "21".
    for (FriBidiStrIndex i = 0; i < n; ++i)
      if (IsDigit(text[size_t(i)])) types[size_t(i)] = FRIBIDI_TYPE_RTL;
  }
  fribidi_get_bracket_types(str.data(), n, types.data(), brackets.data());
  FriBidiParType dir = FRIBIDI_PAR_RTL;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &dir, levels.data()) ==
      0)
    return std::u32string(line);

  // 3. Joining and presentation forms, in logical order.
  std::vector<FriBidiArabicProp> props(len);
  fribidi_get_joining_types(str.data(), n, props.data());
  fribidi_join_arabic(types.data(), n, levels.data(), props.data());
  // Shapes in place without changing the length, so logical indexes recorded earlier still hold.
  // Brackets at odd levels are mirrored here too.
  fribidi_shape(FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAGS_ARABIC, levels.data(), n, props.data(),
                str.data());

  // 4. Display order. map[v] = the logical index drawn at v.
  std::vector<FriBidiStrIndex> map(len);
  // Reordering permutes whatever the map holds, so it must start as the identity.
  for (FriBidiStrIndex i = 0; i < n; ++i) map[size_t(i)] = i;
  if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), n, 0, dir, levels.data(),
                           str.data(), map.data()) == 0)
    return std::u32string(line);

  // The inverse of `map`: logical index to display position.
  std::vector<size_t> visual_of(len);
  for (FriBidiStrIndex v = 0; v < n; ++v) visual_of[size_t(map[size_t(v)])] = size_t(v);

  // 5. Tags back in: before the first and after the last display position of what they held.
  std::vector<std::u32string> before(size_t(n) + 1);  // text inserted before visual position v
  std::vector<std::u32string> closers(size_t(n) + 1);
  for (const TagPair& p : pairs) {
    // Starting values lose to any real position. In an all-Arabic line of three letters, a pair
    // around the first letter has display position 2, giving lo = 2 and hi = 3.
    size_t lo = size_t(n), hi = 0;
    for (size_t i = p.begin; i < p.end; ++i) {
      lo = std::min(lo, visual_of[i]);
      hi = std::max(hi, visual_of[i] + 1);
    }
    if (p.begin >= p.end) lo = hi = p.begin < size_t(n) ? visual_of[p.begin] : size_t(n);
    // Pairs are stored in opening order, so outer openers are written first when several share a
    // position.
    before[lo] += p.open;
    closers[hi] = p.close + closers[hi];  // inner pairs close first
  }
  std::vector<bool> is_sprite(len, false);
  // Points into `sprites`, which must not change until the output is built.
  std::vector<const std::u32string*> sprite_text(len, nullptr);
  for (const auto& [index, raw] : sprites) {
    is_sprite[index] = true;
    sprite_text[index] = &raw;
  }

  std::u32string out;
  // Runs one step past the last character, because a pair reaching the line's end has its closer
  // at position n.
  for (FriBidiStrIndex v = 0; v <= n; ++v) {
    out += closers[size_t(v)];
    out += before[size_t(v)];
    if (v == n) break;
    const size_t logical = size_t(map[size_t(v)]);
    if (is_sprite[logical]) {
      out += *sprite_text[logical];
    } else if (!(str[size_t(v)] == 0xFEFF && (props[logical] & FRIBIDI_MASK_LIGATURED))) {
      out.push_back(str[size_t(v)]);  // the second letter of a ligature leaves a filler: drop it
    }
  }
  return out;
}

}  // namespace

bool HasRtlLetters(std::string_view utf8) {
  for (char32_t c : Utf8ToUtf32(utf8)) {
    const FriBidiCharType t = fribidi_get_bidi_type(c);
    if (t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL) return true;
  }
  return false;
}

std::string RtlFix(std::string_view utf8, const RtlOptions& options) {
  if (!options.force_fix && !HasRtlLetters(utf8)) return std::string(utf8);
  const std::u32string text = Utf8ToUtf32(utf8);
  std::u32string out;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find(U'\n', start);
    std::u32string_view line(text.data() + start,
                             (nl == std::u32string::npos ? text.size() : nl) - start);
    // A "\r" before the "\n" is held out of the reordering and written back after the fixed line.
    const bool cr = !line.empty() && line.back() == U'\r';
    if (cr) line.remove_suffix(1);
    out += FixLine(line, options);
    if (nl == std::u32string::npos) break;
    if (cr) out.push_back(U'\r');
    out.push_back(U'\n');
    start = nl + 1;
  }
  return Utf32ToUtf8(out);
}

RtlShown RtlShownText(std::string_view assigned, const RtlOptions& options) {
  // Apart from the empty case, this is the same test RtlFix makes, so `visual` is true exactly
  // when the lines went through FixLine.
  if (assigned.empty() || (!options.force_fix && !HasRtlLetters(assigned)))
    return {std::string(assigned), false};
  return {RtlFix(assigned, options), true};
}

}  // namespace brelm::engine::text
