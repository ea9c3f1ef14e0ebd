// The profile rules without the screens: the rename checks in their order, the random names and
// country icons, the support mail and the copied id, the team-button layout, the tap code and
// the rename pass phrase, and the two sign-in wrappers against their SDK stand-ins.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "src/Script/UIScript/team/UIName.h"
#include "src/Script/UIScript/team/UISet.h"
#include "src/app/GlobalUtil.h"
#include "src/app/ToolUtil.h"
#include "src/PluginTool/Scripts/TestController.h"
#include "engine/storage/storage.h"
#include "src/data/service/SetService.h"
#include "src/team/AccessCodes.h"
#include "src/team/AuthUtill.h"
#include "src/team/FBUtil.h"
#include "src/team/NameController.h"
#include "src/team/SetController.h"
#include "src/team/signin/SignInSdks.h"
#include "src/ui/LangController.h"
#include "tests/src/common/game_fixture.h"
#include "tests/src/data/data_fixture.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;
using Tip = UIName::Tip;

// Rows with two faults pin the order. Four emoji are both too wide and not word characters, and
// they must report kTooLong, so the width test runs before the character test. A single emoji has
// width 4, passes the limit of 12 and gets as far as kWordOnly.
TEST(NameRules, ChecksRunInTheirOrderForEveryScript) {
  // The word list is an argument of Check, so the expected results do not depend on the word table
  // in the assets. Matching is by substring and exact letter case.
  const std::vector<std::string> blocked = {"admin", "傻逼", "كلب"};
  struct Case {
    std::string name;
    Tip tip;
  };
  const std::string tenThousand(10000, 'a');
  const Case cases[] = {
      {"", UIName::kEmpty},
      {"abc_12", UIName::kPassed},
      {"x", UIName::kPassed},                     // only the upper width bound is checked
      {"abcdefghijkl", UIName::kPassed},          // 12 Latin letters
      {"abcdefghijklm", UIName::kTooLong},        // 13
      {"六个中文名字", UIName::kPassed},           // six Chinese characters measure 12
      {"七个中文的名字", UIName::kTooLong},
      {"Zoé", UIName::kPassed},                   // é counts 1
      {"مرحبا", UIName::kPassed},                 // Arabic: 5 letters of width 2
      {"สวัสดี", UIName::kPassed},                // Thai with its marks: 6 units of width 2
      {"a b", UIName::kWordOnly},
      {"a-b", UIName::kWordOnly},
      {"😀", UIName::kWordOnly},                  // width 4, not a word character
      {"ab😀", UIName::kWordOnly},
      {"😀😀😀😀", UIName::kTooLong},             // width 16: the width test comes first
      {"ab\tcd", UIName::kWordOnly},              // control characters
      {std::string("ab\0cd", 5), UIName::kWordOnly},
      {"ab\x7f", UIName::kWordOnly},
      {"\xff\xfe", UIName::kWordOnly},            // not UTF-8
      {tenThousand, UIName::kTooLong},
      {"myadmin1", UIName::kBlocked},             // anywhere inside
      {"Admin", UIName::kPassed},                 // other letter case
      {"你是傻逼", UIName::kBlocked},
      {"كلبي", UIName::kBlocked},
  };
  // The message shows at most 20 bytes of the name, so the ten-thousand-letter row cannot flood
  // the output. The cut can fall inside a UTF-8 character, which affects only the printed text.
  for (const Case& c : cases)
    EXPECT_EQ(UIName::Check(c.name, blocked), c.tip) << "'" << c.name.substr(0, 20) << "'";
}

// The width is taken per UTF-16 unit: 1 up to U+00FF, 2 above it. "é" is one low unit and gives 1,
// "中" is one high unit and gives 2, and the emoji is a surrogate pair, so two high units give 4.
TEST(NameRules, WidthCountsUtf16UnitsAboveLatin1Twice) {
  EXPECT_EQ(ToolUtil::GetBytesOfString("é"), 1);
  EXPECT_EQ(ToolUtil::GetBytesOfString("中"), 2);
  EXPECT_EQ(ToolUtil::GetBytesOfString("😀"), 4);
}

