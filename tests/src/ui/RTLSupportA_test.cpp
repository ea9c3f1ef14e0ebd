/*
 * Checks the Arabic text support step by step: recognising letters, finding a text's direction,
 * converting digits, choosing joined letter shapes, and reordering lines that mix scripts. The
 * later steps build on the earlier ones: classification decides where joining breaks, and the
 * direction of single characters decides which runs a line conversion reverses. The functions are
 * static and share BaseDirection, which these tests expect to be RTL, so a test that changes it
 * must put it back. Most expectations are written as code points, because shaped and unshaped
 * letters can look alike in an editor.
 */
#include "src/ui/RTLSupportA.h"

#include <gtest/gtest.h>

namespace brelm {
namespace {

using R = RTLSupportA;
using Dir = RTLSupportA::DirectionType;

TEST(RTLSupportA, HasArabicUsesTheFourRanges) {
  // A null pointer counts as text without Arabic, whether it is typed as a string pointer or
  // passed bare.
  EXPECT_FALSE(R::HasArabic(static_cast<const std::u16string*>(nullptr)));
  EXPECT_FALSE(R::HasArabic(nullptr));
  struct Case {
    std::u16string text;
    bool expected;
  };
  // The cases sit on the range edges: U+FC3F is in and U+FC40 is out, U+FEFC is in and U+FEFD is
  // out. One matching character is enough, as in "x" followed by an Arabic-Indic digit. HasArabic
  // and ContainsArabicLetters must agree on every row.
  const Case kCases[] = {
      {u"", false},        {u"Level 12", false}, {u"x\u0661", true},  // an Arabic-Indic digit
                                                                      // counts
      {u"\uFDF2", false},   // ligature outside the first part of Forms-A
      {u"\u08A0 ", false},  // Arabic Extended-A
      {u"\u0600", true},   {u"\u06FF", true},    {u"\u0750", true},  {u"\u077F", true},
      {u"\uFB50", true},   {u"\uFC3F", true},    {u"\uFC40", false}, {u"\uFE70", true},
      {u"\uFEFC", true},   {u"\uFEFD", false},   {u"\u05D0", false},  // Hebrew is not
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(R::HasArabic(c.text), c.expected) << R::ToUtf8(c.text);
    EXPECT_EQ(R::ContainsArabicLetters(c.text), c.expected);
  }
  EXPECT_TRUE(R::HasArabic(std::string("مرحبا")));
}

TEST(RTLSupportA, LetterDigitAndSeparatorClasses) {
  // Being inside an Arabic range doesn't make a character a letter: the digits U+0660 and U+06F5
  // and the sign U+066D are refused, while U+066E, right after that sign, is accepted.
  EXPECT_TRUE(R::IsArabicLetter(0x0628));
  EXPECT_FALSE(R::IsArabicLetter(0x0660));
  EXPECT_FALSE(R::IsArabicLetter(0x066D));
  EXPECT_TRUE(R::IsArabicLetter(0x066E));
  EXPECT_FALSE(R::IsArabicLetter(0x06F5));
  // Latin letters, digits and punctuation of both scripts all separate, so they end a joined run.
  // The mark U+064B does not, so a vowel sign between two letters is no separator.
  for (char16_t c :
       {u'a', u' ', char16_t(0x060C), char16_t(0x0663), char16_t(0x06F9), u'?', char16_t(0x061F)})
    EXPECT_TRUE(R::CheckSeparator(c)) << int(c);
  for (char16_t c : {char16_t(0x0628), char16_t(0x064B), char16_t(0x06CC)})
    EXPECT_FALSE(R::CheckSeparator(c)) << int(c);
  // Besides ten letters, the list holds both ends of two mark ranges, U+0610 to U+061E and U+064B
  // to U+065F.
  for (char16_t c : {0x0622, 0x0623, 0x0625, 0x0627, 0x062F, 0x0630, 0x0631, 0x0632, 0x0648, 0x0698,
                     0x0610, 0x061E, 0x064B, 0x065F})
    EXPECT_TRUE(R::CheckSpecific(char16_t(c))) << int(c);
  for (char16_t c : {0x0621, 0x0624, 0x0628, 0x0644, 0x06CC, 0x0660})
    EXPECT_FALSE(R::CheckSpecific(char16_t(c))) << int(c);
  EXPECT_TRUE(R::_CheckSoundmark(0x064E));
  EXPECT_FALSE(R::_CheckSoundmark(0x0627));
}

TEST(RTLSupportA, DetectTextDirection) {
  EXPECT_EQ(R::DetectTextDirection(u"مرحبا ١٢"), Dir::RTL);
  EXPECT_EQ(R::DetectTextDirection(u"Level 12!"), Dir::UNKNOW);
  // Digits carry no direction here even when they are Arabic-Indic, although HasArabic accepts
  // them.
  EXPECT_EQ(R::DetectTextDirection(u"\u0661\u0662"), Dir::UNKNOW);  // digits only
  EXPECT_EQ(R::DetectTextDirection(u"مرحبا abc"), Dir::RTL);        // BaseDirection
  // With the base switched to LTR, mixed text follows the base while purely Arabic text stays RTL.
  // The setting is static, so it is put back at the end; otherwise later tests in the same process
  // would see LTR.
  R::BaseDirection = Dir::LTR;
  EXPECT_EQ(R::DetectTextDirection(u"abc مرحبا"), Dir::LTR);
  EXPECT_EQ(R::DetectTextDirection(u"مرحبا"), Dir::RTL);
  R::BaseDirection = Dir::RTL;
}

TEST(RTLSupportA, ConvertNumber) {
  // Both digit sets become ASCII, and the comma and U+066C vanish, so the grouped digits close up
  // into 1234 and 56. The full stop in the next case stays, which keeps the decimal part.
  EXPECT_EQ(R::ConvertNumber(u"\u0661,\u0662\u0663\u0664 and \u06F5\u066C\u06F6"), u"1234 and 56");
  EXPECT_EQ(R::ConvertNumber(u"1,000.5"), u"1000.5");
  EXPECT_EQ(R::ConvertNumber(u""), u"");
}

TEST(RTLSupportA, ShapingTable) {
  R::InitChars();
  const auto& t = R::Table();
  ASSERT_EQ(t.size(), 43u);
  // Returns a copy of the four forms in the order isolated, final, initial, medial. A missing
  // letter is reported as a failure and gives a row of zeros, so the comparison that called it
  // fails as well.
  auto row = [&](char16_t letter) {
    for (const auto& r : t)
      if (r.letter == letter) return r.forms;
    ADD_FAILURE() << "no row for " << int(letter);
    return std::array<char16_t, 4>{};
  };
  using F = std::array<char16_t, 4>;
  EXPECT_EQ(row(0x0621), (F{0xFE80, 0xFE8A, 0xFE8B, 0xFE8C}));
  // Four equal columns mean that the letter keeps one shape whatever stands beside it.
  EXPECT_EQ(row(0x0622), (F{0xFE81, 0xFE81, 0xFE81, 0xFE81}));
  EXPECT_EQ(row(0x0624), (F{0xFE85, 0xFE85, 0xFE85, 0xFE85}));
  EXPECT_EQ(row(0x0625), (F{0xFE87, 0xFE87, 0xFE87, 0xFE87}));
  EXPECT_EQ(row(0x0629), (F{0xFE93, 0xFE94, 0xFE94, 0xFE94}));
  EXPECT_EQ(row(0x0631), (F{0xFEAD, 0xFEAE, 0xFEAD, 0xFEAD}));
  EXPECT_EQ(row(0x0649), row(0x06CC));
  EXPECT_EQ(row(0x06CC), (F{0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF}));
  EXPECT_EQ(row(0x06BE), row(0x0647));
  EXPECT_EQ(row(0x06AF), (F{0xFB92, 0xFB93, 0xFB94, 0xFB95}));
  // Letters that join only backwards repeat isolated/final in the last two columns.
  for (char16_t c : {0x0623, 0x0627, 0x062F, 0x0630, 0x0632, 0x0648, 0x0698}) {
    const F f = row(c);
    EXPECT_EQ(f[2], f[0]) << int(c);
    EXPECT_EQ(f[3], f[1]) << int(c);
  }
  // Guards the table as a whole: a form outside U+FB50 to U+FEFC would not be an Arabic
  // presentation form, so a mistyped row shows up even if no test names its letter.
  for (const auto& r : t) {
    EXPECT_TRUE((r.letter >= 0x0621 && r.letter <= 0x063A) ||
                (r.letter >= 0x0641 && r.letter <= 0x064A) || r.letter >= 0x067E);
    for (char16_t f : r.forms) EXPECT_TRUE(f >= 0xFB50 && f <= 0xFEFC) << int(r.letter);
  }
}

TEST(RTLSupportA, DoMapping) {
  // The ligature replaces the four letters only when they are the whole text. With a space after
  // them, as further down, the same letters are shaped one by one.
  EXPECT_EQ(R::DoMapping(u"\u0627\u0644\u0644\u0647"), u"\uFDF2");
  EXPECT_EQ(R::DoMapping(u"\u0628"), u"\uFE8F");              // one letter: isolated
  EXPECT_EQ(R::DoMapping(u"\u0628\u0646"), u"\uFE91\uFEE6");  // initial, final
  // beh dal beh: dal takes its medial column (its final form), the last beh stays isolated.
  EXPECT_EQ(R::DoMapping(u"\u0628\u062F\u0628"), u"\uFE91\uFEAA\uFE8F");
  // Three joining letters show three columns in a row: initial FE91, medial FE92, final FE90.
  EXPECT_EQ(R::DoMapping(u"\u0628\u0628\u0628"), u"\uFE91\uFE92\uFE90");
  // Separators and unknown characters stay and break joining.
  EXPECT_EQ(R::DoMapping(u"\u0628 \u0628"), u"\uFE8F \uFE8F");
  EXPECT_EQ(R::DoMapping(u"a\u0628?"), u"a\uFE8F?");
  EXPECT_EQ(R::DoMapping(u"\u0627\u0644\u0644\u0647 "), u"\uFE8D\uFEDF\uFEE0\uFEEA ");
  EXPECT_EQ(R::DoMapping(u""), u"");
}

TEST(RTLSupportA, ReverseKeepsSurrogatePairsAndDropsCrOfCrLf) {
  // Dropping the CR leaves a plain line feed; reversed as it stands, the pair would come out as LF
  // CR. A surrogate pair likewise keeps its inner order, since swapped halves are not valid
  // UTF-16.
  EXPECT_EQ(R::_Reverse(u"ab\r\ncd"), u"dc\nba");
  EXPECT_EQ(R::Reverse(u"a\U0001F34Eb"), u"b\U0001F34Ea");
  EXPECT_EQ(R::Reverse(u"a\rb"), u"b\ra");  // a lone CR stays
  EXPECT_EQ(R::Reverse(u""), u"");
}

TEST(RTLSupportA, PunctuationBracketsAndNeutrals) {
  // A full stop ends a sentence only by what follows it: before a space it does, before a letter,
  // as in a file name or number, it does not. The marks in the list below count even before a
  // letter.
  EXPECT_TRUE(R::_IsEndPunctuation(u'.', u' '));
  EXPECT_FALSE(R::_IsEndPunctuation(u'.', u'a'));
  for (char16_t c :
       {u'!', u'?', char16_t(0x060C), char16_t(0x061F), char16_t(0x3002), char16_t(0xFF01)})
    EXPECT_TRUE(R::_IsEndPunctuation(c, u'a'));
  for (char16_t c : {u'\t', u'\n', u'\r', u' ', u':', u'@', char16_t(0xFF1A), char16_t(0x2600),
                     char16_t(0x27BF)})
    EXPECT_TRUE(R::_IsNeutrality(c)) << int(c);
  EXPECT_FALSE(R::_IsNeutrality(u'.'));
  EXPECT_TRUE(R::_IsBracket(u'"'));
  EXPECT_TRUE(R::_IsBracket(0x3011));
  // '<' is no bracket for this check, yet _ProcessBracket mirrors it, so the two functions cover
  // different sets.
  EXPECT_FALSE(R::_IsBracket(u'<'));
  const std::pair<char16_t, char16_t> kMirror[] = {
      {u'(', u')'},     {u')', u'('},     {u'<', u'>'},     {u']', u'['},
      {u'{', u'}'},     {0x2264, 0x2265}, {0x300B, 0x300A}, {0x3010, 0x3011},
      {0xFF09, 0xFF08}, {0x201D, 0x201C}, {0x201C, 0x201C}, {u'a', u'a'}};
  for (auto [in, out] : kMirror) EXPECT_EQ(R::_ProcessBracket(in), out) << int(in);
}

TEST(RTLSupportA, GetDirection) {
  struct Case {
    char16_t c, next;
    Dir prev, base, expected;
  };
  // Each row gives the character, the next one, the direction before it, the base passed in, and
  // the result. A minus before '5' belongs to the number and is LTR; before 'a' it is RTL. A space
  // after NEUTRAL gives RTL although the base argument is LTR, because the static BaseDirection
  // decides there.
  const Case kCases[] = {
      {u'(', u'a', Dir::LTR, Dir::RTL, Dir::RTL},  // brackets take the base class
      {u'!', u'a', Dir::RTL, Dir::LTR, Dir::LTR},
      {0x0661, 0, Dir::RTL, Dir::RTL, Dir::LTR},  // Arabic-Indic digits
      {0x06F5, 0, Dir::RTL, Dir::RTL, Dir::LTR},  // Persian digits
      {u'%', 0, Dir::LTR, Dir::LTR, Dir::RTL},
      {u'+', 0, Dir::LTR, Dir::LTR, Dir::RTL},
      {0x0628, 0, Dir::LTR, Dir::LTR, Dir::RTL},
      {0xFE8F, 0, Dir::LTR, Dir::LTR, Dir::RTL},
      {u'-', u'5', Dir::RTL, Dir::RTL, Dir::LTR},
      {u'-', u'a', Dir::LTR, Dir::LTR, Dir::RTL},
      {u' ', u'5', Dir::NEUTRAL, Dir::LTR, Dir::RTL},  // BaseDirection
      {u' ', u'a', Dir::UNKNOW, Dir::LTR, Dir::NEUTRAL},
      {u' ', u'a', Dir::RTL, Dir::LTR, Dir::RTL},  // inherits
      {u'a', 0, Dir::RTL, Dir::RTL, Dir::LTR},
      {u'7', 0, Dir::RTL, Dir::RTL, Dir::LTR},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(R::_GetDirection(c.c, c.next, c.prev, c.base), c.expected) << int(c.c);
}

TEST(RTLSupportA, ConvertLines) {
  // Left-to-right base: the Arabic run is reversed in place, its trailing space kept after it.
  EXPECT_EQ(R::ConvertLineL(u"abc مرحبا def"), u"abc ابحرم def");
  EXPECT_EQ(R::ConvertLineL(u"plain text"), u"plain text");
  // Right-to-left base: Latin runs reversed in place, the rest mirrored, for a later reversal.
  EXPECT_EQ(R::ConvertLineR(u"مرحبا (abc)"), u"مرحبا )cba(");
  // The two reversals cancel out for Latin: "(abc)" first becomes ")cba(", and reversing the whole
  // line turns it back into "(abc)", now at the left, while the Arabic is reversed once.
  EXPECT_EQ(R::Reverse(R::ConvertLineR(u"مرحبا (abc)")), u"(abc) ابحرم");
  EXPECT_EQ(R::ConvertLineR(u""), u"");
}

}  // namespace
}  // namespace brelm
