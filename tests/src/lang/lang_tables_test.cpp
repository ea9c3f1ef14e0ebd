/*
 * Holds the real language tables to the Chinese one and the game's sources and templates to the
 * tables, then tests the checker that does this. The table tests read the repository under
 * BRELM_SOURCE_ROOT, so a new text in the code or in a template can fail them with no change here.
 * Texts pass through two stages: a scan collects them from sources and templates, and CheckFound
 * compares them with a Chinese table and returns problems. The checker tests feed the same
 * functions small sources held in strings and files written to a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "src/ui/LangController.h"
#include "tests/src/lang/lang_test_env.h"
#include "tools/lang/lang_check.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;
using langcheck::FoundText;

// Must stay above kTables, which is built from it: objects at namespace scope in one file are
// initialised in the order they are written.
const fs::path kRoot = BRELM_SOURCE_ROOT;
const fs::path kTables = kRoot / "assets" / LangController::kTableFolder;

std::vector<std::string> Languages() {
  return {LangController::LangType.begin(), LangController::LangType.end()};
}

TEST(LanguageTables, EveryTableHasEveryKeyOfTheChineseTableWithAText) {
  auto problems = langcheck::CheckTables(kTables, Languages());
  EXPECT_TRUE(problems.empty()) << langcheck::Describe(problems);
}

TEST(LanguageTables, TranslationsAreNotCopiesOfTheChinese) {
  // A text left in Chinese was not translated. Japanese writes with kanji too, so there the text
  // must only differ; Traditional Chinese shares many words with Simplified ("星星").
  engine::Json chinese = engine::Json::parse(std::ifstream(kTables / "Chinese.json"));
  for (const auto& name : Languages()) {
    if (name == "Chinese" || name == "Traditional") continue;
    engine::Json t = engine::Json::parse(std::ifstream(kTables / (name + ".json")));
    for (auto it = chinese.begin(); it != chinese.end(); ++it) {
      const std::string source = it.value().get<std::string>();
      // A missing key reads as an empty text, which passes both checks below. CheckTables in the
      // test above is what reports missing keys.
      const std::string text = t.value(it.key(), std::string());
      // A source without Chinese characters may rightly stay the same in every language, so it
      // proves nothing here.
      if (!langcheck::HasHan(source)) continue;
      if (name == "Japanese")
        EXPECT_NE(text, source) << name << " " << it.key();
      else
        EXPECT_FALSE(langcheck::HasHan(text)) << name << " " << it.key() << ": " << text;
    }
  }
}

TEST(LanguageTables, EveryChineseTextOfTheGameIsInTheChineseTable) {
  auto found = langcheck::ScanSource(kRoot / "src");
  auto templates = langcheck::ScanTemplates(kRoot / "assets");
  // Both lists go into one check, so a failure names the texts of code and templates together.
  found.insert(found.end(), templates.begin(), templates.end());
  auto problems = langcheck::CheckFound(found, kTables / "Chinese.json");
  EXPECT_TRUE(problems.empty()) << langcheck::Describe(problems);
}

// ---- the checker itself ----

TEST(LangCheck, FindsTheLiteralsPassedToTheTwoCalls) {
  const std::string src = R"cpp(
    a = LangController::Convert("关卡") + " " + n;
    ComUtil::Tips(  "体力已满", 1.0f);
    ComUtil::Tips(msg, 0.8f);                       // not a literal
    b = LangController::Convert("Player");          // no Chinese
    c = LangController::Convert("看视频" "失败");   // adjacent literals
    d = LangController::Convert(u8"无限体力中");
    e = LangController::Convert(R"(区\域)");
    f = LangController::Convert(TimeUtil::kFullText);   // a named constant
    g = LangController::Convert(kUnknown);              // not a known constant
  )cpp";
  auto constants = langcheck::ScanConstants(R"cpp(
    static constexpr const char* kFullText = "已满";
    const char* kOther = Make("x");
  )cpp");
  // kOther is initialised by a call and not by a literal, so it must not become a constant.
  EXPECT_EQ(constants, (langcheck::Constants{{"kFullText", "已满"}}));
  auto found = langcheck::ScanSourceText(src, "x.cpp", constants);
  std::vector<std::string> texts;
  for (const auto& f : found) texts.push_back(f.text);
  // The finds are grouped by call and not by position: "体力已满" stands on the third line of the
  // sample but comes last, after the texts from Convert. Adjacent literals are joined into one
  // text, and a constant is looked up without its TimeUtil:: qualifier.
  EXPECT_EQ(texts, (std::vector<std::string>{"关卡", "看视频失败", "无限体力中", "区\\域", "已满", "体力已满"}));
  EXPECT_EQ(found[0].line, 2);
  EXPECT_EQ(found[5].via, "ComUtil::Tips");
}

TEST(LangCheck, ReportsWordsHandedStraightToALabel) {
  const std::string src = R"cpp(
    SetText(Level, "Level " + std::to_string(lv));
    label->SetText("Free");
    SetShadowedText(PriceText.Get(), free ? "免费" : price);
    SetText(Level, LangController::Convert("关卡") + " " + std::to_string(lv));
    SetText(item, "GoldName", LangController::Convert(name));
    SetShadowedText(t, "<size=80%>" + unit + "</size> " + letter);
    t->SetText("x" + std::to_string(n) + "/" + std::to_string(m));
    SetText(props, "Num", std::to_string(count));
    ResetText(label, "Words");
  )cpp";
  std::vector<std::string> texts;
  std::vector<int> lines;
  // The comma keeps both pushes under the one condition, so texts and lines stay in step.
  for (const auto& f : langcheck::ScanSourceText(src, "x.cpp"))
    if (f.via != "LangController::Convert") texts.push_back(f.text), lines.push_back(f.line);
  // What must stay out: the child names "GoldName" and "Num", the size tags, the "x" and "/"
  // around numbers, and ResetText, which is a different call.
  EXPECT_EQ(texts, (std::vector<std::string>{"Level ", "Free", "免费"}));
  EXPECT_EQ(lines, (std::vector<int>{2, 3, 4}));
  // Reported whatever the table holds: "免费" is in it, but this label would never change.
  auto problems = langcheck::CheckFound(langcheck::ScanSourceText(src, "x.cpp"),
                                        kTables / "Chinese.json");
  // The scan also finds "关卡" through Convert. That text is in the real table and adds no problem,
  // which leaves the three label texts.
  EXPECT_EQ(problems.size(), 3u) << langcheck::Describe(problems);
}

TEST(LangCheck, ReportsMissingKeysEmptyTextsAndBrokenTables) {
  langtest::TempDir dir;
  dir.Write("Chinese.json", R"({"a":"开始","b":"金币"})");
  dir.Write("English.json", R"({"a":"Play","b":" "})");
  dir.Write("German.json", R"({"a":"Spielen","c":"Extra"})");
  dir.Write("Thai.json", R"({"a": )");
  // The count is 5: one for English, where a single space counts as empty, two for German, one for
  // Thai and one for Polish, which has no file. A table that cannot be parsed gives one problem,
  // not one for each key.
  auto problems = langcheck::CheckTables(dir.path(), {"Chinese", "English", "German", "Thai", "Polish"});
  std::string all = langcheck::Describe(problems);
  EXPECT_NE(all.find("English.json [b]: empty text"), std::string::npos) << all;
  EXPECT_NE(all.find("German.json [b]: key missing"), std::string::npos) << all;
  EXPECT_NE(all.find("German.json [c]: key not in the Chinese table"), std::string::npos) << all;
  EXPECT_NE(all.find("Thai.json: is not valid JSON"), std::string::npos) << all;
  EXPECT_NE(all.find("Polish.json: cannot be read"), std::string::npos) << all;
  EXPECT_EQ(problems.size(), 5u) << all;
}

TEST(LangCheck, FlagsRightToLeftTemplateTextsOutsideTheTable) {
  langtest::TempDir dir;
  dir.Write("Chinese.json", R"({"a":"开始","b":"关卡"})");
  dir.Write("Assets/UIPrefab/UIX.prefab", R"({"name":"UIX","children":[
      {"name":"A","components":[{"type":"RTLText","text":"开始"}]},
      {"name":"B","components":[{"type":"RTLText","text":"金币"}]},
      {"name":"C","components":[{"type":"RTLText","text":"玩家名","isChangeLang":true}]},
      {"name":"D","components":[{"type":"Text","text":"中文简体"}]},
      {"name":"E","components":[{"type":"RTLText","text":"关卡 12"}]},
      {"name":"F","components":[{"type":"RTLText","text":"金币 12"}]},
      {"name":"G","components":[{"type":"RTLText","text":"关卡 1a"}]},
      {"name":"H","components":[{"type":"RTLText","text":"V1.0"}]},
      {"name":"I","components":[{"type":"RTLText","text":"Level 1"}]}]})");
  // Four of the nine texts are reported: B, F, G and I. E passes because "关卡" is in the table and
  // only a number follows it, while the "1a" in G is not a plain number. C is excused by
  // isChangeLang and D by being a plain Text.
  auto found = langcheck::ScanTemplates(dir.path() / "Assets");
  auto problems = langcheck::CheckFound(found, dir.path() / "Chinese.json");
  std::string all = langcheck::Describe(problems);
  EXPECT_EQ(problems.size(), 4u) << all;
  // The line break after the first text matters: without it the search would also be satisfied by
  // "金币 12".
  for (const char* text : {"text not in the Chinese table: 金币\n", "table: 金币 12", "table: 关卡 1a",
                           "table: Level 1"})
    EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;
}

}  // namespace
}  // namespace brelm
