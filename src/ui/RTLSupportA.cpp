/*
 * Prepares Arabic text for drawing by choosing joined letter forms and by reordering the
 * characters of a line. DoMapping picks each form from a letter's neighbours in reading order, so
 * it has to run before ConvertLine reverses any runs. ConvertLine asks _GetDirection about each
 * character and reverses the runs that go against the base direction. The letter table is static
 * and filled once by InitChars, and BaseDirection is static too and shared by all callers. The
 * work is done on UTF-16 units, with UTF-8 converted at the edges.
 */
#include "src/ui/RTLSupportA.h"

#include "engine/text/unicode.h"

namespace brelm {

// DetectTextDirection gives this for mixed text, so a change affects each later call.
RTLSupportA::DirectionType RTLSupportA::BaseDirection = RTLSupportA::DirectionType::RTL;
std::array<RTLSupportA::ShapeRow, RTLSupportA::kShapedLetters> RTLSupportA::table_{};
bool RTLSupportA::table_ready_ = false;

namespace {

bool In(char16_t c, char16_t lo, char16_t hi) {
  return c >= lo && c <= hi;
}

// Covers ASCII digits and both Arabic digit sets, 0660..0669 and 06F0..06F9.
bool IsNumber(char16_t c) {
  return In(c, u'0', u'9') || In(c, 0x0660, 0x0669) || In(c, 0x06F0, 0x06F9);
}

// A letter of another script: what makes a text mixed rather than purely Arabic.
bool IsOtherLetter(char16_t c) {
  if (RTLSupportA::isArabic(c)) return false;
  // 00D7 and 00F7 are the multiplication and division signs amid the accented Latin letters; they
  // are left out so that they do not make an Arabic text mixed. Digits and punctuation do not
  // count either.
  return In(c, u'A', u'Z') || In(c, u'a', u'z') ||
         (In(c, 0x00C0, 0x024F) && c != 0x00D7 && c != 0x00F7) || In(c, 0x0370, 0x052F) ||
         In(c, 0x0E01, 0x0E2E) || In(c, 0x1E00, 0x1FFF) || In(c, 0x3040, 0x30FF) ||
         In(c, 0x4E00, 0x9FFF) || In(c, 0xAC00, 0xD7AF);
}

constexpr char16_t kAllah[] = u"\u0627\u0644\u0644\u0647";
constexpr char16_t kAllahLigature = 0xFDF2;

}  // namespace

// Covers base letters and presentation forms, so it also holds for text that DoMapping has already
// shaped. The first range includes the Arabic digits; IsArabicLetter takes those out.
bool RTLSupportA::isArabic(char16_t c) {
  return In(c, 0x0600, 0x06FF) || In(c, 0x0750, 0x077F) || In(c, 0xFB50, 0xFC3F) ||
         In(c, 0xFE70, 0xFEFC);
}

// Null and empty text give false, and the scan stops at the first hit.
bool RTLSupportA::HasArabic(const std::u16string* text) {
  if (!text) return false;
  for (char16_t c : *text)
    if (isArabic(c)) return true;
  return false;
}

bool RTLSupportA::HasArabic(const std::string& utf8) {
  const std::u16string text = ToUtf16(utf8);
  return HasArabic(&text);
}

bool RTLSupportA::IsArabicLetter(char16_t c) {
  return isArabic(c) && !In(c, 0x0660, 0x066D) && !In(c, 0x06F0, 0x06F9);
}

bool RTLSupportA::ContainsArabicLetters(const std::u16string& text) {
  return HasArabic(&text);
}

// Only letters decide: Arabic digits alone give UNKNOW, and so does plain Latin text. Arabic
// together with another script gives BaseDirection, and the scan stops as soon as both have been
// seen.
RTLSupportA::DirectionType RTLSupportA::DetectTextDirection(const std::u16string& text) {
  bool arabic = false, other = false;
  for (char16_t c : text) {
    if (IsArabicLetter(c))
      arabic = true;
    else if (IsOtherLetter(c))
      other = true;
    if (arabic && other) return BaseDirection;
  }
  return arabic ? DirectionType::RTL : DirectionType::UNKNOW;
}

// Turns both Arabic digit sets into ASCII and drops commas and the Arabic thousands sign 066C
// wherever they stand, so the result may be shorter than the input. 0661 066C 0662 becomes "12".
std::u16string RTLSupportA::ConvertNumber(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c == u',' || c == 0x066C) continue;
    if (In(c, 0x0660, 0x0669))
      c = char16_t(u'0' + (c - 0x0660));
    else if (In(c, 0x06F0, 0x06F9))
      c = char16_t(u'0' + (c - 0x06F0));
    out.push_back(c);
  }
  return out;
}

