/*
 * Follows the language controller from the choice at first start to the texts on screen. A lookup
 * finds the key of a Chinese text in the Chinese table and returns that key's value in the current
 * language; after a switch, texts already translated are traced back through the previous table.
 * SetUILang applies this to the texts under a root, and refresh callbacks rebuild composed texts
 * that no table holds. Tables have to be loaded first, through Load, Switch or MultiLingual,
 * because until then each text comes back as written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/text/rtl_fix.h"
#include "src/ui/RTLText.h"
#include "tests/src/lang/lang_test_env.h"

namespace brelm {
namespace {

using langtest::LangEnv;
using langtest::ScopedLocale;
using engine::TextAnchor;

// ---- the first start picks the language from the system locale ----

struct CultureCase {
  const char* lang;       // LANG as the system sets it
  int language;           // index picked and stored
  const char* lower;      // country codes handed to the callback
  const char* upper;
  const char* level;      // "关卡" in the picked language
};

// WithParamInterface adds GetParam without bringing in a second test base class beside LangEnv.
class FirstStartTest : public LangEnv, public ::testing::WithParamInterface<CultureCase> {};

TEST_P(FirstStartTest, PicksStoresAndLoadsTheLanguageOfTheLocale) {
  const CultureCase& c = GetParam();
  ScopedLocale locale(c.lang);
  // -1 means that no language has been stored; with a stored one the locale would not decide.
  ASSERT_EQ(SetService::Instance().LanguageType(), -1);
  // The start values differ from any expected code, so an untouched string cannot pass for an
  // answer.
  std::string lower = "unset", upper = "unset";
  bool called = false;
  LangController::MultiLingual([&](std::string l, std::string u) {
    lower = l;
    upper = u;
    called = true;
  });
  // The answer comes through a callback that writes to the locals above, so the loop runs until it
  // has fired.
  ASSERT_TRUE(RunUntil([&] { return called; }));
  EXPECT_EQ(LangController::NowLanguage, c.language);
  EXPECT_EQ(SetService::Instance().LanguageType(), c.language);
  EXPECT_EQ(lower, c.lower);
  EXPECT_EQ(upper, c.upper);
  EXPECT_EQ(LangController::Convert("关卡"), c.level);
}

// Of the three Chinese locales only zh_TW gets index 1; zh_HK and zh_CN get 0. Swahili has no
// table, so sw_KE falls back to English, index 2, yet still reports its own country, "ke". A bare
// "de" has no country part, so the language code stands in for it.
INSTANTIATE_TEST_SUITE_P(
    Locales, FirstStartTest,
    ::testing::Values(CultureCase{"zh_TW.UTF-8", 1, "tw", "TW", "關卡"},
                      CultureCase{"zh_HK.UTF-8", 0, "hk", "HK", "关卡"},
                      CultureCase{"zh_CN.UTF-8", 0, "cn", "CN", "关卡"},
                      CultureCase{"pt_BR.UTF-8", 12, "br", "BR", "Nível"},
                      CultureCase{"sw_KE.UTF-8", 2, "ke", "KE", "Level"},
                      CultureCase{"ar_EG.UTF-8", 13, "eg", "EG", "المستوى"},
                      CultureCase{"fa_IR", 8, "ir", "IR", "مرحله"},
                      CultureCase{"de", 5, "de", "DE", "Level"},
                      CultureCase{"C", 2, "us", "US", "Level"}));  // "C" reads as en-US

// Pure functions of the name, so no fixture is needed. The country is the last part between
// hyphens: "xx-YY-ZZ" gives "zz", and a name without hyphens, even one of blanks, is returned
// whole. The full name is matched without regard to case, so "ZH-TW" gives 1, while "zh-Hant-TW"
// is no such match and lands on 0. Unknown or empty names give 2.
TEST(CultureTable, NamesTheSystemCannotGiveThroughLang) {
  struct {
    const char* name;
    int language;
    const char* lower;
    const char* upper;
  } cases[] = {{"", 2, "", ""},          {"   ", 2, "   ", "   "}, {"zh-Hant-TW", 0, "tw", "TW"},
               {"ZH-TW", 1, "tw", "TW"}, {"en", 2, "en", "EN"},    {"xx-YY-ZZ", 2, "zz", "ZZ"}};
  for (const auto& c : cases) {
    // Adds the culture name to a failure message, as the loop would otherwise not show which case
    // broke.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LangController::LanguageOfCulture(c.name), c.language);
    auto codes = LangController::CountryCodes(c.name);
    EXPECT_EQ(codes.first, c.lower);
    EXPECT_EQ(codes.second, c.upper);
  }
}

TEST_F(LangEnv, AStoredChoiceWinsOverTheLocale) {
  ScopedLocale locale("fr_FR.UTF-8");
  // Stored before MultiLingual runs. Index 9 is not what a French locale would pick, so finding it
  // afterwards shows that the locale was ignored.
  SetService::Instance().SetLanguageType(9);
  bool called = false;
  LangController::MultiLingual([&](std::string, std::string) { called = true; });
  ASSERT_TRUE(RunUntil([&] { return called; }));
  EXPECT_EQ(LangController::NowLanguage, 9);
  EXPECT_EQ(SetService::Instance().LanguageType(), 9);
  EXPECT_EQ(LangController::Convert("关卡"), "ด่าน");
}

TEST_F(LangEnv, StartUpLogsTheCultureAndTheChoice) {
  ScopedLocale locale("pt_BR.UTF-8");
  // Has to exist before MultiLingual is called, as the lines checked are written during start-up.
  engine::ScopedLogCapture log;
  bool called = false;
  LangController::MultiLingual([&](std::string, std::string) { called = true; });
  ASSERT_TRUE(RunUntil([&] { return called; }));
  // The name is LANG without its encoding and with a hyphen for the underscore: pt_BR.UTF-8
  // becomes pt-BR.
  EXPECT_TRUE(log.Contains("Name:pt-BR"));
  EXPECT_TRUE(log.Contains("CountryCode:br"));
  EXPECT_TRUE(log.Contains("Before:pt-BR,Later:en-US"));
  // Still -1, because this line is logged before the choice is stored.
  EXPECT_TRUE(log.Contains("测试===SetModel.Instance.LanguageType:-1"));
  EXPECT_TRUE(log.Contains("测试===SetModel.Instance.LanguageType StartStr:pt"));
  EXPECT_TRUE(log.Contains("葡萄牙语"));
  EXPECT_TRUE(log.Contains("测试===初始化语言的配置表数据TextChinese"));
  EXPECT_TRUE(log.Contains("测试===初始化语言的配置表数据NowLangData:Portuguese"));
}

// ---- lookups ----

TEST_F(LangEnv, ReverseLookupTakesTheFirstMatchInFileOrder) {
  // The keys sort the other way round from the file, so a sorted map would answer wrong.
  UseTables({{"Chinese", R"({"z_play":"开始","a_play":"开始","empty":""})"},
             {"English", R"j({"z_play":"Play","a_play":"Start","empty":"(nothing)"})j"}});
  ASSERT_TRUE(Load(2));
  // Both keys hold the same Chinese text. The file lists z_play first, so the answer is "Play";
  // key order would find a_play and answer "Start".
  EXPECT_EQ(LangController::FindChineseKey("开始"), "z_play");
  EXPECT_EQ(LangController::Convert("开始"), "Play");
  EXPECT_EQ(LangController::Convert(""), "(nothing)");  // a key whose Chinese text is empty
  EXPECT_EQ(LangController::Convert("关卡 12"), "关卡 12");  // composed texts are not values
  // A text that is already English is not a Chinese value, so it passes through unchanged.
  EXPECT_EQ(LangController::Convert("Play"), "Play");
}

TEST_F(LangEnv, EmptyTextWithoutAnEmptyEntryStaysEmpty) {
  UseTables({{"Chinese", R"({"play":"开始"})"}, {"English", R"({"play":"Play"})"}});
  ASSERT_TRUE(Load(2));
  // The empty text is looked up like any other; here no key has an empty Chinese value, so it
  // comes back as it was.
  EXPECT_EQ(LangController::Convert(""), "");
}

TEST_F(LangEnv, BeforeTheTablesLoadEveryTextComesBackAsWritten) {
  engine::ScopedLogCapture log;
  EXPECT_EQ(LangController::Convert("关卡"), "关卡");
  // Without a Chinese table no key is found, so there is no key to report as missing.
  EXPECT_EQ(log.Count("缺少键"), 0u);
}

TEST_F(LangEnv, AMissingKeyShowsTheTextAsWrittenAndWarnsOncePerKey) {
  UseTables({{"Chinese", R"({"play":"开始","coins":"金币","stars":"星星"})"},
             {"English", R"({"stars":"Stars"})"}});
  ASSERT_TRUE(Load(2));
  // Started after the load, so only warnings from the lookups are counted.
  engine::ScopedLogCapture log;
  EXPECT_EQ(LangController::Convert("开始"), "开始");
  EXPECT_EQ(LangController::Convert("开始"), "开始");
  EXPECT_EQ(LangController::Convert("金币"), "金币");
  EXPECT_EQ(LangController::Convert("星星"), "Stars");
  // 开始 is asked for twice but its key warns once. With one warning for coins and none for stars,
  // which English has, the total is 2.
  EXPECT_EQ(log.Count("缺少键:play", engine::LogLevel::Warning), 1u);
  EXPECT_EQ(log.Count("缺少键:coins", engine::LogLevel::Warning), 1u);
  EXPECT_EQ(log.Count("缺少键"), 2u);
}

TEST_F(LangEnv, ATableThatIsNotValidJsonStopsTheLoadWithALogLine) {
  UseTables({{"Chinese", R"({"play":"开始"})"}, {"English", R"({"play": "Play",)"}});
  engine::ScopedLogCapture log;
  // The trailing comma makes the English table invalid. Load returns false, and the lookup below
  // falls back to the text as written.
  EXPECT_FALSE(Load(2));
  EXPECT_EQ(log.Count("LoadJson==========Assets/Config/JsonCnf/language/English.json", engine::LogLevel::Error), 1u);
  EXPECT_EQ(LangController::Convert("开始"), "开始");
}

TEST_F(LangEnv, ATableThatIsNotAnObjectStopsTheLoadWithALogLine) {
  UseTables({{"Chinese", R"(["开始"])"}});
  engine::ScopedLogCapture log;
  // An array is valid JSON, so this is caught by the check of the table's shape and not by the
  // parser. Both the reason and the general load error are logged, and no Chinese entries are
  // kept.
  EXPECT_FALSE(Load(0));
  EXPECT_TRUE(log.Contains("语言表不是JSON对象:Assets/Config/JsonCnf/language/Chinese.json"));
  EXPECT_EQ(log.Count("LoadJson==========Assets/Config/JsonCnf/language/Chinese.json"), 1u);
  EXPECT_TRUE(LangController::TextChinese.empty());
}

TEST_F(LangEnv, AValueThatIsNotATextIsSkippedAndTheRestLoads) {
  UseTables({{"Chinese", R"({"play":"开始","coins":"金币"})"},
             {"English", R"({"play":42,"coins":"Coins"})"}});
  engine::ScopedLogCapture log;
  // One bad value does not fail the load. The number 42 is dropped, which leaves play without an
  // English text, so 开始 is shown as written while coins is translated.
  ASSERT_TRUE(Load(2));
  EXPECT_TRUE(log.Contains("不是文本的值"));
  EXPECT_EQ(LangController::Convert("金币"), "Coins");
  EXPECT_EQ(LangController::Convert("开始"), "开始");
}

// ---- localisation passes ----

class PassTest : public LangEnv {
 protected:
  // The base SetUp is called by hand because overriding replaces it. The tables are only put in
  // place here; each test picks the language with Load. "num" is "12" in every table, so a text of
  // digits alone counts as a known value that translates to itself.
  void SetUp() override {
    LangEnv::SetUp();
    UseTables({{"Chinese", R"({"play":"开始","coins":"金币","level":"关卡","num":"12"})"},
               {"English", R"({"play":"Play","coins":"Coins","level":"Level","num":"12"})"},
               {"German", R"({"play":"Spielen","coins":"Münzen","level":"Level","num":"12"})"},
               {"Arabic", R"({"play":"ابدأ","coins":"العملات","level":"المستوى","num":"12"})"},
               {"Persian", R"({"play":"شروع","coins":"سکه‌ها","level":"مرحله","num":"12"})"}});
    root_ = engine::GameObject::Create("UICanvas");
  }
  // Without a parent the text goes directly under root_, where SetUILang will reach it.
  RTLText* AddText(const std::string& name, const std::string& text,
                   TextAnchor alignment = TextAnchor::MiddleLeft, engine::GameObject* parent = nullptr) {
    auto* o = engine::GameObject::Create(name, parent ? parent : root_);
    auto* t = o->AddComponent<RTLText>();
    t->alignment = alignment;
    t->SetText(text);
    return t;
  }
  engine::GameObject* root_ = nullptr;
};

TEST_F(PassTest, LocalisesEveryRightToLeftTextInactiveOnesIncluded) {
  ASSERT_TRUE(Load(2));
  auto* panel = engine::GameObject::Create("UIShop", root_);
  RTLText* a = AddText("Play", "开始", TextAnchor::MiddleLeft, panel);
  RTLText* hidden = AddText("Coins", "金币", TextAnchor::MiddleLeft, panel);
  // The text is switched off itself and also sits in a panel that is switched off, so the pass has
  // to reach it through both.
  hidden->gameObject()->SetActive(false);
  panel->SetActive(false);
  RTLText* fixed = AddText("Name", "开始");
  // Despite its name, true keeps the text out of the pass.
  fixed->isChangeLang = true;
  auto* plain = engine::GameObject::Create("Plain", root_)->AddComponent<engine::Text>();
  plain->SetText("开始");

  LangController::SetUILang(root_);
  EXPECT_EQ(a->OriginalText(), "Play");
  EXPECT_EQ(hidden->OriginalText(), "Coins");
  EXPECT_EQ(fixed->OriginalText(), "开始");  // marked never to be localised
  EXPECT_EQ(plain->text(), "开始");          // plain texts never take part
}

TEST_F(PassTest, TextsInNoTableAreRecordedOnceAndLeftAlone) {
  ASSERT_TRUE(Load(2));
  // Two texts share this string and the pass runs twice, yet the list holds it once, in the order
  // the texts were met.
  RTLText* composed = AddText("LevelLabel", "关卡 12");
  AddText("Again", "关卡 12");
  AddText("Other", "Player_0042");
  LangController::SetUILang(root_);
  LangController::SetUILang(root_);
  EXPECT_EQ(composed->OriginalText(), "关卡 12");
  EXPECT_EQ(LangController::ChineseStr, (std::vector<std::string>{"关卡 12", "Player_0042"}));
}

TEST_F(PassTest, ALanguageChangeRelocalisesTextsThroughThePreviousTable) {
  ASSERT_TRUE(Load(2));
  RTLText* fromTemplate = AddText("Play", "开始");
  LangController::SetUILang(root_);  // the panel's first showing
  // Already English when the language changes, so the Chinese table cannot find it. The next pass
  // takes "Coins" to the key coins through the previous table, and from there to "Münzen".
  RTLText* setByCode = AddText("Coins", LangController::Convert("金币"));
  // "Level 7" is a value in no table, so a pass cannot translate it; the callback below builds it
  // again from its parts.
  RTLText* composed = AddText("Level", LangController::Convert("关卡") + " 7");
  int refreshed = 0;
  LangController::AddRefreshCall("level label", [&] {
    ++refreshed;
    composed->SetText(LangController::Convert("关卡") + " 7");
  });
  ASSERT_EQ(setByCode->OriginalText(), "Coins");

  // The switch comes first, since both the pass and the callbacks read the tables it loads and the
  // one it sets aside.
  ASSERT_TRUE(Switch(5));
  LangController::SetUILang(root_);
  LangController::ExecuteRefreshCall();
  EXPECT_EQ(fromTemplate->OriginalText(), "Spielen");
  EXPECT_EQ(setByCode->OriginalText(), "Münzen");
  EXPECT_EQ(composed->OriginalText(), "Level 7");
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(LangController::FindBeforeKey("Coins"), "coins");
}

// One text put through one pass in one language, with the state expected afterwards.
struct AlignCase {
  // Becomes the last part of the test's name, so it must be unique and contain only letters,
  // digits and underscores.
  const char* name;
  int language;
  const char* chinese;         // assigned before the pass
  TextAnchor before;
  TextAnchor after;
  bool isAlignment;
  bool arabicOptions;          // farsi off, numbers kept, forced fixing on
};

// Inherits the small tables of PassTest, which include Arabic and Persian.
class AlignmentTest : public PassTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignmentTest, ArabicScriptLanguagesTurnLeftTextsRightAndShapeThem) {
  const AlignCase& c = GetParam();
  ASSERT_TRUE(Load(c.language));
  RTLText* t = AddText("T", c.chinese, c.before);
  LangController::SetUILang(root_);
  EXPECT_EQ(t->alignment, c.after);
  EXPECT_EQ(t->IsAlignment, c.isAlignment);
  // The three options move together: a shaped text has farsi off and the other two on, any other
  // text the reverse. fixTags stays on in both.
  EXPECT_EQ(t->farsi(), !c.arabicOptions);
  EXPECT_EQ(t->preserveNumbers(), c.arabicOptions);
  EXPECT_EQ(t->forceFix(), c.arabicOptions);
  EXPECT_TRUE(t->fixTags());
  if (c.arabicOptions) {
    EXPECT_TRUE(t->IsShaped());
    // OriginalText keeps the text as assigned and ShownText holds the shaped form, so shaping the
    // original again with the same options must give the same result.
    EXPECT_EQ(t->ShownText(), engine::text::RtlFix(t->OriginalText(), t->options()));
    EXPECT_NE(t->ShownText(), t->OriginalText());
  }
}

// Only MiddleLeft is turned to the right; centred and top-left texts keep their place but are
// still shaped. "12" stays untouched even in Arabic, as digits alone need no shaping. Persian
// expects the same options as Arabic, farsi off included.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlignmentTest,
    ::testing::Values(
        AlignCase{"ArabicLeft", 13, "开始", TextAnchor::MiddleLeft, TextAnchor::MiddleRight, true, true},
        AlignCase{"PersianLeft", 8, "金币", TextAnchor::MiddleLeft, TextAnchor::MiddleRight, true, true},
        AlignCase{"ArabicCentred", 13, "开始", TextAnchor::MiddleCenter, TextAnchor::MiddleCenter, false, true},
        AlignCase{"ArabicTopLeft", 13, "开始", TextAnchor::UpperLeft, TextAnchor::UpperLeft, false, true},
        AlignCase{"ArabicDigitsOnly", 13, "12", TextAnchor::MiddleLeft, TextAnchor::MiddleLeft, false, false},
        AlignCase{"English", 2, "开始", TextAnchor::MiddleLeft, TextAnchor::MiddleLeft, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PassTest, SwitchingFromArabicToEnglishTurnsTextsBackToLeft) {
  ASSERT_TRUE(Load(13));
  RTLText* left = AddText("Left", "开始");
  // This one was never turned, so English must leave its alignment alone while still resetting its
  // shaping options.
  RTLText* centred = AddText("Centred", "金币", TextAnchor::MiddleCenter);
  LangController::SetUILang(root_);
  ASSERT_EQ(left->alignment, TextAnchor::MiddleRight);

  // The texts hold Arabic at this point, so the pass finds their keys through the Arabic table
  // that was current before the switch.
  ASSERT_TRUE(Switch(2));
  LangController::SetUILang(root_);
  EXPECT_EQ(left->OriginalText(), "Play");
  EXPECT_EQ(left->alignment, TextAnchor::MiddleLeft);
  EXPECT_FALSE(left->IsAlignment);
  EXPECT_TRUE(left->farsi());
  EXPECT_FALSE(left->forceFix());
  EXPECT_FALSE(left->IsShaped());
  EXPECT_EQ(centred->OriginalText(), "Coins");
  EXPECT_EQ(centred->alignment, TextAnchor::MiddleCenter);
  EXPECT_TRUE(centred->farsi());
}

TEST_F(PassTest, ARightAlignedTextIsNotTurnedBackByEnglish) {
  // Only texts a pass turned right go back: the mark remembers which.
  ASSERT_TRUE(Load(2));
  // Looks the same as a text turned by an Arabic pass, but IsAlignment was never set on it.
  RTLText* t = AddText("Right", "开始", TextAnchor::MiddleRight);
  LangController::SetUILang(root_);
  EXPECT_EQ(t->alignment, TextAnchor::MiddleRight);
}

// ---- refresh callbacks ----

class Label : public engine::Component {
 public:
  int runs = 0;
  void Refresh() { ++runs; }
  // Adds 100 where Refresh adds 1, so one counter shows how often each of them ran.
  void Other() { runs += 100; }
};

TEST_F(LangEnv, ACallbackSubscribedTwiceRunsOncePerRefresh) {
  auto* a = engine::GameObject::Create("A")->AddComponent<Label>();
  auto* b = engine::GameObject::Create("B")->AddComponent<Label>();
  std::vector<std::string> order;
  LangController::AddRefreshCall("first", [&] { order.push_back("first"); });
  LangController::AddRefreshCall(a, &Label::Refresh);
  LangController::AddRefreshCall(b, &Label::Refresh);
  // The same object and method as before, so this adds no entry, whereas the same method on b
  // counted as its own.
  LangController::AddRefreshCall(a, &Label::Refresh);
  LangController::AddRefreshCall(a, &Label::Other);  // another operation of the same object
  // A name in use keeps one entry and the later callback replaces the earlier, so only "first
  // again" is recorded.
  LangController::AddRefreshCall("first", [&] { order.push_back("first again"); });
  // Six calls leave four entries: "first", Refresh on a, Refresh on b, and Other on a.
  EXPECT_EQ(LangController::RefreshCallCount(), 4u);
  LangController::ExecuteRefreshCall();
  // 101 is one Refresh plus one Other; a doubled Refresh would give 102.
  EXPECT_EQ(a->runs, 101);
  EXPECT_EQ(b->runs, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"first again"}));
}

TEST_F(LangEnv, ADestroyedSubscriberIsSkippedAndTheOthersStillRun) {
  auto* gone = engine::GameObject::Create("Gone")->AddComponent<Label>();
  auto* kept = engine::GameObject::Create("Kept")->AddComponent<Label>();
  LangController::AddRefreshCall(gone, &Label::Refresh);
  LangController::AddRefreshCall(kept, &Label::Refresh);
  // Destroy only marks the object, so a frame has to run before the subscriber is really gone.
  // After that the gone pointer must not be used.
  engine::Destroy(gone->gameObject());
  engine::Loop::Get().Frame();  // the object is freed at the end of the frame
  LangController::ExecuteRefreshCall();
  // The freed subscriber comes first in the list, so this also shows that skipping it does not end
  // the run early.
  EXPECT_EQ(kept->runs, 1);
}

}  // namespace
}  // namespace brelm
