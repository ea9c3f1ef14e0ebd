/*
 * Checks how ParseRichText turns tagged text into one StyledChar per shown character, with
 * accepted tags removed and their effect stored on the characters they enclose. Tests start from
 * the style in Base(), compare the code points collected by Chars(), then look at single styles.
 * The last test covers the UTF conversions that the malformed-tag test needs for its round trip.
 */
#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

#include "engine/text/unicode.h"

namespace brelm::engine::text {
namespace {

std::u32string Chars(const std::vector<StyledChar>& v) {
  std::u32string s;
  for (const StyledChar& c : v) s.push_back(c.cp);
  return s;
}

// Size 40 and this colour match no tag value used below, so a style that leaks from a tag shows
// up.
StyledChar Base() {
  StyledChar b;
  b.size = 40;
  b.color = {1, 2, 3, 255};
  return b;
}

TEST(RichText, MalformedOrUnmatchedTagsStayAsTyped) {
  const char* kCases[] = {
      "<b>never closed",
      "closed </b> only",
      "<color=red>x</color>",
      "<color=#12345>x</color>",
      "<color=#GG0000>x</color>",
      "<size=>x</size>",
      "<size=0>x</size>",
      "<size=99999>x</size>",
      "<sprite=>",
      "<sprite=-1>",
      "<i>x</i>",
      "a < b > c",
      "<3 and <",
      "<color=#FF0000 x</color>",
      "<>",
  };
  for (const char* text : kCases) {
    SCOPED_TRACE(text);
    const auto out = ParseRichText(Utf8ToUtf32(text), Base(), true);
    EXPECT_EQ(Utf32ToUtf8(Chars(out)), text);
    // A rejected opener must leave no partial style, and its closer then has nothing to match and
    // stays as text too.
    for (const StyledChar& c : out) {
      EXPECT_FALSE(c.bold);
      EXPECT_EQ(c.size, 40);
      EXPECT_EQ(c.color, (Color{1, 2, 3, 255}));
      EXPECT_EQ(c.sprite, -1);
    }
  }
}

TEST(RichText, ResolvesNestedAndCrossingTags) {
  // The sprite tag yields one U+FFFC character, so there are six results. The last colour byte, 80
  // hex, is alpha 128.
  const auto out = ParseRichText(U"<b>a<color=#FF000080>b<size=60>c</b>d</size></color>e<sprite=7>",
                                 Base(), true);
  ASSERT_EQ(Chars(out), U"abcde\uFFFC");
  EXPECT_TRUE(out[0].bold);
  EXPECT_EQ(out[0].color, (Color{1, 2, 3, 255}));
  EXPECT_TRUE(out[1].bold);
  EXPECT_EQ(out[1].color, (Color{255, 0, 0, 128}));
  EXPECT_EQ(out[2].size, 60);
  EXPECT_TRUE(out[2].bold);
  // </b> closed bold while colour and size stayed open.
  EXPECT_FALSE(out[3].bold);
  EXPECT_EQ(out[3].size, 60);
  EXPECT_EQ(out[3].color, (Color{255, 0, 0, 128}));
  EXPECT_EQ(out[4].size, 40);
  EXPECT_EQ(out[4].color, (Color{1, 2, 3, 255}));
  EXPECT_EQ(out[5].sprite, 7);
}

TEST(RichText, InnerTagOfTheSameKindWins) {
  // Six hex digits leave alpha at 255. Closing the inner colour returns to the outer blue, not to
  // the base colour.
  const auto out =
      ParseRichText(U"<color=#0000FF>x<color=#00FF00>y</color>z</color>", Base(), true);
  ASSERT_EQ(Chars(out), U"xyz");
  EXPECT_EQ(out[0].color, (Color{0, 0, 255, 255}));
  EXPECT_EQ(out[1].color, (Color{0, 255, 0, 255}));
  EXPECT_EQ(out[2].color, (Color{0, 0, 255, 255}));
}

TEST(RichText, TagsOffShowsEveryCharacter) {
  const std::u32string text = U"<b>x</b><sprite=1>";
  const auto out = ParseRichText(text, Base(), false);
  EXPECT_EQ(Chars(out), text);
  for (const StyledChar& c : out) EXPECT_FALSE(c.bold);
}

TEST(Unicode, BrokenUtf8DecodesToReplacementCharacters) {
  EXPECT_EQ(Utf8ToUtf32("a\xC3"), U"a\uFFFD");
  // Each byte of an invalid sequence gives its own U+FFFD.
  EXPECT_EQ(Utf8ToUtf32("\xC0\xAF"), U"\uFFFD\uFFFD");            // overlong '/'
  EXPECT_EQ(Utf8ToUtf32("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate
  EXPECT_EQ(Utf8ToUtf32("\xF0\x9F\x8D\x8E"), U"\U0001F34E");
  // The emoji lies above U+FFFF, so this round trip needs a surrogate pair.
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("é🍎")), "é🍎");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace brelm::engine::text
