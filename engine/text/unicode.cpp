/*
 * Converts text between UTF-8, UTF-16 and UTF-32, and sorts single code points into scripts,
 * cluster extenders, spaces and line-break classes by range tests and short lists. UTF-32 is the
 * middle form: Utf8ToUtf16 and IsWordText decode through Utf8ToUtf32, and both ways back to UTF-8
 * go through AppendUtf8. Malformed input becomes U+FFFD and conversion carries on. ScriptTag
 * refines the answer of ScriptOf, so a range moved there can change the tag as well. Nothing is
 * remembered between calls.
 */
#include "engine/text/unicode.h"

#include <unicode/uchar.h>

namespace brelm::engine::text {

namespace {

bool In(char32_t cp, char32_t lo, char32_t hi) {
  return cp >= lo && cp <= hi;
}

// Symbols that show as emoji even without U+FE0F.
bool IsDefaultEmojiSymbol(char32_t cp) {
  static constexpr char32_t kList[] = {
      0x231A, 0x231B, 0x23E9, 0x23EA, 0x23EB, 0x23EC, 0x23F0, 0x23F3, 0x25FD, 0x25FE,
      0x2614, 0x2615, 0x267F, 0x2693, 0x26A1, 0x26AA, 0x26AB, 0x26BD, 0x26BE, 0x26C4,
      0x26C5, 0x26CE, 0x26D4, 0x26EA, 0x26F2, 0x26F3, 0x26F4, 0x26F5, 0x26FA, 0x26FD,
      0x2705, 0x270A, 0x270B, 0x2728, 0x274C, 0x274E, 0x2753, 0x2754, 0x2755, 0x2757,
      0x2795, 0x2796, 0x2797, 0x27B0, 0x27BF, 0x2B1B, 0x2B1C, 0x2B50, 0x2B55};
  for (char32_t c : kList)
    if (c == cp) return true;
  // The zodiac signs are consecutive, so a range test stands in for twelve list entries.
  return In(cp, 0x2648, 0x2653);
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  // Surrogates and values past 0x10FFFF have no UTF-8 form. Replacing them first means the
  // branches below only ever write a well-formed sequence of one to four bytes.
  if (cp > 0x10FFFF || In(cp, 0xD800, 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // For U+20AC the three bytes are 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C, giving E2 82 AC.
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

std::u32string Utf8ToUtf32(std::string_view s) {
  std::u32string out;
  // Each pass of the loop uses at least one byte and adds one code point, so the byte count is an
  // upper bound and the string never regrows.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int len = 0;
    char32_t cp = 0;
    // The lead byte gives the length and the top bits of the value. A stray continuation byte
    // (0x80 to 0xBF) or 0xF8 and above matches no branch, so len stays 0 and the byte is rejected.
    if (b < 0x80) {
      len = 1, cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4, cp = b & 0x07;
    }
    // This must come before the loop: it is what keeps s[i + k] inside the view when a sequence is
    // cut off at the end.
    bool ok = len > 0 && i + size_t(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and out-of-range values are as bad as a broken byte.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by length and holds the smallest value that needs that many bytes. C1 BF
    // decodes to 0x7F, below kMin[2], so it is refused.
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || In(cp, 0xD800, 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      // Step over one byte, not len, so that good text after a broken sequence survives: E2 82 41
      // gives U+FFFD, U+FFFD, then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(len);
  }
  return out;
}

std::string Utf32ToUtf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t cp : s) AppendUtf8(out, cp);
  return out;
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  for (char32_t cp : Utf8ToUtf32(s)) {
    // Values above the 16-bit range become a surrogate pair carrying ten bits each. U+1F600 less
    // 0x10000 is 0xF600, which splits into D83D and DE00. The decoder never yields surrogates, so
    // the other branch only sees ordinary characters.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    // The bounds test comes before s[i + 1] is read, so a high surrogate at the very end falls
    // through to the lone-surrogate branch.
    if (In(cp, 0xD800, 0xDBFF) && i + 1 < s.size() && In(s[i + 1], 0xDC00, 0xDFFF)) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
      // The low half has been used up, and without this skip it would be reported again as a lone
      // surrogate.
      ++i;
    } else if (In(cp, 0xD800, 0xDFFF)) {
      cp = 0xFFFD;  // a lone surrogate
    }
    AppendUtf8(out, cp);
  }
  return out;
}

Script ScriptOf(char32_t cp) {
  if (cp < 0x80) {
    const bool letter = (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
    return letter ? Script::Latin : Script::Common;
  }
  if (In(cp, 0x0600, 0x06FF) || In(cp, 0x0750, 0x077F) || In(cp, 0x08A0, 0x08FF) ||
      In(cp, 0xFB50, 0xFDFF) || In(cp, 0xFE70, 0xFEFF))
    return Script::Arabic;
  if (In(cp, 0x0E00, 0x0E7F)) return Script::Thai;
  if (In(cp, 0x1100, 0x11FF) || In(cp, 0x3130, 0x318F) || In(cp, 0xAC00, 0xD7AF))
    return Script::Hangul;
  if (In(cp, 0x2E80, 0x2FFF) || In(cp, 0x3000, 0x303F) || In(cp, 0x3040, 0x30FF) ||
      In(cp, 0x31F0, 0x31FF) || In(cp, 0x3400, 0x4DBF) || In(cp, 0x4E00, 0x9FFF) ||
      In(cp, 0xF900, 0xFAFF) || In(cp, 0xFF00, 0xFFEF) || In(cp, 0x20000, 0x3FFFF))
    return Script::Cjk;
  // This has to precede the Common test, because the default emoji symbols, such as 0x231A, also
  // lie within 0x2000 to 0x2BFF.
  if (In(cp, 0x1F000, 0x1FAFF) || IsDefaultEmojiSymbol(cp)) return Script::Emoji;
  // General punctuation, currency, arrows, symbols, the no-break space: shared.
  if (In(cp, 0x00A0, 0x00BF) || cp == 0x00D7 || cp == 0x00F7 || In(cp, 0x2000, 0x2BFF) ||
      cp == 0xFFFC || cp == 0xFFFD)
    return Script::Common;
  // This is also the fallback for any script not tested above, so Hebrew, for example, is classed
  // as Latin.
  return Script::Latin;  // Latin-1 letters, Latin Extended, Vietnamese, Greek, Cyrillic
}

bool IsClusterExtender(char32_t cp) {
  // The test sees one code point without context. U+200D itself extends a cluster, but the emoji
  // following it does not count as an extender here, nor do regional indicator letters.
  return In(cp, 0x0300, 0x036F) ||                            // Latin combining marks
         In(cp, 0x0483, 0x0489) ||                            // Cyrillic marks
         In(cp, 0x0610, 0x061A) || In(cp, 0x064B, 0x065F) ||  // Arabic marks
         cp == 0x0670 || In(cp, 0x06D6, 0x06DC) || In(cp, 0x06DF, 0x06E4) ||
         In(cp, 0x06E7, 0x06E8) || In(cp, 0x06EA, 0x06ED) || cp == 0x0E31 ||
         In(cp, 0x0E34, 0x0E3A) || In(cp, 0x0E47, 0x0E4E) ||  // Thai marks
         In(cp, 0x1AB0, 0x1AFF) || In(cp, 0x1DC0, 0x1DFF) || In(cp, 0x20D0, 0x20FF) ||
         cp == 0x200C || cp == 0x200D || In(cp, 0xFE00, 0xFE0F) || In(cp, 0xFE20, 0xFE2F) ||
         In(cp, 0x1F3FB, 0x1F3FF) ||  // skin tones
         In(cp, 0xE0020, 0xE007F) ||  // flag tags
         In(cp, 0x3099, 0x309A);      // kana voicing marks
}

bool IsSpace(char32_t cp) {
  // U+2007 is left out because it is a non-breaking space. U+00A0 and line feeds are not spaces
  // here either.
  return cp == ' ' || cp == '\t' || cp == 0x3000 || (In(cp, 0x2000, 0x200A) && cp != 0x2007);
}

bool IsNoLineStart(char32_t cp) {
  static constexpr std::u32string_view kChars =
      U"、。，．：；？！）」』】〕〉》’”・ー…ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
      U"！），．：；？］｝｡｣､･ｰ,.;:!?)]}%";
  return kChars.find(cp) != std::u32string_view::npos;
}

bool IsNoLineEnd(char32_t cp) {
  static constexpr std::u32string_view kChars = U"（「『【〔〈《‘“（［｛｢([{$#";
  return kChars.find(cp) != std::u32string_view::npos;
}

const char* ScriptTag(char32_t cp) {
  switch (ScriptOf(cp)) {
    case Script::Arabic:
      return "Arab";
    case Script::Thai:
      return "Thai";
    case Script::Hangul:
      return "Hang";
    case Script::Cjk:
      // Cjk covers kana and ideographs alike, but shaping needs them apart: U+3042 gives "Hira",
      // U+30A2 gives "Kana", and the rest of the class gives "Hani".
      return In(cp, 0x3040, 0x309F) ? "Hira" : In(cp, 0x30A0, 0x30FF) ? "Kana" : "Hani";
    case Script::Emoji:
    case Script::Common:
      return "Zyyy";
    case Script::Latin:
      // ScriptOf folds Greek and Cyrillic into Latin, so they are separated only at this point.
      if (In(cp, 0x0370, 0x03FF) || In(cp, 0x1F00, 0x1FFF)) return "Grek";
      if (In(cp, 0x0400, 0x052F)) return "Cyrl";
      return "Latn";
  }
  return "Latn";
}

bool IsWordText(std::string_view utf8) {
  if (utf8.empty()) return false;
  // A broken byte arrives as U+FFFD, whose category is a symbol, so it ends in the default case.
  // "a_1" passes, while "a b" fails at the space.
  for (char32_t cp : Utf8ToUtf32(utf8)) {
    switch (u_charType(static_cast<UChar32>(cp))) {
      case U_UPPERCASE_LETTER:
      case U_LOWERCASE_LETTER:
      case U_TITLECASE_LETTER:
      case U_MODIFIER_LETTER:
      case U_OTHER_LETTER:
      case U_NON_SPACING_MARK:
      case U_DECIMAL_DIGIT_NUMBER:
      case U_CONNECTOR_PUNCTUATION:
        break;
      default:
        return false;
    }
  }
  return true;
}

}  // namespace brelm::engine::text
