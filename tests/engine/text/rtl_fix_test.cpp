#include "engine/text/rtl_fix.h"

#include <gtest/gtest.h>

#include "engine/text/unicode.h"

namespace brelm::engine::text {
namespace {

// "المستوى" shaped (alef, lam initial, meem medial, seen medial, teh medial, waw final,
// alef maksura isolated) and in display order.
const std::u32string kLevelVisual = U"\uFEEF\uFEEE\uFE98\uFEB4\uFEE4\uFEDF\uFE8D";
// "مرحبا" shaped and in display order.
const std::u32string kHelloVisual = U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3";

std::u32string Fix(const char* text, RtlOptions o) {
  return Utf8ToUtf32(RtlFix(text, o));
}

constexpr RtlOptions kArabicSettings{
    .farsi = false, .preserve_numbers = true, .fix_tags = true, .force_fix = true};

TEST(RtlFix, DigitOptions) {
  struct Case {
    const char* name;
    bool farsi, preserve;
    std::u32string expected;
  };
  const Case kCases[] = {
      {"arabic settings: number in reading order", false, true, U"12 " + kLevelVisual},
      {"no preservation: digits run with the Arabic", false, false, U"21 " + kLevelVisual},
      {"farsi: Persian digits in reading order", true, true, U"\u06F1\u06F2 " + kLevelVisual},
      {"defaults: Persian digits, reversed", true, false, U"\u06F2\u06F1 " + kLevelVisual},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RtlOptions o;
    o.farsi = c.farsi;
    o.preserve_numbers = c.preserve;
    EXPECT_EQ(Fix("المستوى 12", o), c.expected);
  }
}

TEST(RtlFix, NumbersWithSeparatorsAndArabicIndicDigits) {
  EXPECT_EQ(Fix("مرحبا 1,250", kArabicSettings), U"1,250 " + kHelloVisual);
  EXPECT_EQ(Fix("مرحبا ١٢٣", kArabicSettings), U"\u0661\u0662\u0663 " + kHelloVisual);
  RtlOptions farsi = kArabicSettings;
  farsi.farsi = true;
  EXPECT_EQ(Fix("مرحبا ١٢٣", farsi), U"\u06F1\u06F2\u06F3 " + kHelloVisual);
}

TEST(RtlFix, TagFixingKeepsTagsWholeAroundTheirText) {
  EXPECT_EQ(Fix("<color=#FF0000>مرحبا</color> 12", kArabicSettings),
            U"12 <color=#FF0000>" + kHelloVisual + U"</color>");
  EXPECT_EQ(Fix("مرحبا <sprite=2>", kArabicSettings), U"<sprite=2> " + kHelloVisual);
  EXPECT_EQ(Fix("<b><size=50>مرحبا</size></b>", kArabicSettings),
            U"<b><size=50>" + kHelloVisual + U"</size></b>");
  // A number inside a tag stays in reading order and in its tag.
  EXPECT_EQ(Fix("المستوى <color=#00FF00>12</color>", kArabicSettings),
            U"<color=#00FF00>12</color> " + kLevelVisual);
  // A malformed tag is text: it is reordered and mirrored like text, so it reads as typed.
  EXPECT_EQ(Fix("مرحبا <b>", kArabicSettings), U"<b> " + kHelloVisual);

  // Without tag fixing the tags are reordered with the text: the opener ends up after the word
  // and the closer is torn apart by the bidi runs, so the renderer would show them as text.
  RtlOptions off = kArabicSettings;
  off.fix_tags = false;
  const std::u32string raw = Fix("<color=#FF0000>مرحبا</color> 12", off);
  ASSERT_NE(raw.find(U"<color=#FF0000>"), std::u32string::npos);
  ASSERT_NE(raw.find(kHelloVisual), std::u32string::npos);
  EXPECT_GT(raw.find(U"<color=#FF0000>"), raw.find(kHelloVisual));
  EXPECT_EQ(raw.find(U"</color>"), std::u32string::npos);
}

TEST(RtlFix, ForcedFixing) {
  RtlOptions o;
  EXPECT_EQ(RtlFix("Level 12!", o), "Level 12!");
  EXPECT_EQ(RtlFix("", o), "");
  o.force_fix = true;
  o.farsi = false;
  o.preserve_numbers = true;
  // A right-to-left base: the closing "!" goes to the left of the Latin run.
  EXPECT_EQ(RtlFix("Level 12!", o), "!Level 12");
  o.farsi = true;
  EXPECT_EQ(Fix("12", o), U"\u06F1\u06F2");
  o.preserve_numbers = false;
  EXPECT_EQ(Fix("12", o), U"\u06F2\u06F1");
}

TEST(RtlFix, ShapingLinesAndLigatures) {
  // Lam-alef is one ligature, with no filler left behind.
  EXPECT_EQ(Fix("لا", kArabicSettings), U"\uFEFB");
  // Persian letters take their own presentation forms: "پیچ" peh initial, farsi yeh medial,
  // tcheh final.
  EXPECT_EQ(Fix("پیچ", kArabicSettings), U"\uFB7B\uFBFF\uFB58");
  // Each line is fixed on its own and the lines keep their order.
  EXPECT_EQ(Fix("مرحبا 1\nالمستوى 2", kArabicSettings),
            U"1 " + kHelloVisual + U"\n2 " + kLevelVisual);
  // Brackets are mirrored so they still open towards their text.
  EXPECT_EQ(Fix("مرحبا (12)", kArabicSettings), U"(12) " + kHelloVisual);
}

TEST(RtlShown, ComponentShowsTheFixOnlyWhenItApplies) {
  const RtlOptions defaults;
  EXPECT_FALSE(RtlShownText("", kArabicSettings).visual);
  EXPECT_EQ(RtlShownText("Level 5", defaults).text, "Level 5");
  EXPECT_FALSE(RtlShownText("Level 5", defaults).visual);
  EXPECT_FALSE(RtlShownText("١٢٣", defaults).visual);  // digits are not letters
  const RtlShown forced = RtlShownText("Level 5", kArabicSettings);
  EXPECT_TRUE(forced.visual);
  const RtlShown arabic = RtlShownText("مرحبا", defaults);
  EXPECT_TRUE(arabic.visual);
  EXPECT_EQ(Utf8ToUtf32(arabic.text), kHelloVisual);
}

}  // namespace
}  // namespace brelm::engine::text