// True for a character that breaks the joining of letters, such as a space, a Latin letter, a
// digit or a question mark.
bool RTLSupportA::CheckSeparator(char16_t c) {
  return !isArabic(c) || c == 0x060C || In(c, 0x0660, 0x066D) || In(c, 0x06F0, 0x06F9) ||
         c == u'?' || c == 0x061F;
}

bool RTLSupportA::_CheckSoundmark(char16_t c) {
  return In(c, 0x0610, 0x061E) || In(c, 0x064B, 0x065F);
}

// Characters after which the next letter starts anew, among them alef (0627), dal to zain
// (062F..0632) and waw (0648). DoMapping asks this about the previous character only.
bool RTLSupportA::CheckSpecific(char16_t c) {
  return c == 0x0622 || c == 0x0623 || c == 0x0625 || c == 0x0627 || In(c, 0x062F, 0x0632) ||
         c == 0x0648 || c == 0x0698 || _CheckSoundmark(c);
}

// kShapedLetters must match the number of rows: with more rows the array does not compile, and
// with fewer the rest of the table stays zero.
void RTLSupportA::InitChars() {
  if (table_ready_) return;
  // Isolated, final, initial, medial. Letters that join only to the letter before them repeat
  // isolated/final in the last two columns; the exceptions are written out as they are.
  static constexpr ShapeRow kRows[kShapedLetters] = {
      {0x0621, {0xFE80, 0xFE8A, 0xFE8B, 0xFE8C}}, {0x0622, {0xFE81, 0xFE81, 0xFE81, 0xFE81}},
      {0x0623, {0xFE83, 0xFE84, 0xFE83, 0xFE84}}, {0x0624, {0xFE85, 0xFE85, 0xFE85, 0xFE85}},
      {0x0625, {0xFE87, 0xFE87, 0xFE87, 0xFE87}}, {0x0626, {0xFE89, 0xFE8A, 0xFE8B, 0xFE8C}},
      {0x0627, {0xFE8D, 0xFE8E, 0xFE8D, 0xFE8E}}, {0x0628, {0xFE8F, 0xFE90, 0xFE91, 0xFE92}},
      {0x0629, {0xFE93, 0xFE94, 0xFE94, 0xFE94}}, {0x062A, {0xFE95, 0xFE96, 0xFE97, 0xFE98}},
      {0x062B, {0xFE99, 0xFE9A, 0xFE9B, 0xFE9C}}, {0x062C, {0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0}},
      {0x062D, {0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4}}, {0x062E, {0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8}},
      {0x062F, {0xFEA9, 0xFEAA, 0xFEA9, 0xFEAA}}, {0x0630, {0xFEAB, 0xFEAC, 0xFEAB, 0xFEAC}},
      {0x0631, {0xFEAD, 0xFEAE, 0xFEAD, 0xFEAD}}, {0x0632, {0xFEAF, 0xFEB0, 0xFEAF, 0xFEB0}},
      {0x0633, {0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4}}, {0x0634, {0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8}},
      {0x0635, {0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC}}, {0x0636, {0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0}},
      {0x0637, {0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4}}, {0x0638, {0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8}},
      {0x0639, {0xFEC9, 0xFECA, 0xFECB, 0xFECC}}, {0x063A, {0xFECD, 0xFECE, 0xFECF, 0xFED0}},
      {0x0641, {0xFED1, 0xFED2, 0xFED3, 0xFED4}}, {0x0642, {0xFED5, 0xFED6, 0xFED7, 0xFED8}},
      {0x0643, {0xFED9, 0xFEDA, 0xFEDB, 0xFEDC}}, {0x0644, {0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0}},
      {0x0645, {0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4}}, {0x0646, {0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8}},
      {0x0647, {0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC}}, {0x0648, {0xFEED, 0xFEEE, 0xFEED, 0xFEEE}},
      {0x0649, {0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF}}, {0x064A, {0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4}},
      {0x067E, {0xFB56, 0xFB57, 0xFB58, 0xFB59}}, {0x0686, {0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D}},
      {0x0698, {0xFB8A, 0xFB8B, 0xFB8A, 0xFB8B}}, {0x06A9, {0xFB8E, 0xFB8F, 0xFB90, 0xFB91}},
      {0x06AF, {0xFB92, 0xFB93, 0xFB94, 0xFB95}}, {0x06BE, {0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC}},
      {0x06CC, {0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF}},
  };
  for (size_t i = 0; i < kShapedLetters; ++i) table_[i] = kRows[i];
  table_ready_ = true;
}

