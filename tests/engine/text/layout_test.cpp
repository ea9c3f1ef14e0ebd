/*
 * Text requests are run through a TextService and the results checked at three depths: Runs shows
 * how text is split by font and direction, Measure gives lines and sizes, and Render adds the
 * pixels. Fonts come from the machine, so most expectations are relations between measurements,
 * such as a line fitting its box or one size larger not fitting, and few are fixed pixel numbers.
 * Many tests share one service and so run with warm caches. Those that count open fonts or log
 * lines, or need a special font folder, build their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/platform/log.h"
#include "engine/text/font_chain.h"
#include "engine/text/rtl_fix.h"
#include "engine/text/text.h"
#include "engine/text/unicode.h"

namespace brelm::engine::text {
namespace {

// Built on first use and kept for the whole process, so fonts and measures cached by one test are
// there for the next. A test that depends on a cold cache must not use it.
TextService& Service() {
  static TextService service;
  return service;
}

TextRequest Req(std::string text, int size = 40) {
  TextRequest r;
  r.text = std::move(text);
  r.size = size;
  return r;
}

// A set drops order and repeats, so it tells which fonts were used but not how many runs there
// were; tests that care check the count as well.
std::set<std::string> FontsOf(const std::vector<ShapingRun>& runs) {
  std::set<std::string> files;
  for (const ShapingRun& r : runs) files.insert(r.font_file);
  return files;
}

// Three fonts but four runs: the Latin font comes back for the "!" after the emoji.
TEST(TextRuns, MixedLatinCjkEmojiUsesThreeFonts) {
  const auto runs = Service().Runs(Req("Tiles 方块 🍎!"));
  EXPECT_EQ(FontsOf(runs), (std::set<std::string>{"NotoSans-Regular.ttf", "wqy-microhei.ttc",
                                                  "NotoColorEmoji.ttf"}));
  // Spaces and punctuation stay with their neighbours instead of making runs of their own.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].text, "Tiles ");
  EXPECT_EQ(runs[1].text, "方块 ");
  EXPECT_EQ(runs[2].text, "🍎");
  EXPECT_EQ(runs[3].text, "!");
}

TEST(TextRuns, EmojiSequencesStayWhole) {
  // ZWJ family, skin tone, flag, keycap: each one emoji run, nothing left to the text font.
  const auto runs = Service().Runs(Req("👨‍👩‍👧👍🏽🇯🇵1️⃣"));
  // A single run also means the four neighbouring sequences were joined. The keycap is the tricky
  // one, as it starts with an ordinary digit that the Latin font could draw by itself.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].font_file, "NotoColorEmoji.ttf");
}

TEST(TextRuns, ArabicDigitsKeepReadingOrderInVisualRuns) {
  // Logical "المستوى 12": the Arabic run is right to left, the number left to right, and in
  // visual order (left to right on screen) the number comes first.
  const auto runs = Service().Runs(Req("المستوى 12"));
  ASSERT_GE(runs.size(), 2u);
  EXPECT_EQ(runs.front().text, "12");
  // Levels are bidi embedding levels: even runs left to right, odd runs right to left. A number
  // inside Arabic is typically level 2 within level 1, so testing the parity is enough.
  EXPECT_EQ(runs.front().level % 2, 0);
  EXPECT_EQ(runs.back().font_file, "NotoSansArabic-Regular.ttf");
  EXPECT_EQ(runs.back().level % 2, 1);
  // Latin inside Arabic: its own left-to-right run, drawn with the Latin font.
  const auto mixed = Service().Runs(Req("مرحبا Brelm Match عالم"));
  ASSERT_EQ(mixed.size(), 3u);
  // Runs are listed as they stand on screen, but the text in each stays in logical order. The last
  // word is therefore the leftmost run, and its leading space is the one that followed "Match".
  EXPECT_EQ(mixed[0].text, " عالم");
  EXPECT_EQ(mixed[1].text, "Brelm Match");
  EXPECT_EQ(mixed[1].font_file, "NotoSans-Regular.ttf");
  EXPECT_EQ(mixed[2].text, "مرحبا ");
}

TEST(TextRuns, ThaiDigitsFallBackToTheLatinFont) {
  // The Thai font has no digits.
  const auto runs = Service().Runs(Req("ด่าน 12"));
  // Two runs and not three: the space before the number stays with the Thai word.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].font_file, "NotoSansThai-Regular.ttf");
  EXPECT_EQ(runs[1].text, "12");
  EXPECT_EQ(runs[1].font_file, "NotoSans-Regular.ttf");
}

TEST(TextRuns, BoldUsesTheBoldFileWhereInstalled) {
  TextRequest r = Req("<b>Gold 250 方</b>");
  const auto runs = Service().Runs(r);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].font_file, "NotoSans-Bold.ttf");
  EXPECT_EQ(runs[1].font_file, "wqy-microhei.ttc");  // no bold file: emboldened regular
}

// Builds a font folder that lacks Arabic by linking to fonts already installed, so the tests need
// no font files of their own and the system's set stays as it is.
class MissingFontDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() / ("brelm_text_fonts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // Everything but the Arabic font.
    for (const char* name : {"NotoSans-Regular.ttf", "DejaVuSans.ttf"}) {
      FontChain system;
      for (FontSlot s : {FontSlot::Latin, FontSlot::Symbols}) {
        // The system chain is asked where each font lives, since the folder differs between
        // machines; only the file name is compared.
        auto face = system.Face(s, false);
        ASSERT_TRUE(face);
        if (std::filesystem::path(face->path).filename() == name)
          std::filesystem::create_symlink(face->path, dir_ / name);
      }
    }
  }
  // Removing the folder deletes the links in it, not the fonts they point to.
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(MissingFontDir, MissingScriptFontFallsBackAlongTheChainAndLogsOnce) {
  ScopedLogCapture log;
  TextService service(dir_);
  const auto runs = service.Runs(Req("مرحبا"));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].font_file, "DejaVuSans.ttf");  // Noto Sans has no Arabic; DejaVu has
  EXPECT_EQ(runs[0].level, 1);
  // A second request with Arabic on the same service: the count of one below covers both, so the
  // warning is given per service and not per label.
  const RenderedText twice = service.Render(Req("المستوى 12 مرحبا"));
  EXPECT_FALSE(twice.bitmap.empty());
  EXPECT_EQ(log.Count("no font file for Arabic"), 1u);
  EXPECT_EQ(log.Count("no font file for Thai"), 0u);  // never asked for
}

TEST_F(MissingFontDir, NoFontAtAllStillGivesADefinedResult) {
  // Emptied but still present, so the service meets a folder without fonts and not a missing path.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  ScopedLogCapture log;
  TextService service(dir_);
  const RenderedText r = service.Render(Req("Hello 方块"));
  // Either outcome is accepted, no picture or one laid-out line; what matters is that the call
  // returns something consistent and the cause is logged.
  EXPECT_TRUE(r.bitmap.empty() || r.layout.lines.size() == 1);
  EXPECT_TRUE(log.Contains("holds no font files"));
}


// The scan started ahead on its own thread hands the first chain what it would have found itself.
TEST(FontDiscovery, ScanStartedAheadFindsTheSameFacesAsOneOnTheSpot) {
  FontChain::FindSystemFontsSoon();
  // The order of these two matters: the chain built first receives the early scan, and the second
  // has to search for itself.
  FontChain ahead;
  FontChain on_the_spot;
  // If no fonts were found at all, both chains would agree on nothing and the loop would pass
  // without comparing a face.
  ASSERT_TRUE(on_the_spot.Available(FontSlot::Latin));
  for (size_t s = 0; s < size_t(FontSlot::Count); ++s)
    for (bool bold : {false, true}) {
      const auto a = ahead.Face(FontSlot(s), bold), b = on_the_spot.Face(FontSlot(s), bold);
      // Must stop the test on a mismatch, because the line below reads the path of both as soon as
      // the first has one.
      ASSERT_EQ(a.has_value(), b.has_value()) << SlotName(FontSlot(s)) << (bold ? " bold" : "");
      if (a) EXPECT_EQ(a->path, b->path) << SlotName(FontSlot(s));
    }
}
// ---- wrapping

struct WrapCase {
  // The text has to be wider than the width at size 40, or the case fails for not wrapping.
  const char* name;
  const char* text;
  int width;
};

TEST(TextWrap, LinesFitTheBoxAndBreakOnlyWhereAllowed) {
  const WrapCase kCases[] = {
      {"latin", "Tap three equal tiles to clear them from the tray", 300},
      {"german long word", "Donaudampfschifffahrtsgesellschaftskapitän", 260},
      {"chinese", "消除三个相同的方块，获得金币和体力。继续加油！", 250},
      {"japanese", "タイルを3つそろえて、コインをあつめよう。", 230},
      {"thai", "สวัสดีชาวโลกผู้เล่นที่ยิ่งใหญ่เลือกด่านต่อไป", 220},
      {"korean", "같은 타일 세 개를 맞추면 사라집니다", 230},
      {"arabic", "اجمع ثلاث قطع متشابهة لتفوز بالمستوى 12", 260},
  };
  for (const WrapCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TextRequest r = Req(c.text);
    r.box_width = c.width;
    const TextLayout lay = Service().Measure(r);
    ASSERT_GE(lay.lines.size(), 2u);
    EXPECT_TRUE(lay.fits);
    std::u32string joined;
    for (const TextLine& l : lay.lines) {
      EXPECT_LE(l.box.w, c.width);
      EXPECT_GT(l.box.w, 0);
      const std::u32string line = Utf8ToUtf32(l.text);
      ASSERT_FALSE(line.empty());
      EXPECT_FALSE(IsClusterExtender(line.front())) << "a line starts with a mark";
      EXPECT_FALSE(IsNoLineStart(line.front())) << l.text;
      const char32_t last = line.back();
      // These Thai vowels are written before the consonant they belong to, so a line ending in one
      // would tear a syllable apart.
      EXPECT_FALSE(last >= 0x0E40 && last <= 0x0E44) << "Thai leading vowel ends a line";
      joined += line;
    }
    // Nothing but the spaces at the breaks is lost.
    std::u32string expected;
    // Spaces are taken out of both sides because a break swallows them. Everything else must match
    // exactly, so a hyphen added inside the long German word would fail just like a lost letter.
    for (char32_t ch : Utf8ToUtf32(c.text))
      if (ch != U' ') expected.push_back(ch);
    std::u32string got;
    for (char32_t ch : joined)
      if (ch != U' ') got.push_back(ch);
    EXPECT_EQ(got, expected);
    // The preferred width is the width of the unwrapped text.
    TextRequest unbounded = Req(c.text);
    // Shows that the case really needed wrapping. The next check then holds the wrapped layout to
    // the same preferred width, so a caller can ask for it with or without a box.
    EXPECT_GT(Service().Measure(unbounded).preferred_width, c.width);
    EXPECT_EQ(lay.preferred_width, Service().Measure(unbounded).lines[0].box.w);
  }
}

// Right-to-left text handed over in display order (what RtlFix returns, drawn with
// Direction::Visual) that wraps: each line must show exactly what its own words show alone, the
// first words on the top line, every line against the right edge. The box is chosen between the
// widths of the first `split` words and of one word more, so the break is known.
TEST(TextWrap, DisplayOrderRightToLeftBreaksOnTheReadingOrder) {
  // Here digits keep their own left-to-right order as separate numbers; with the defaults below
  // they become Persian digits. Both kinds have to survive a break.
  const RtlOptions arabic{.farsi = false, .preserve_numbers = true};
  const RtlOptions persian{};  // Persian digits, run with the letters
  struct Case {
    const char* name;
    std::vector<std::string> words;
    size_t split;  // words on the top line
    RtlOptions options;
  } cases[] = {
      {"arabic", {"اجمع", "ثلاث", "قطع", "متشابهة", "لتفوز"}, 3, arabic},
      {"arabic with numbers", {"المستوى", "12", "فيه", "250", "نقطة", "و", "3", "نجوم"}, 4, arabic},
      {"number at the break", {"اربح", "1,250", "عملة", "اليوم"}, 2, arabic},
      {"persian digits", {"مرحله", "۱۲", "سه", "کاشی", "بیاب"}, 3, persian},
      {"latin phrase across the break", {"مرحبا", "Brelm", "Match", "جديد"}, 2, arabic},
  };
  // Joins words a up to but not including b, so (0, split) and (split, n) cover the sentence with
  // no word lost or doubled.
  auto join = [](const std::vector<std::string>& w, size_t a, size_t b) {
    std::string s;
    for (size_t i = a; i < b; ++i) s += (i > a ? " " : "") + w[i];
    return s;
  };
  // RtlFix already puts the text in display order. Direction::Visual is needed so that the layout
  // does not turn it round a second time.
  auto visual = [](const std::string& logical, const RtlOptions& o) {
    TextRequest r = Req(RtlFix(logical, o));
    r.direction = Direction::Visual;
    r.alignment = TextAnchor::UpperRight;
    return r;
  };
  // The pixels of one line's box.
  auto line_pixels = [](const RenderedText& t, size_t line) {
    const TextRect b = t.layout.lines[line].box;
    std::vector<uint8_t> px;
    for (int y = b.y; y < b.y + b.h; ++y)
      for (int x = b.x; x < b.x + b.w; ++x) px.insert(px.end(), t.bitmap.at(x, y), t.bitmap.at(x, y) + 4);
    return px;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t n = c.words.size();
    const std::string top = join(c.words, 0, c.split), bottom = join(c.words, c.split, n);
    const int top_w = Service().Measure(visual(top, c.options)).preferred_width;
    const int more_w =
        Service().Measure(visual(join(c.words, 0, c.split + 1), c.options)).preferred_width;
    // Halfway between the two widths: with 300 for the top words and 380 for one more, the box is
    // 340, which holds the first and not the second.
    const int box = (top_w + more_w) / 2;
    // A wider second half would wrap again and give three lines, which would be a fault of the
    // chosen words and not of the layout.
    ASSERT_LE(Service().Measure(visual(bottom, c.options)).preferred_width, box)
        << "the fixture's second line must fit the box";

    TextRequest para = visual(join(c.words, 0, n), c.options);
    para.box_width = box;
    const RenderedText wrapped = Service().Render(para);
    ASSERT_EQ(wrapped.layout.lines.size(), 2u);
    const RenderedText alone[2] = {Service().Render(visual(top, c.options)),
                                   Service().Render(visual(bottom, c.options))};
    for (size_t i = 0; i < 2; ++i) {
      const TextLine& l = wrapped.layout.lines[i];
      EXPECT_TRUE(l.right_to_left) << "line " << i;
      // The box edge is counted from text_box.x because the picture need not start where the box
      // does.
      EXPECT_EQ(l.box.x + l.box.w, wrapped.layout.text_box.x + box) << "line " << i << " not right-aligned";
      // Width and height are settled first, so that a difference in pixels below means different
      // content and not a different cut.
      ASSERT_EQ(l.box.w, alone[i].layout.lines[0].box.w) << "line " << i;
      ASSERT_EQ(l.box.h, alone[i].layout.lines[0].box.h) << "line " << i;
      // Comparing inside EXPECT_TRUE keeps a failure from printing whole pixel buffers; the
      // message names the expected words instead.
      EXPECT_TRUE(line_pixels(wrapped, i) == line_pixels(alone[i], 0))
          << "line " << i << " does not show " << (i == 0 ? top : bottom);
    }
  }
}

TEST(TextWrap, LatinBreaksAtSpacesOnly) {
  TextRequest r = Req("one two three four five six");
  r.box_width = 200;
  const TextLayout lay = Service().Measure(r);
  std::string all;
  for (const TextLine& l : lay.lines) {
    EXPECT_NE(l.text.front(), ' ');
    EXPECT_NE(l.text.back(), ' ');
    all += l.text + "|";
  }
  // Every break fell on a space: each line is whole words.
  for (const TextLine& l : lay.lines) {
    // The added spaces force whole words: a line "two th" is searched as " two th " and not found,
    // while "two three" is. The sentence is padded too, so its first and last words can match.
    EXPECT_NE(std::string(" one two three four five six ").find(" " + l.text + " "),
              std::string::npos)
        << all;
  }
}

TEST(TextWrap, NewlinesAndWrapOff) {
  TextRequest r = Req("first line\nsecond\n\nfourth");
  // Wide enough that only the newlines break the text. The two in a row make the third line empty,
  // and it must be kept or "fourth" would move up.
  r.box_width = 2000;
  const TextLayout lay = Service().Measure(r);
  ASSERT_EQ(lay.lines.size(), 4u);
  EXPECT_EQ(lay.lines[2].text, "");
  EXPECT_GT(lay.lines[2].box.h, 0);  // an empty line still takes its height
  EXPECT_LT(lay.lines[1].box.y, lay.lines[2].box.y);
  EXPECT_LT(lay.lines[2].box.y, lay.lines[3].box.y);

  TextRequest nowrap = Req("this is much too long for the box");
  nowrap.box_width = 100;
  // Without wrapping the text stays on one line past the box edge, and the overflow is reported
  // through fits instead.
  nowrap.wrap = false;
  const TextLayout one = Service().Measure(nowrap);
  EXPECT_EQ(one.lines.size(), 1u);
  EXPECT_FALSE(one.fits);
}

// ---- best fit

TEST(TextBestFit, ChoosesTheLargestSizeThatFits) {
  struct Case {
    const char* text;
    int w, h;
    bool wrap;
  };
  const Case kCases[] = {
      {"Herzlichen Glückwunsch!", 300, 60, false},
      {"Herzlichen Glückwunsch zum Sieg!", 300, 150, true},
      {"恭喜过关！获得三颗星", 240, 100, true},
      {"تهانينا! لقد فزت بالمستوى 12", 320, 70, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // The size of 80 is only a starting value; with best fit on, the range from 10 to 80 decides.
    TextRequest r = Req(c.text, 80);
    r.box_width = c.w;
    r.box_height = c.h;
    r.wrap = c.wrap;
    r.best_fit = true;
    r.best_fit_min = 10;
    r.best_fit_max = 80;
    const TextLayout lay = Service().Measure(r);
    // Strictly inside the range, so the box set the size and not a limit. It also keeps the size
    // tried below, one larger, within what the search could have chosen.
    ASSERT_GT(lay.font_size, 10);
    ASSERT_LT(lay.font_size, 80);
    EXPECT_TRUE(lay.fits);
    EXPECT_LE(lay.preferred_height, c.h);
    // One pixel larger would not fit.
    TextRequest bigger = r;
    // With best fit left on, the size below would be searched for again. Turned off, it is taken
    // as given: if 34 was chosen, 35 has to overflow.
    bigger.best_fit = false;
    bigger.size = lay.font_size + 1;
    EXPECT_FALSE(Service().Measure(bigger).fits);
  }
}

// Labels that fit at their largest size take it; lines measured within one request keep their
// own widths however often the same words come back.
TEST(TextBestFit, ShortLabelsTakeTheLargestSizeAndLinesKeepTheirWidths) {
  for (const char* text : {"OK", "Level 12", "关卡", "مرحبا"}) {
    SCOPED_TRACE(text);
    TextRequest r = Req(text, 40);
    r.box_width = 600;
    r.box_height = 200;
    r.best_fit = true;
    r.best_fit_min = 10;
    r.best_fit_max = 72;
    // The answer is the upper limit of 72, not the requested 40: best fit enlarges as well as
    // shrinks.
    EXPECT_EQ(Service().Measure(r).font_size, 72);
    // Equal limits leave one size to choose, even though the box has room for more.
    r.best_fit_min = r.best_fit_max = 33;
    EXPECT_EQ(Service().Measure(r).font_size, 33);
  }
  TextRequest alone = Req("Win", 40), many = Req("Win\nWin Win\nWin\nWin Win", 40);
  const int one = Service().Measure(alone).preferred_width;
  many.best_fit = true;
  // Both limits at 40 keep the size equal to that of the lone "Win", so the widths can be compared
  // directly.
  many.best_fit_min = 40;
  many.best_fit_max = 40;
  many.box_width = 2000;
  many.box_height = 2000;
  const TextLayout lay = Service().Measure(many);
  ASSERT_EQ(lay.lines.size(), 4u);
  for (size_t i : {size_t(0), size_t(2)}) EXPECT_EQ(lay.lines[i].box.w, one) << i;
  // "Win Win" is two words and the space between them, hence more than twice the single width. A
  // cached measure handed to the wrong line would break one of these two loops.
  for (size_t i : {size_t(1), size_t(3)}) EXPECT_GT(lay.lines[i].box.w, 2 * one) << i;
}

TEST(TextBestFit, NothingFitsGivesTheMinimum) {
  TextRequest r = Req("Far too much text for a tiny box", 40);
  r.box_width = 30;
  r.box_height = 10;
  r.best_fit = true;
  r.best_fit_min = 12;
  r.best_fit_max = 40;
  const TextLayout lay = Service().Measure(r);
  // The search stops at the lower limit and does not go below it for the sake of fitting; the
  // caller learns of the overflow from fits.
  EXPECT_EQ(lay.font_size, 12);
  EXPECT_FALSE(lay.fits);
}

TEST(TextBestFit, SizeTagsScaleWithTheText) {
  // The tag asks for 80 against a base of 40, a ratio of two that must hold while the text
  // shrinks: if best fit settles on 22, A is drawn at 44 and B at 22.
  TextRequest r = Req("<size=80>A</size>B", 40);
  r.box_width = 1000;
  r.box_height = 60;
  r.best_fit = true;
  r.best_fit_min = 10;
  r.best_fit_max = 40;
  const TextLayout lay = Service().Measure(r);
  const auto runs = Service().Runs(r);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].pixel_size, 2 * runs[1].pixel_size);
  EXPECT_EQ(runs[1].pixel_size, lay.font_size);
}

// ---- alignment, overflow, sprites, pixels

TEST(TextAlign, NineAnchorsPlaceTheLineInTheBox) {
  struct Case {
    // hx and vy are indexes into the two tables of expected positions in the loop, one for each
    // axis.
    TextAnchor a;
    int hx, vy;  // 0 start, 1 centre, 2 end
  };
  const Case kCases[] = {
      {TextAnchor::UpperLeft, 0, 0},    {TextAnchor::UpperCenter, 1, 0},
      {TextAnchor::UpperRight, 2, 0},   {TextAnchor::MiddleLeft, 0, 1},
      {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
      {TextAnchor::LowerLeft, 0, 2},    {TextAnchor::LowerCenter, 1, 2},
      {TextAnchor::LowerRight, 2, 2},
  };
  for (const Case& c : kCases) {
    TextRequest r = Req("Level");
    r.box_width = 400;
    r.box_height = 200;
    r.alignment = c.a;
    const RenderedText out = Service().Render(r);
    ASSERT_EQ(out.layout.lines.size(), 1u);
    const TextRect b = out.layout.lines[0].box;
    EXPECT_EQ(out.bitmap.width, 400);
    EXPECT_EQ(out.bitmap.height, 200);
    // Start, centre and end for the measured line: a width of 120 in 400 gives 0, 140 and 280. An
    // odd remainder is halved downwards.
    const int xs[] = {0, (400 - b.w) / 2, 400 - b.w};
    const int ys[] = {0, (200 - b.h) / 2, 200 - b.h};
    EXPECT_EQ(b.x, xs[c.hx]) << int(c.a);
    EXPECT_EQ(b.y, ys[c.vy]) << int(c.a);
    // Ink lies inside the line box.
    int min_x = 1 << 20, max_x = -1;
    // The box could be right while the glyphs are drawn elsewhere, so the pixels are scanned for
    // the outermost columns with any alpha.
    for (int y = 0; y < out.bitmap.height; ++y)
      for (int x = 0; x < out.bitmap.width; ++x)
        if (out.bitmap.at(x, y)[3] > 0) min_x = std::min(min_x, x), max_x = std::max(max_x, x);
    EXPECT_GE(min_x, b.x);
    EXPECT_LE(max_x, b.x + b.w);
  }
}

TEST(TextOverflow, TruncateDropsLinesOverflowGrowsTheBitmap) {
  TextRequest r = Req("one two three four five six seven eight");
  r.box_width = 200;
  r.box_height = 60;
  // Centring makes the excess spill out above and below the box alike, which is why the box starts
  // below the top of the grown picture.
  r.alignment = TextAnchor::MiddleCenter;
  const RenderedText grown = Service().Render(r);
  EXPECT_FALSE(grown.layout.fits);
  EXPECT_GT(grown.bitmap.height, 60);
  EXPECT_GT(grown.layout.text_box.y, 0);  // the box sits inside the taller picture
  EXPECT_EQ(grown.layout.text_box.h, 60);

  // Only the overflow mode changes, so the difference in line count comes from truncation. Whole
  // lines are dropped: the last one kept still ends within the 60 pixels.
  r.overflow = Overflow::Truncate;
  const RenderedText cut = Service().Render(r);
  EXPECT_EQ(cut.bitmap.height, 60);
  EXPECT_EQ(cut.bitmap.width, 200);
  EXPECT_LT(cut.layout.lines.size(), grown.layout.lines.size());
  for (const TextLine& l : cut.layout.lines) EXPECT_LE(l.box.y + l.box.h, 60);
}

TEST(TextSprites, BoxIsASquareOfTheLineHeightInReadingPlace) {
  TextRequest r = Req("Coins <sprite=12> x 3");
  const RenderedText out = Service().Render(r);
  ASSERT_EQ(out.layout.sprites.size(), 1u);
  const SpriteBox s = out.layout.sprites[0];
  EXPECT_EQ(s.index, 12);
  EXPECT_EQ(s.box.w, s.box.h);
  EXPECT_EQ(s.box.h, out.layout.lines[0].box.h);
  EXPECT_GT(s.box.x, 0);
  // Nothing drawn inside the reserved square.
  for (int y = s.box.y; y < s.box.y + s.box.h; ++y)
    for (int x = s.box.x + 2; x < s.box.x + s.box.w - 2; ++x) EXPECT_EQ(out.bitmap.at(x, y)[3], 0);

  // In Arabic the sprite after the word sits to its left.
  TextRequest ar = Req("مرحبا <sprite=1>");
  const RenderedText rtl = Service().Render(ar);
  ASSERT_EQ(rtl.layout.sprites.size(), 1u);
  // Zero is the left edge of the picture: the sprite ends the sentence in reading order and so
  // stands leftmost.
  EXPECT_EQ(rtl.layout.sprites[0].box.x, 0);
  EXPECT_TRUE(rtl.layout.lines[0].right_to_left);

  TextRequest off = Req("Coins <sprite=12>");
  // With rich text off the tag is plain characters, so no square is reserved for it.
  off.rich_text = false;
  EXPECT_TRUE(Service().Render(off).layout.sprites.empty());
}

TEST(TextPixels, TextTakesItsColourAndEmojiKeepTheirs) {
  TextRequest r = Req("<color=#FF0000>II</color>🍎", 60);
  // Blue is the colour of the whole request, so letters that ignored their red tag would show up
  // blue and leave the red count too low.
  r.color = {0, 0, 255, 255};
  const RenderedText out = Service().Render(r);
  const auto runs = Service().Runs(r);
  ASSERT_EQ(runs.size(), 2u);
  int red = 0, other = 0;
  for (int y = 0; y < out.bitmap.height; ++y) {
    for (int x = 0; x < out.bitmap.width; ++x) {
      const uint8_t* p = out.bitmap.at(x, y);
      // Skips the faint pixels at glyph edges, where rounding can shift the colour, and compares
      // only nearly solid ones.
      if (p[3] < 200) continue;
      if (p[0] == 255 && p[1] == 0 && p[2] == 0)
        ++red;
      else if (!(p[0] == 0 && p[1] == 0 && p[2] == 255))
        ++other;  // the apple's own colours
    }
  }
  EXPECT_GT(red, 50);
  EXPECT_GT(other, 200);
}

TEST(TextPixels, TranslucentColourScalesAlpha) {
  TextRequest solid = Req("I", 60);
  TextRequest half = solid;
  half.color.a = 128;
  const RenderedText a = Service().Render(solid), b = Service().Render(half);
  ASSERT_EQ(a.bitmap.pixels.size(), b.bitmap.pixels.size());
  int max_a = 0, max_b = 0;
  // Starts at the alpha byte of the first pixel and moves on one pixel of four bytes at a time.
  for (size_t i = 3; i < a.bitmap.pixels.size(); i += 4) {
    max_a = std::max<int>(max_a, a.bitmap.pixels[i]);
    max_b = std::max<int>(max_b, b.bitmap.pixels[i]);
  }
  EXPECT_EQ(max_a, 255);
  // A fully covered pixel ends at the alpha of the colour itself, 255 in the solid picture and 128
  // here, so coverage is multiplied by it.
  EXPECT_EQ(max_b, 128);
}

TEST(TextBadInput, DefinedResults) {
  EXPECT_TRUE(Service().Render(Req("")).bitmap.empty());
  const RenderedText broken = Service().Render(Req("ab\xC3\x28\xFF"));
  EXPECT_FALSE(broken.bitmap.empty());
  // C3 opens a two-byte sequence, but 28 is no continuation byte, so only C3 is replaced and the
  // "(" survives. FF is never valid in UTF-8 and gets its own replacement mark.
  EXPECT_EQ(broken.layout.lines[0].text, "ab\uFFFD(\uFFFD");
  TextRequest zero = Req("size zero", 0);
  // A size of zero is raised to at least one pixel instead of being passed on to the font.
  EXPECT_GE(Service().Measure(zero).font_size, 1);
  TextRequest huge = Req("<size=1000>x</size>", 40);
  // Sizes from tags are capped, so a tag in the text cannot ask for glyphs of any size it likes.
  EXPECT_LE(Service().Runs(huge)[0].pixel_size, 512);
  TextRequest inverted = Req("fit", 40);
  inverted.best_fit = true;
  inverted.box_width = 200;
  inverted.box_height = 100;
  inverted.best_fit_min = 50;
  inverted.best_fit_max = 20;
  // With the limits the wrong way round, the lower limit wins: 50 and not 20.
  EXPECT_EQ(Service().Measure(inverted).font_size, 50);
}

TEST(TextCache, FontsAreOpenedOncePerFileAndSize) {
  // A service of its own, because the shared one already holds fonts opened by other tests.
  TextService service;
  service.Render(Req("Hello 方块", 40));
  const size_t after_first = service.Fonts().OpenFontCount();
  // New words in the same two scripts at the same size, so no further font may be opened however
  // often it repeats.
  for (int i = 0; i < 5; ++i) service.Render(Req("World 世界", 40));
  EXPECT_EQ(service.Fonts().OpenFontCount(), after_first);
  service.Render(Req("Hello", 41));
  // Exactly one more: the text is Latin only, and 41 is a size its file has not been opened at.
  EXPECT_EQ(service.Fonts().OpenFontCount(), after_first + 1);
}

// A file keeps a few fonts open, resized as other sizes are asked for; a label asked for again
// after its font was resized away, and a best fit measured from kept measures, come out as they
// did the first time and as a fresh service draws them.
TEST(TextCache, ClosedSizesReopenIntoTheSamePixels) {
  TextService service;
  TextRequest fit = Req("Fit this 方块 label", 60);
  fit.best_fit = true;
  fit.box_width = 300;
  fit.box_height = 80;
  fit.best_fit_min = 10;
  fit.best_fit_max = 60;
  const RenderedText plain = service.Render(Req("Hello 方块", 40));
  const RenderedText fitted = service.Render(fit);
  // Thirty sizes from 10 to 39, far more than one file keeps open, so the fonts behind the two
  // pictures above are pushed out. The number in the text also makes each label different.
  for (int size = 10; size < 40; ++size) service.Render(Req("Hello 方块 " + std::to_string(size), size));
  service.Render(Req("x", 12));
  // Over 60 sizes were asked for; the Latin, CJK and symbol files keep four fonts each.
  EXPECT_LE(service.Fonts().OpenFontCount(), 3 * FontChain::kFontsPerFile);
  // Shows that fonts really were reused at other sizes; otherwise the comparisons below would only
  // prove that untouched fonts draw the same.
  EXPECT_GT(service.Fonts().ResizedFontCount(), 0u);

  const RenderedText plain_again = service.Render(Req("Hello 方块", 40));
  EXPECT_EQ(plain_again.bitmap.width, plain.bitmap.width);
  EXPECT_TRUE(plain_again.bitmap.pixels == plain.bitmap.pixels);
  const RenderedText fitted_again = service.Render(fit);
  EXPECT_EQ(fitted_again.layout.font_size, fitted.layout.font_size);
  EXPECT_TRUE(fitted_again.bitmap.pixels == fitted.bitmap.pixels);
  TextService fresh;
  // Two equal results from one service could share the same stale measure, so a service with no
  // history has to agree as well.
  EXPECT_TRUE(fresh.Render(fit).bitmap.pixels == fitted.bitmap.pixels);
}

// A still screen closes every font; the labels drawn next open theirs again, same pixels.
TEST(TextCache, FontsClosedTogetherReopenOnTheNextLabel) {
  TextService service;
  const RenderedText before = service.Render(Req("Hello 方块 \xF0\x9F\x8D\x8E", 40));
  const size_t open = service.Fonts().OpenFontCount();
  ASSERT_GT(open, 0u);
  // The call returns how many fonts it closed, so a second call with nothing open gives zero.
  EXPECT_EQ(service.Fonts().CloseAll(), open);
  EXPECT_EQ(service.Fonts().OpenFontCount(), 0u);
  EXPECT_EQ(service.Fonts().CloseAll(), 0u);
  const RenderedText after = service.Render(Req("Hello 方块 \xF0\x9F\x8D\x8E", 40));
  // Nothing is reopened by hand: drawing a label opens the fonts it needs, so closing them costs
  // time later but must not change the picture.
  EXPECT_GT(service.Fonts().OpenFontCount(), 0u);
  EXPECT_EQ(after.bitmap.width, before.bitmap.width);
  EXPECT_TRUE(after.bitmap.pixels == before.bitmap.pixels);
}

}  // namespace
}  // namespace brelm::engine::text