// The tips are addressed by plain number, so reordering them changes what the player reads.
// Numbers just outside 0 to 4, on either side, must give an empty text.
TEST(NameRules, TipsInTheirNumbers) {
  EXPECT_EQ(UIName::TipText(0), "请输入新名字");
  EXPECT_EQ(UIName::TipText(1), "请输入3-12位字符");
  EXPECT_EQ(UIName::TipText(2), "请输入字母数字下划线");
  EXPECT_EQ(UIName::TipText(3), "修改你的昵称");
  EXPECT_EQ(UIName::TipText(4), "请勿输入敏感词");
  EXPECT_EQ(UIName::TipText(5), "");
  EXPECT_EQ(UIName::TipText(-1), "");
}

// An asset root holding the given name tables (null: missing), on a virtual clock.
fs::path NameRoot(const char* names, const char* cities) {
  // Each call makes a new directory, and the caller removes it when done with that root.
  fs::path root = gametest::UniqueTempPath("brelm_profile_names_");
  fs::create_directories(root / "Assets/Config/JsonCnf/name");
  // The temporary stream closes at the end of the statement, so the table is completely on disk
  // before the asset store is pointed at it. A null table leaves the file out, but its directory
  // still exists.
  if (names) std::ofstream(root / "Assets/Config/JsonCnf/name/NameLibrary.json") << names;
  if (cities) std::ofstream(root / "Assets/Config/JsonCnf/name/CityLibrary.json") << cities;
  gametest::ResetLoopAndWorld();
  engine::AssetStore::Get().SetRoot(root);
  // The controller is a singleton and one test may build several roots in a row, so it is reset
  // with each new root to keep rows of the previous table out of the next draw.
  NameController::Instance().ResetForTests();
  return root;
}

// The answer arrives through a callback that writes into a local variable, so it has to come
// within the three frames run here. If none comes, the result is an empty list and the caller's
// comparison fails.
std::vector<std::string> Draw(int n) {
  std::vector<std::string> got;
  NameController::Instance().GetRandomName(n, [&](std::vector<std::string> names) { got = names; });
  engine::Loop::Get().RunFrames(3);
  return got;
}

// The body runs in a child process, so the seed, the asset root and the singletons it changes do
// not reach other tests.
TEST(NameRules, RandomNamesDrawEveryRowAndFallBackToPlayer) {
  testing::RunInChild([] {
    GlobalUtil::Seed(3);
    fs::path root = NameRoot(R"([{"Name": " Mia "}])", nullptr);
    // One row must serve four draws, so repeats are allowed, and the blanks around the name in the
    // table are trimmed off.
    EXPECT_EQ(Draw(4), std::vector<std::string>(4, "Mia"));
    fs::remove_all(root);

    root = NameRoot(R"([{"Name": "A"}, {"Name": "B"}, {"Name": "C"}])", nullptr);
    // With three rows, 200 draws practically cannot miss one by chance. A name absent from the set
    // therefore points to a wrong index range, such as a last row that is never reached.
    std::vector<std::string> many = Draw(200);
    ASSERT_EQ(many.size(), 200u);
    EXPECT_EQ(std::set<std::string>(many.begin(), many.end()), (std::set<std::string>{"A", "B", "C"}));
    fs::remove_all(root);

    root = NameRoot("[]", nullptr);
    engine::ScopedLogCapture log;
    EXPECT_EQ(Draw(2), std::vector<std::string>(2, "Player"));
    // Two names were asked for but the error is expected once, so it is logged per request and not
    // per name.
    EXPECT_EQ(log.Count("GetRandomName获取名称错误", engine::LogLevel::Error), 1u);
    fs::remove_all(root);
  });
}

TEST(NameRules, CountryIconIsTheListedCodeOrOneOfTheThreeGenericOnes) {
  testing::RunInChild([] {
    GlobalUtil::Seed(5);
    // Asks for one icon and also checks that the callback ran exactly once, since a second answer
    // would otherwise just overwrite the first unnoticed.
    auto ask = [](const char* code) {
      std::string got;
      int calls = 0;
      NameController::Instance().JudgeCityIcon(code, [&](std::string icon) { got = icon, ++calls; });
      engine::Loop::Get().RunFrames(3);
      EXPECT_EQ(calls, 1) << code;
      return got;
    };
    fs::path root = NameRoot(nullptr, R"([{"Name": "us"}, {"Name": "de"}])");
    EXPECT_EQ(ask("us"), "us");
    EXPECT_EQ(ask("de"), "de");
    std::set<std::string> generic;
    // Comparing whole sets checks two things at once: each generic icon turns up in the 200 draws,
    // and nothing else does, neither "zz" itself nor a listed country.
    for (int i = 0; i < 200; ++i) generic.insert(ask("zz"));
    generic.insert(ask(""));
    EXPECT_EQ(generic, (std::set<std::string>{"el_1", "el_2", "el_3"}));
    fs::remove_all(root);
    // Loading waits for this answer, so a missing table still answers.
    root = NameRoot(nullptr, nullptr);
    const std::string icon = ask("us");
    EXPECT_TRUE(icon == "el_1" || icon == "el_2" || icon == "el_3") << icon;
    fs::remove_all(root);
  });
}