// Needs InitChars first, since until then the rows are zero and no letter is found. Null means
// that the character has no joined forms; otherwise the pointer leads into the shared table.
const RTLSupportA::ShapeRow* RTLSupportA::Row(char16_t c) {
  for (const ShapeRow& r : table_)
    if (r.letter == c) return &r;
  return nullptr;
}

// Keeps the length and replaces letters in place, except for the single word below. For 0628 0627
// 0628 the first letter joins onwards (FE91), the alef has both neighbours (FE8E), and the last
// stands alone (FE8F) because nothing joins after an alef.
std::u16string RTLSupportA::DoMapping(const std::u16string& text) {
  InitChars();
  // Matches only when the whole text is this word; inside a longer text its letters are shaped one
  // by one.
  if (text == kAllah) return std::u16string(1, kAllahLigature);
  std::u16string out = text;
  for (size_t i = 0; i < text.size(); ++i) {
    const ShapeRow* row = Row(text[i]);
    if (!row) continue;
    // Neighbours as they were before shaping.
    const bool prev = i > 0 && !CheckSeparator(text[i - 1]) && !CheckSpecific(text[i - 1]);
    // CheckSpecific is not needed on this side: a letter that cannot join onwards repeats its
    // isolated and final forms in the last two columns.
    const bool next = i + 1 < text.size() && !CheckSeparator(text[i + 1]);
    const CharState s = prev && next ? CharState::middle
                        : prev       ? CharState::final
                        : next       ? CharState::lead
                                     : CharState::isolated;
    // The state is used as the column index, so the order of CharState and the column order in
    // InitChars must stay the same.
    out[i] = row->forms[size_t(s)];
  }
  return out;
}

bool RTLSupportA::_IsNeutrality(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ' || c == u':' || c == u'@' ||
         c == 0xFF1A || In(c, 0x2600, 0x27BF);
}

bool RTLSupportA::_IsEndPunctuation(char16_t c, char16_t next) {
  // A full stop counts only before a space or another neutral character, so the one in "3.5" does
  // not end a sentence.
  if (c == u'.') return _IsNeutrality(next);
  return c == u'!' || c == u'?' || c == 0x060C || c == 0x061F || c == 0x3002 || c == 0xFF01;
}

bool RTLSupportA::_IsBracket(char16_t c) {
  switch (c) {
    case u'"':
    case u'(':
    case u')':
    case u'[':
    case u']':
    case u'{':
    case u'}':
    case 0x201C:
    case 0x201D:
    case 0x300A:
    case 0x300B:
    case 0x3010:
    case 0x3011:
    case 0xFF08:
    case 0xFF09:
      return true;
    default:
      return false;
  }
}

// Swaps a bracket for its partner in either direction; a character without a pair comes back
// unchanged.
char16_t RTLSupportA::_ProcessBracket(char16_t c) {
  static constexpr char16_t kPairs[][2] = {{u'(', u')'},     {u'<', u'>'},     {u'[', u']'},
                                           {u'{', u'}'},     {0x2264, 0x2265}, {0x300A, 0x300B},
                                           {0x3010, 0x3011}, {0xFF08, 0xFF09}};
  for (const auto& p : kPairs) {
    if (c == p[0]) return p[1];
    if (c == p[1]) return p[0];
  }
  return c == 0x201D ? char16_t(0x201C) : c;
}

// The order of the tests matters, as the first match wins. Brackets and end punctuation follow the
// line's base whatever surrounds them.
RTLSupportA::DirectionType RTLSupportA::_GetDirection(char16_t c, char16_t next,
                                                      DirectionType previous, DirectionType base) {
  if (_IsBracket(c) || _IsEndPunctuation(c, next)) return base;
  // Must come before the 0600..06FF test below, which would make these digits right to left. The
  // digits 06F0..06F9 are excluded there and reach the final LTR.
  if (In(c, 0x0660, 0x066D)) return DirectionType::LTR;
  if (c == u'%' || c == u'+' || (In(c, 0x0600, 0x06FF) && !In(c, 0x06F0, 0x06F9)) ||
      In(c, 0x0750, 0x077F) || In(c, 0xFB50, 0xFC3F) || In(c, 0xFE70, 0xFEFC))
    return DirectionType::RTL;
  // A minus belongs to the number after it: in "-5" it goes left to right with the digit, before
  // anything else it counts as right to left.
  if (c == u'-') return IsNumber(next) ? DirectionType::LTR : DirectionType::RTL;
  if (_IsNeutrality(c)) {
    if (previous == DirectionType::NEUTRAL || previous == DirectionType::UNKNOW)
      return IsNumber(next) ? BaseDirection : DirectionType::NEUTRAL;
    // A space continues the direction before it, so the words of one run stay together.
    return previous;
  }
  return DirectionType::LTR;
}

