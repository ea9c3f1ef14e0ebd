/*
 * Checks how RTLText and FinalText turn an assigned string into the one they show. RTLText keeps
 * the assigned text beside the shaped one, so a changed option can shape it again, while FinalText
 * replaces its text with the shaped form and logs on each assignment. Expected strings come from
 * RtlFix itself, so these tests cover when shaping happens and with which options, not whether the
 * shaping is right.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/template.h"
#include "engine/platform/log.h"
#include "engine/text/rtl_fix.h"
#include "src/ui/FinalText.h"
#include "src/ui/RTLText.h"
#include "tests/src/lang/lang_test_env.h"

namespace brelm {
namespace {

using langtest::LangEnv;

// Letters and a number together, so that both the shaping and the treatment of digits show in the
// result.
const std::string kArabic = "ابدأ المستوى 12";

// The options FinalText is expected to use. They differ from RTLText's defaults in two places:
// farsi is off and preserve_numbers is on.
engine::text::RtlOptions ArabicOptions() {
  engine::text::RtlOptions o;
  o.farsi = false;
  o.preserve_numbers = true;
  o.fix_tags = true;
  return o;
}

TEST(RTLTextTest, StartsWithTheLibraryDefaults) {
  RTLText t;
  EXPECT_TRUE(t.farsi());
  EXPECT_FALSE(t.preserveNumbers());
  EXPECT_TRUE(t.fixTags());
  EXPECT_FALSE(t.forceFix());
  EXPECT_FALSE(t.isChangeLang);
  EXPECT_FALSE(t.IsAlignment);
}

TEST(RTLTextTest, KeepsTheAssignedTextAndShowsItFixed) {
  struct {
    std::string text;
    bool force;
    // Forcing shapes even plain "Level 12", but an empty text stays unshaped although force is
    // set.
    bool shaped;
  } cases[] = {{kArabic, false, true}, {"Level 12", false, false}, {"Level 12", true, true}, {"", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RTLText t;
    t.SetForceFix(c.force);
    t.SetText(c.text);
    EXPECT_EQ(t.OriginalText(), c.text);
    EXPECT_EQ(t.IsShaped(), c.shaped);
    EXPECT_EQ(t.ShownText(), c.shaped ? engine::text::RtlFix(c.text, t.options()) : c.text);
  }
}

TEST(RTLTextTest, ChangingAnOptionReshapesTheSameText) {
  RTLText t;
  t.SetText(kArabic);
  std::string farsiDigits = t.ShownText();
  // No SetText follows, so setting the options must itself shape the kept text again.
  t.SetOptions(ArabicOptions());
  EXPECT_EQ(t.OriginalText(), kArabic);
  EXPECT_EQ(t.ShownText(), engine::text::RtlFix(kArabic, ArabicOptions()));
  EXPECT_NE(t.ShownText(), farsiDigits);  // Persian digits gone, the number kept in order
}

TEST_F(LangEnv, TemplatesGiveTheShapingOptionsAndTheMark) {
  engine::Json doc = engine::Json::parse(R"({
    "name": "Row",
    "components": [{"type": "RTLText", "text": "ابدأ", "fontSize": 36, "alignment": "MiddleLeft",
                    "farsi": false, "preserveNumbers": true, "forceFix": true, "isChangeLang": true}]
  })");
  std::string reason;
  // The values go through the template parser and not the setters, so this covers the field names
  // that templates use.
  auto tpl = engine::Template::Parse(doc, "test/Row", "Row", nullptr, reason);
  ASSERT_TRUE(tpl) << reason;
  engine::GameObject* o = tpl->Instantiate();
  auto* t = o->GetComponent<RTLText>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->fontSize, 36);
  EXPECT_EQ(t->alignment, engine::TextAnchor::MiddleLeft);
  EXPECT_FALSE(t->farsi());
  EXPECT_TRUE(t->preserveNumbers());
  EXPECT_TRUE(t->forceFix());
  EXPECT_TRUE(t->isChangeLang);
  EXPECT_EQ(t->OriginalText(), "ابدأ");
  EXPECT_EQ(t->ShownText(), engine::text::RtlFix("ابدأ", t->options()));
  // A copy keeps what the template gave.
  engine::GameObject* copy = engine::Instantiate(o);
  auto* ct = copy->GetComponent<RTLText>();
  EXPECT_EQ(ct->OriginalText(), "ابدأ");
  EXPECT_TRUE(ct->isChangeLang);
  EXPECT_EQ(ct->ShownText(), t->ShownText());
}

// ---- FinalText ----

TEST(FinalTextTest, ShapesArabicWheneverAssignedAndLogsWhatWasShownBefore) {
  // Has to exist before the first SetText, or that assignment's line would be missing from the
  // count of 3 below.
  engine::ScopedLogCapture log;
  FinalText t;
  t.SetText("Hello");
  EXPECT_EQ(t.text(), "Hello");
  EXPECT_FALSE(t.isRightToLeftText());

  t.SetText(kArabic);
  EXPECT_TRUE(t.isRightToLeftText());
  EXPECT_EQ(t.text(), engine::text::RtlFix(kArabic, ArabicOptions()));

  t.SetText("");
  EXPECT_FALSE(t.isRightToLeftText());
  EXPECT_EQ(t.text(), "");

  EXPECT_EQ(log.Count("FinalText text:", engine::LogLevel::Error), 3u);
  EXPECT_EQ(log.Count("FinalText text:Hello", engine::LogLevel::Error), 1u);
  // The log holds the shaped form and not kArabic as it was assigned.
  EXPECT_EQ(log.Count("FinalText text:" + engine::text::RtlFix(kArabic, ArabicOptions())), 1u);
}

TEST(FinalTextTest, RepeatsTheArabicTests) {
  EXPECT_FALSE(FinalText::HasArabic(""));
  EXPECT_FALSE(FinalText::HasArabic("abc"));
  EXPECT_TRUE(FinalText::HasArabic("x\u0661"));       // an Arabic-Indic digit counts
  // Unicode counts U+FDF2 and U+08A0 as Arabic too, but the ranges tested here are narrower and
  // leave both out.
  EXPECT_FALSE(FinalText::HasArabic("\uFDF2"));       // outside the ranges
  EXPECT_TRUE(FinalText::isArabic(u'\u0627'));
  EXPECT_FALSE(FinalText::isArabic(u'\u08A0'));
}

}  // namespace
}  // namespace brelm