// Unlike the tests above, this one reads the real asset tree, so it fails when a country is added
// to the table without its picture.
TEST(NameRules, EveryCountryOfTheTableAndTheGenericIconsHaveTheirPicture) {
  const fs::path assets = BRELM_ASSET_ROOT;
  std::ifstream in(assets / "Assets/Config/JsonCnf/name/CityLibrary.json");
  // Exceptions are switched off in the parser. A missing or broken file gives a discarded value,
  // which the is_array check reports as an ordinary failure.
  engine::Json rows = engine::Json::parse(in, nullptr, false);
  ASSERT_TRUE(rows.is_array());
  // Without a lower bound, an empty table would pass, because the loop below would have nothing to
  // check.
  ASSERT_GT(rows.size(), 20u);
  for (const auto& r : rows)
    EXPECT_TRUE(fs::exists(assets / ("Assets/UITexture/CityIcon/" + r["Name"].get<std::string>() + ".png")))
        << r["Name"];
  for (int k = 1; k <= 3; ++k)
    EXPECT_TRUE(fs::exists(assets / ("Assets/UITexture/CityIcon/el_" + std::to_string(k) + ".png")));
}

TEST(SettingsRules, SupportMailAndCopiedId) {
  // The flag picks the store tag in the subject, GP for true and IOS for false. The version is
  // appended directly after the escaped body text, so "1.2.3" ends the address as "from1.2.3".
  EXPECT_EQ(UISet::MailtoAddress("help@example.org", true, "1.2.3"),
            "mailto:help@example.org?subject=Feedback(Brelm%20Match%20GP)"
            "&body=Please%20describe%20the%20problem%20or%20suggestion%20you%20are%20having%3Afrom1.2.3");
  EXPECT_EQ(UISet::MailtoAddress("a@b.c", false, "2"),
            "mailto:a@b.c?subject=Feedback(Brelm%20Match%20IOS)"
            "&body=Please%20describe%20the%20problem%20or%20suggestion%20you%20are%20having%3Afrom2");
  // Nothing typed into the version can add another field to the address.
  EXPECT_EQ(UISet::EscapeForMail("1&cc=x@y+z é"), "1%26cc%3Dx%40y%2Bz%20%C3%A9");
  EXPECT_EQ(UISet::CopyText(123456), "[UID:123456]");
  EXPECT_EQ(UISet::CopyText(0), "[UID:0]");
}

// Level 32 is the threshold. At 31 everything stays hidden even for a player with team 77. From 32
// on, the team id decides which button shows: 0 gives the find button, any other tested id the
// leave button, never both.
TEST(SettingsRules, TeamButtonsByLevelAndTeam) {
  struct Case {
    int lv;
    int64_t team;
    bool all, findTeam, leave;
    // The vertical position of the score entry follows the team buttons: -291 while they are
    // hidden, -439 once they show.
    float scoreY;
  };
  const Case cases[] = {
      {1, 0, false, false, false, -291},    {31, 0, false, false, false, -291},
      {31, 77, false, false, false, -291},  {32, 0, true, true, false, -439},
      {32, 77, true, false, true, -439},    {500, 0, true, true, false, -439},
  };
  for (const Case& c : cases) {
    UISet::TeamLayout t = UISet::TeamButtons(c.lv, c.team);
    EXPECT_EQ(t.all, c.all) << c.lv << "/" << c.team;
    // The layout's team field is the flag for the find-team button, whereas the team in the case
    // row is the player's team id.
    EXPECT_EQ(t.team, c.findTeam) << c.lv << "/" << c.team;
    EXPECT_EQ(t.leave, c.leave) << c.lv << "/" << c.team;
    EXPECT_EQ(t.scoreY, c.scoreY) << c.lv << "/" << c.team;
  }
}