// Reverses by UTF-16 unit with two exceptions: a surrogate pair keeps its inner order, since
// swapped halves are not valid, and a CR LF pair becomes a single LF. "ab", CR, LF, "c" becomes
// "c", LF, "ba".
std::u16string RTLSupportA::_Reverse(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = text.size(); i-- > 0;) {
    const char16_t c = text[i];
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    if (In(c, 0xDC00, 0xDFFF) && i > 0 && In(text[i - 1], 0xD800, 0xDBFF)) {
      out.push_back(text[i - 1]);  // keep the pair in order
      out.push_back(c);
      // Steps over the high half, which has just been written together with its low half.
      --i;
      continue;
    }
    out.push_back(c);
  }
  return out;
}

std::u16string RTLSupportA::Reverse(const std::u16string& text) {
  return _Reverse(text);
}

// Characters in the base direction are copied straight out, while the others gather in run until
// the direction changes. With base LTR and X, Y as Arabic letters, "ab XY cd" becomes "ab YX cd".
// With base RTL, "XY ab" becomes "XY ba", which read from its end gives "ab YX".
std::u16string RTLSupportA::ConvertLine(const std::u16string& line, DirectionType base) {
  // In a left-to-right line the right-to-left characters form the runs that get reversed, and
  // the other way round.
  const DirectionType run_dir =
      base == DirectionType::LTR ? DirectionType::RTL : DirectionType::LTR;
  const bool mirror_base = base == DirectionType::RTL;
  std::u16string out, waiting, run;
  auto flush_run = [&] {
    if (run.empty()) return;
    std::u16string rev = _Reverse(run);
    // A run takes in the spaces that follow it, and reversing brings them to its front. They are
    // moved behind the run again, so the gap before the next word is kept: "XY " gives "YX ".
    size_t lead = 0;
    while (lead < rev.size() && _IsNeutrality(rev[lead])) ++lead;
    std::u16string moved = rev.substr(0, lead);
    rev.erase(0, lead);
    out += rev;
    // The neutrals were reversed along with the run; going through them backwards restores their
    // own order.
    out.append(moved.rbegin(), moved.rend());
    run.clear();
  };
  // Starting from the base gives a space at the start of the line the base direction.
  DirectionType previous = base;
  for (size_t i = 0; i < line.size(); ++i) {
    const char16_t c = line[i];
    // Zero stands for the end of the line and counts neither as a digit nor as neutral.
    const char16_t next = i + 1 < line.size() ? line[i + 1] : char16_t(0);
    const DirectionType k = _GetDirection(c, next, previous, base);
    if (k == DirectionType::NEUTRAL || k == DirectionType::UNKNOW) {
      // Held back until a character with a direction follows, which then decides whether these
      // join the run or go straight to the output.
      waiting.push_back(c);
    } else if (k == run_dir) {
      run += waiting;
      waiting.clear();
      run.push_back(c);
    } else {
      flush_run();
      out += waiting;
      waiting.clear();
      // A right-to-left line is read from its end, so brackets must be mirrored to open the right
      // way: "(X)" is written as ")X(".
      out.push_back(mirror_base ? _ProcessBracket(c) : c);
    }
    previous = k;
  }
  // A line may end inside a run, which has to go out before any characters still waiting.
  flush_run();
  out += waiting;
  return out;
}

std::u16string RTLSupportA::ConvertLineL(const std::u16string& line) {
  return ConvertLine(line, DirectionType::LTR);
}

std::u16string RTLSupportA::ConvertLineR(const std::u16string& line) {
  return ConvertLine(line, DirectionType::RTL);
}

std::u16string RTLSupportA::ToUtf16(std::string_view utf8) {
  return engine::text::Utf8ToUtf16(utf8);
}

std::string RTLSupportA::ToUtf8(std::u16string_view text) {
  return engine::text::Utf16ToUtf8(text);
}

}  // namespace brelm