// The settings record loaded in memory with the given switches, and the tap code in settings.
void Switches(bool music, bool sound, bool hint, bool notice, const char* start, const char* taps) {
  testing::ResetWorld();
  SetService& set = SetService::Instance();
  // The empty callback is deliberate: the call is made to load the record, which has to happen
  // before the setters below change it.
  set.Get([](const Set&) {});
  set.SetMusic(music), set.SetSound(sound), set.SetHint(hint), set.SetNotice(notice);
  engine::Settings::Get().Set(SetController::kStartSetting, engine::Json::parse(start));
  engine::Settings::Get().Set(SetController::kTapsSetting, engine::Json::parse(taps));
  // This flag is static and shared by all the unlock paths, so it is cleared to make sure that a
  // later true comes from the code under test.
  NameController::IsOpenTest = false;
}

// The code holds one tap count per button. [2, 1, 0, 3] means button 0 twice, button 1 once,
// button 2 not at all and button 3 three times, which the taps 0, 0, 1, 3, 3, 3 fulfil. The start
// pattern is compared with music, sound, hint and notice, so true, false, true, true arms it.
TEST(SettingsRules, TapCodeUnlocksOnlyWithTheExactTapsFromTheArmedPattern) {
  struct Case {
    const char* what;
    bool music, sound;
    const char* start;
    const char* taps;
    std::vector<int> tapped;
    bool unlocked;
    const char* line;  // logged at closing, or "" for nothing
  };
  const char* pattern = "[true, false, true, true]";
  const char* code = "[2, 1, 0, 3]";
  const Case cases[] = {
      {"exact", true, false, pattern, code, {0, 0, 1, 3, 3, 3}, true, "测试验证成功"},
      {"one too many", true, false, pattern, code, {0, 0, 0, 1, 3, 3, 3}, false, "测试验证失败"},
      {"one too few", true, false, pattern, code, {0, 0, 1, 3, 3}, false, "测试验证失败"},
      {"disarmed", false, false, pattern, code, {0, 0, 1, 3, 3, 3}, false, ""},
      {"no code in the build", true, false, "[]", "[]", {0, 0, 1, 3, 3, 3}, false, ""},
      {"malformed code", true, false, "[true, false]", code, {0, 0, 1, 3, 3, 3}, false, ""},
  };
  for (const Case& c : cases) {
    testing::RunInChild([&] {
      Switches(c.music, c.sound, true, true, c.start, c.taps);
      SetController& ctl = SetController::Instance();
      // The order matters: the switches must be in place before this call arms the counter, the
      // taps come after it, and the verdict falls only in JudgeOpenTest.
      ctl.InitOpenTest();
      for (int i : c.tapped) ctl.AddCountBtnNum(i);
      engine::ScopedLogCapture log;
      ctl.JudgeOpenTest();
      // A build without access codes must stay locked even for the exact taps, so each expectation
      // is combined with that constant.
      const bool expect = c.unlocked && kAccessCodesAllowed;
      EXPECT_EQ(NameController::IsOpenTest, expect) << c.what;
      if (kAccessCodesAllowed && *c.line) {
        EXPECT_EQ(log.Count(c.line), 1u) << c.what;
      }
      // This text is the common beginning of the success and failure lines. A total of one shows
      // that the opposite verdict was not logged as well, and zero that a disarmed run stays
      // silent.
      EXPECT_EQ(log.Count("测试验证"), (kAccessCodesAllowed && *c.line) ? 1u : 0u) << c.what;
      gametest::RestoreSettings();
    });
  }
}

// The limits are 3 attempts, 1 unlock and 5 for the flood. The first correct phrase brings
// TestIndex to 1, which is not above 1. The typo leaves it there, and the second correct phrase
// makes it 2 and unlocks on the third attempt, the last one permitted.
TEST(SettingsRules, RenamePassPhraseUnlocksWithinItsLimitsAndIsNeverLogged) {
  testing::RunInChild([] {
    const std::string pass = "!aB1#cD2";
    engine::Settings::Get().Set(NameController::kPassSetting, pass);
    engine::Settings::Get().Set(NameController::kAttemptsSetting, 3);
    engine::Settings::Get().Set(NameController::kUnlocksSetting, 1);
    engine::Settings::Get().Set(NameController::kFloodSetting, 5);
    NameController& names = NameController::Instance();
    names.ResetForTests();
    engine::ScopedLogCapture log;
    names.OnNameDialogClosed(pass);
    EXPECT_FALSE(NameController::IsOpenTest);  // one is not past the second limit
    names.OnNameDialogClosed("typo");
    names.OnNameDialogClosed(pass);
    EXPECT_EQ(NameController::IsOpenTest, kAccessCodesAllowed);
    EXPECT_EQ(names.TestIndex, kAccessCodesAllowed ? 2 : 0);
    // Past the attempt limit the phrase does nothing more; a flood is logged.
    NameController::IsOpenTest = false;
    for (int i = 0; i < 3; ++i) names.OnNameDialogClosed(pass);
    EXPECT_FALSE(NameController::IsOpenTest);
    // This counter takes in every closing of the dialog, right or wrong: three above and three in
    // the loop make 6. Only the sixth is past the limit of 5, hence the single flood line.
    EXPECT_EQ(names.UnlawfulnessNum, 6);
    EXPECT_EQ(log.Count("暴力测试"), 1u);
    // Searches the full text of every captured line, so the phrase may not appear even as part of
    // a longer message.
    for (const auto& l : log.Lines()) EXPECT_EQ(l.text.find(pass), std::string::npos) << l.text;

    // An empty phrase (the build's default) never unlocks, not even an empty input.
    engine::Settings::Get().Set(NameController::kPassSetting, "");
    names.ResetForTests();
    for (int i = 0; i < 3; ++i) names.OnNameDialogClosed("");
    EXPECT_FALSE(NameController::IsOpenTest);
  });
}

TEST(SettingsRules, StoredDeveloperSwitchIsReadOnlyWhenTheBuildNamesIt) {
  for (const char* entry : {"", "Dev_Switch_1"}) {
    testing::RunInChild([entry] {
      testing::ResetWorld();
      // The stored value is 1 in both runs. Only the build setting that names the entry differs,
      // so it alone must decide the outcome.
      engine::Prefs::SetInt("Dev_Switch_1", 1);
      engine::Settings::Get().Set(TestController::kDevSwitchSetting, entry);
      NameController::IsOpenTest = false;
      GlobalUtil::DEV_TEST = false;
      TestController::ModifyOpenTest();
      const bool on = *entry && kAccessCodesAllowed;
      EXPECT_EQ(NameController::IsOpenTest, on) << "'" << entry << "'";
      EXPECT_EQ(GlobalUtil::DEV_TEST, on) << "'" << entry << "'";
    });
  }
}

// Valid numbers run from 0 to 18. The cases take the first one past the end, one far beyond it and
// a negative one.
TEST(SettingsRules, AStoredLanguageOutsideTheNineteenFallsBackToEnglish) {
  for (int stored : {19, 99, -7}) {
    testing::RunInChild([stored] {
      testing::ResetWorld();
      SetService::Instance().Get([](const Set&) {});
      SetService::Instance().SetLanguageType(stored);
      // The loop and world are reset after storing the number, so the language is chosen from the
      // stored record as at a fresh start.
      gametest::ResetLoopAndWorld();
      engine::AssetStore::Get().SetRoot(BRELM_ASSET_ROOT);
      engine::ScopedLogCapture log;
      bool done = false;
      LangController::MultiLingual([&](std::string, std::string) { done = true; });
      // The wait ends after two seconds at the latest, so a missing answer shows up in the next
      // check instead of hanging the test.
      gametest::RunUntil([&] { return done; }, 2);
      EXPECT_TRUE(done) << stored;
      EXPECT_EQ(LangController::NowLanguage, 2) << stored;
      EXPECT_EQ(log.Count("存储的语言编号无效"), 1u) << stored;
      // Checking a real translation shows that the English table was loaded too, and not just its
      // number set.
      EXPECT_EQ(LangController::Convert("设置"), "Settings");
    });
  }
}

// The sign-in wrappers on a virtual clock with the SDK stand-ins steered by `settings`.
struct SignIn {
  explicit SignIn(std::initializer_list<std::pair<const char*, engine::Json>> settings) {
    gametest::ResetLoopAndWorld();
    for (auto& [k, v] : settings) engine::Settings::Get().Set(k, v);
    FacebookSdk::Get().Reset();
    fb = FBUtil::Ensure();
  }
  ~SignIn() { gametest::RestoreSettings(); }
  // The answer of one call, once it came; -1 when none came within two seconds.
  template <class Call>
  int Answer(Call call) {
    // Three states are needed: -1 for no answer yet, 0 for false and 1 for true. A plain bool
    // could not tell a refusal from a callback that never came.
    int got = -1;
    call([&](bool ok) { got = ok ? 1 : 0; });
    gametest::RunUntil([&] { return got != -1; }, 2);
    return got;
  }
  // Login needs an initialised SDK, so tests of the normal path call this first. It gives up
  // silently after two seconds.
  void Ready() { gametest::RunUntil([] { return FacebookSdk::Get().IsInitialized(); }, 2); }
  FBUtil* fb = nullptr;
};

TEST(SignInRules, FacebookAnswersTrueOnlyForASignedInUser) {
  struct Case {
    const char* login;
    int answer;
  };
  for (const Case& c : {Case{"ok", 1}, Case{"cancel", 0}, Case{"fail", 0}}) {
    testing::RunInChild([&] {
      SignIn s({{"signin.facebook.login", c.login}});
      s.Ready();
      engine::ScopedLogCapture log;
      EXPECT_EQ(s.Answer([&](auto cb) { s.fb->Login(cb); }), c.answer) << c.login;
      for (const auto& l : log.Lines()) EXPECT_EQ(l.text.find("standin-token"), std::string::npos) << l.text;
    });
  }
  // An error answers false even while the SDK still holds an earlier session.
  testing::RunInChild([] {
    SignIn s({{"signin.facebook.login", "fail"}, {"signin.facebook.logged_in", true}});
    s.Ready();
    EXPECT_EQ(s.Answer([&](auto cb) { s.fb->Login(cb); }), 0);
  });
}

TEST(SignInRules, FacebookBeforeItsInitialisationAndSignOut) {
  testing::RunInChild([] {
    SignIn s({{"signin.facebook.init", "never"}, {"signin.facebook.login", "ok"}});
    engine::ScopedLogCapture log;
    int got = -1;
    // Called directly and not through Answer, because Answer runs the loop and would hide whether
    // the refusal came immediately or some frames later.
    s.fb->Login([&](bool ok) { got = ok; });
    EXPECT_EQ(got, 0);  // at once
    EXPECT_EQ(s.Answer([&](auto cb) { s.fb->LoginOut(cb); }), 0);
    // One line from the login and one from the sign-out: both check the initialisation for
    // themselves.
    EXPECT_EQ(log.Count("FB not init"), 2u);
  });
  testing::RunInChild([] {
    SignIn s({{"signin.facebook.logged_in", true}});
    s.Ready();
    // Sign-out answers true only when it ended a session, which is why the same call repeated
    // below gives 0.
    EXPECT_EQ(s.Answer([&](auto cb) { s.fb->LoginOut(cb); }), 1);
    EXPECT_FALSE(s.fb->IsLoggedIn());
    // Nobody signed in any more.
    EXPECT_EQ(s.Answer([&](auto cb) { s.fb->LoginOut(cb); }), 0);
  });
}

TEST(SignInRules, GoogleAnswersOnTheMainThread) {
  struct Case {
    const char* login;
    const char* clientId;
    int answer;
    const char* line;
  };
  const Case cases[] = {
      {"ok", "client-1", 1, "AuthUtill GoogleLogin OK"},
      {"cancel", "client-1", 0, "AuthUtill GoogleLogin cancel"},
      {"fail", "client-1", 0, "AuthUtill GoogleLogin error:"},
      {"ok", "", 0, "AuthUtill GoogleLogin error:"},  // no client id: the SDK refuses
  };
  for (const Case& c : cases) {
    testing::RunInChild([&] {
      SignIn s({{"signin.google.login", c.login}, {AuthUtill::kClientIdSetting, c.clientId}});
      engine::ScopedLogCapture log;
      const auto main = std::this_thread::get_id();
      std::thread::id ran;
      int got = -1;
      AuthUtill::Instance().GoogleLogin([&](bool ok) {
        ran = std::this_thread::get_id();
        got = ok;
      });
      // The virtual clock outruns a real thread: let the SDK's thread finish first.
      GoogleSignInSdk::Get().Join();
      EXPECT_EQ(got, -1);  // handed over, not answered on the SDK's thread
      // Only now does the loop run and deliver the queued answer.
      gametest::RunUntil([&] { return got != -1; }, 1);
      EXPECT_EQ(got, c.answer) << c.login;
      EXPECT_EQ(ran, main);
      EXPECT_EQ(log.Count(c.line), 1u) << c.login;
      GoogleSignInSdk::Get().Join();
    });
  }
}

}  // namespace
}  // namespace brelm
