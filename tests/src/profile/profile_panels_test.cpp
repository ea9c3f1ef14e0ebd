// The profile panels through the real game, headless on the virtual clock: the rename dialog
// against the fake data service and across a restart, the switches and the mixer, the language
// picker switching the home page to Arabic and back, a table that fails to load, the settings
// buttons, the privacy consent, the rating prompt after level 30, and the pause notice.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/ui/text.h"
#include "src/Script/UIScript/level/UIGameWin.h"
#include "src/Script/UIScript/team/UIName.h"
#include "src/Script/UIScript/team/UIScoring.h"
#include "src/Script/UIScript/team/UISet.h"
#include "src/app/ObjectUtil.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/SetService.h"
#include "src/shop/ads/AdSdk.h"
#include "src/ui/LangController.h"
#include "src/ui/RTLText.h"
#include "src/ui/UILanguage.h"
#include "tests/fakes/fake_backend.h"
#include "tests/src/profile/profile_boot.h"

namespace brelm {
namespace {

using namespace profiletest;

template <class P>
P* Panel() {
  return UIMananger::Instance().GetUIPanle<P>();
}

// Taps the button at `path` under the named panel once the panel takes taps.
bool TapPath(const char* panel, const char* path) {
  return Until([&] {
    if (!testing::PanelReady(panel)) return false;
    engine::GameObject* obj = UIMananger::Instance().Created(panel)->gameObject()->Find(path);
    auto* b = obj ? obj->GetComponent<engine::Button>() : nullptr;
    if (!b) return false;
    b->onClick.Invoke();
    return true;
  });
}

bool Gone(const char* panel) {
  UIPanel* p = UIMananger::Instance().Created(panel);
  return !p || !p->gameObject()->activeInHierarchy();
}

// Types `name` into the open rename dialog and waits for its verdict.
UIName* Type(const std::string& name) {
  UIName* dialog = Panel<UIName>();
  dialog->NameText->SetText(name);
  engine::Loop::Get().Advance(0.1);
  return dialog;
}

std::string TipShown(UIName* d) { return d->TipsText->OriginalText(); }

TEST(ProfilePanels, RenameRefusesBadNamesStoresAGoodOneAndPushesItAcrossARestart) {
  if (!engine::Settings::Get().Has("app.id")) engine::Settings::Get().LoadDefaults();
  fakes::FakeBackend backend;
  ASSERT_TRUE(backend.Start());
  Boot boot{FreshDir("rename"), "en_US.UTF-8", backend.Endpoint()};
  const std::string good = "Brelm_7";
  OnHome(boot, [&] {
    const std::string before = GameUserService::Instance().Name();
    ASSERT_TRUE(OpenSettings());
    ASSERT_TRUE(TapAndWait("UISet", "NameBtn", "UIName"));
    UIName* d = Panel<UIName>();
    EXPECT_EQ(TipShown(d), LangController::Convert("请输入新名字"));
    struct Bad {
      std::string name;
      int tip;
    };
    // The input starts empty, so the empty case comes after a change.
    const Bad bad[] = {{"a b", 2},    {"", 3},      {"abcdefghijklm", 1},  {"myadmin", 4},
                       {"ab\x01", 2}, {std::string(10000, 'x'), 1}, {"ok😀", 2}};
    for (const Bad& b : bad) {
      Type(b.name);
      EXPECT_EQ(TipShown(d), LangController::Convert(UIName::TipText(b.tip))) << b.name.substr(0, 16);
      EXPECT_FALSE(d->IsPass);
      EXPECT_TRUE(d->SureBtnGray->activeSelf());
      // The cover takes the tap; the handler refuses too when called.
      d->OnClickSure();
      EXPECT_EQ(GameUserService::Instance().Name(), before);
    }
    Type(good);
    EXPECT_TRUE(d->IsPass);
    EXPECT_EQ(TipShown(d), "");
    EXPECT_FALSE(d->SureBtnGray->activeSelf());
    ASSERT_TRUE(TapPath("UIName", "Card/SureBtn"));
    EXPECT_EQ(GameUserService::Instance().Name(), good);
    EXPECT_TRUE(Until([] { return Gone("UIName"); }, 2));
    // Let the push reach the service.
    Until([&] {
      for (const auto& r : backend.Requests())
        if (r.cmd == "UserService.SyncData" && r.raw.dump().find(good) != std::string::npos) return true;
      return false;
    }, 5);
  });
  bool pushed = false;
  for (const auto& r : backend.Requests())
    pushed = pushed || (r.cmd == "UserService.SyncData" && r.raw.dump().find(good) != std::string::npos);
  EXPECT_TRUE(pushed) << "the new name never reached the data service";
  OnHome(boot, [&] { EXPECT_EQ(GameUserService::Instance().Name(), good); });
  fs::remove_all(boot.dir);
}

TEST(ProfilePanels, MusicAndSoundOffSilenceTheMixerAndStayOffAfterARestart) {
  Boot boot{FreshDir("switches")};
  auto device = engine::AudioDevice::CreateSilent();
  boot.audio = device.get();
  OnHome(boot, [&] {
    ASSERT_TRUE(OpenSettings());
    engine::MusicSource* music = SoundManager::Instance()->AudioMusic();
    engine::EffectSource* effects = SoundManager::Instance()->AudioSound();
    ASSERT_TRUE(music && effects);
    EXPECT_EQ(music->Volume(), 1.0f);
    ASSERT_TRUE(TapPath("UISet", "Card/Music/Toggle"));
    ASSERT_TRUE(TapPath("UISet", "Card/Sound/Toggle"));
    EXPECT_EQ(music->Volume(), 0.0f);
    EXPECT_FALSE(SetService::Instance().Music());
    EXPECT_FALSE(SetService::Instance().Sound());
    // The knobs went to the off side.
    engine::Loop::Get().Advance(0.5);
    EXPECT_LT(Panel<UISet>()->MusicBtn->SlideImg->localPosition().x, 0);
    // Closing and opening panels now plays no effect.
    effects->ClearStarted();
    ASSERT_TRUE(TapPath("UISet", "Card/CloseBtn"));
    ASSERT_TRUE(OpenSettings());
    ASSERT_TRUE(TapPath("UISet", "Card/CloseBtn"));
    engine::Loop::Get().Advance(1);
    EXPECT_TRUE(effects->Started().empty());
  });
  OnHome(boot, [&] {
    EXPECT_FALSE(SetService::Instance().Music());
    EXPECT_FALSE(SetService::Instance().Sound());
    engine::MusicSource* music = SoundManager::Instance()->AudioMusic();
    EXPECT_TRUE(!music || music->Volume() == 0.0f || !music->IsPlaying());
    ASSERT_TRUE(OpenSettings());
    EXPECT_FALSE(Panel<UISet>()->MusicBtn->IsOn());
    EXPECT_FALSE(Panel<UISet>()->SoundBtn->IsOn());
    EXPECT_TRUE(Panel<UISet>()->HintBtn->IsOn());
  });
  fs::remove_all(boot.dir);
}

// Texts under the UI root that still show a Chinese table text although `table` translates it,
// and texts that show one of `table`'s own texts.
struct Localised {
  int stale = 0, shown = 0;
};
Localised Count(const engine::Json& table) {
  Localised out;
  engine::GameObject* root = ObjectUtil::Instance().UICanvas_.Get();
  for (RTLText* t : engine::FindObjectsOfType<RTLText>()) {
    if (t->isChangeLang || t->OriginalText().empty() || !t->gameObject()->activeInHierarchy()) continue;
    bool under = false;
    for (engine::GameObject* o = t->gameObject(); o && !under; o = o->parent()) under = o == root;
    if (!under) continue;
    const std::string key = LangController::FindChineseKey(t->OriginalText());
    if (!key.empty() && table.contains(key) && table[key] != t->OriginalText()) ++out.stale;
    for (auto it = table.begin(); it != table.end(); ++it)
      if (it.value() == t->OriginalText()) {
        ++out.shown;
        break;
      }
  }
  return out;
}

engine::Json Table(const char* name) {
  std::ifstream in(fs::path(BRELM_ASSET_ROOT) / "Assets/Config/JsonCnf/language" / (std::string(name) + ".json"));
  return engine::Json::parse(in);
}

bool PickLanguage(int index) {
  if (!OpenSettings() || !TapAndWait("UISet", "LangBtn", "UILanguage")) return false;
  if (!Until([] { return Panel<UILanguage>()->Rows().size() == 19; })) return false;
  UILanguage* picker = Panel<UILanguage>();
  picker->Rows()[size_t(index)]->GetComponent<engine::Button>()->onClick.Invoke();
  return TapPath("UILanguage", "Card/CloseBtn");
}

TEST(ProfilePanels, PickingArabicTurnsTheHomePageAtOnceAndEnglishTurnsItBack) {
  Boot boot{FreshDir("arabic")};
  OnHome(boot, [&] {
    const engine::Json arabic = Table("Arabic"), english = Table("English");
    EXPECT_EQ(Count(arabic).shown, 0);
    ASSERT_TRUE(PickLanguage(LangController::kArabic));
    // Stored before the table arrives; then the refresh runs and the picker hides.
    EXPECT_EQ(SetService::Instance().LanguageType(), LangController::kArabic);
    ASSERT_TRUE(Until([] { return Gone("UILanguage"); }, 5));
    EXPECT_EQ(LangController::NowLanguage, LangController::kArabic);
    EXPECT_FALSE(LangController::SureCall);
    Localised ar = Count(arabic);
    EXPECT_EQ(ar.stale, 0);
    EXPECT_GT(ar.shown, 3);
    // Arabic lines are shaped and turned right to left.
    int rtl = 0;
    for (RTLText* t : engine::FindObjectsOfType<RTLText>())
      rtl += t->gameObject()->activeInHierarchy() && LangController::HasArabic(t->OriginalText()) &&
             t->IsShaped();
    EXPECT_GT(rtl, 3);

    ASSERT_TRUE(TapPath("UISet", "Card/CloseBtn"));
    ASSERT_TRUE(PickLanguage(2));
    ASSERT_TRUE(Until([] { return Gone("UILanguage"); }, 5));
    EXPECT_EQ(Count(english).stale, 0);
    EXPECT_EQ(Count(arabic).shown, 0);
    EXPECT_EQ(SetService::Instance().LanguageType(), 2);
  });
  // The choice is the start language of the next run.
  OnHome(boot, [&] { EXPECT_EQ(LangController::NowLanguage, 2); });
  fs::remove_all(boot.dir);
}

TEST(ProfilePanels, TheLanguagePickerClosesUnchangedAtOnceAndKeepsTheLanguageWhenATableFails) {
  Boot boot{FreshDir("badtable")};
  const fs::path assets = FreshDir("badtable_assets");
  fs::copy(BRELM_ASSET_ROOT, assets, fs::copy_options::recursive);
  std::ofstream(assets / "Assets/Config/JsonCnf/language/Persian.json") << "{ broken";
  OnHome(boot, [&] {
    const int start = LangController::NowLanguage;
    // Tap another row, then the current one again: nothing to store or load.
    ASSERT_TRUE(OpenSettings() && TapAndWait("UISet", "LangBtn", "UILanguage"));
    ASSERT_TRUE(Until([] { return Panel<UILanguage>()->Rows().size() == 19; }));
    UILanguage* picker = Panel<UILanguage>();
    picker->Rows()[5]->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(LangController::NowLanguage, 5);
    picker->Rows()[size_t(start)]->GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_TRUE(TapPath("UILanguage", "Card/CloseBtn"));
    EXPECT_FALSE(LangController::SureCall);
    engine::Loop::Get().Advance(0.6);
    EXPECT_TRUE(Gone("UILanguage"));
    ASSERT_TRUE(TapPath("UISet", "Card/CloseBtn"));

    // The broken Persian table: the picker stays up, the old language stays stored and shown.
    engine::AssetStore::Get().SetRoot(assets);
    engine::ScopedLogCapture log;
    ASSERT_TRUE(PickLanguage(LangController::kPersian));
    engine::Loop::Get().Advance(1);
    EXPECT_FALSE(Gone("UILanguage"));
    EXPECT_EQ(LangController::NowLanguage, start);
    EXPECT_EQ(SetService::Instance().LanguageType(), start);
    EXPECT_EQ(log.Count("could not be loaded; keeping"), 1u);
    EXPECT_TRUE(testing::PanelReady("UILanguage"));  // its mask is down again
    ASSERT_TRUE(TapPath("UILanguage", "Card/CloseBtn"));
    EXPECT_TRUE(Until([] { return Gone("UILanguage"); }, 2));
  });
  fs::remove_all(assets);
  fs::remove_all(boot.dir);
}

TEST(ProfilePanels, SettingsButtonsOpenTheirAddressesCopyTheIdAndFollowTheTeamLevel) {
  Boot boot{FreshDir("buttons")};
  OnHome(boot, [&] {
    auto& st = engine::Settings::Get();
    GameUserService& user = GameUserService::Instance();
    user.SetLv(31);
    ASSERT_TRUE(OpenSettings());
    UISet* set = Panel<UISet>();
    EXPECT_FALSE(set->TeamAllBtn->activeSelf());
    EXPECT_EQ(set->ScoreBtnRect->localPosition().y, UISet::kScoreYAlone);
    EXPECT_EQ(set->UserID->OriginalText(), "ID:" + std::to_string(user.Uid()));
    EXPECT_EQ(set->VersionText->OriginalText(), "V" + engine::App::Version());

    ASSERT_TRUE(TapPath("UISet", "Card/IdRow/CopyBtn"));
    EXPECT_EQ(engine::App::Clipboard(), "[UID:" + std::to_string(user.Uid()) + "]");
    ASSERT_TRUE(TapPath("UISet", "Card/PrivacyBtn"));
    EXPECT_EQ(engine::App::LastOpenedUrl(), st.GetString("links.privacy_url"));
    ASSERT_TRUE(TapPath("UISet", "Card/HelpBtn"));
    EXPECT_EQ(engine::App::LastOpenedUrl().rfind("mailto:" + st.GetString("links.support_email") +
                                                  "?subject=Feedback(Brelm%20Match%20IOS)", 0), 0u);
    // Rating opens the store only on Android.
    ASSERT_TRUE(TapPath("UISet", "Card/Links/ScoreBtn"));
    EXPECT_NE(engine::App::LastOpenedUrl(), st.GetString("links.store_url"));
    st.Set("platform.os", "android");
    ASSERT_TRUE(TapPath("UISet", "Card/Links/ScoreBtn"));
    EXPECT_EQ(engine::App::LastOpenedUrl(), st.GetString("links.store_url"));

    ASSERT_TRUE(TapPath("UISet", "Card/CloseBtn"));
    user.SetLv(32);
    ASSERT_TRUE(OpenSettings());
    EXPECT_TRUE(set->TeamAllBtn->activeSelf());
    EXPECT_TRUE(set->TeamBtn->activeSelf());
    EXPECT_FALSE(set->LeaveTeamBtn->activeSelf());
    EXPECT_EQ(set->ScoreBtnRect->localPosition().y, UISet::kScoreYWithTeams);
  });
  fs::remove_all(boot.dir);
}

TEST(ProfilePanels, FacebookSignInThroughThePanelAndThePrivacyConsentReachingTheAdSdk) {
  Boot boot{FreshDir("signin")};
  OnHome(boot, [&] {
    engine::Settings::Get().Set("signin.facebook.login", "ok");
    ASSERT_TRUE(OpenSettings());
    UISet* set = Panel<UISet>();
    EXPECT_EQ(set->FaceBookText->OriginalText(), "FaceBook");
    engine::Loop::Get().Advance(1);  // the SDK stand-in finishes starting
    ASSERT_TRUE(TapPath("UISet", "Card/FaceBookBtn"));
    EXPECT_TRUE(Until([&] { return set->FaceBookText->OriginalText() == "Out of FaceBook"; }, 3));
    ASSERT_TRUE(TapPath("UISet", "Card/FaceBookBtn"));
    EXPECT_TRUE(Until([&] { return set->FaceBookText->OriginalText() == "FaceBook"; }, 3));
    ASSERT_TRUE(TapPath("UISet", "Card/CloseBtn"));

    EXPECT_FALSE(SetService::Instance().Privacy());
    EXPECT_FALSE(AdSdk::Get().HasUserConsent());
    UIMananger::Instance().ShowByName("UIPrivacy");
    ASSERT_TRUE(TapPath("UIPrivacy", "Card/AgreeBtn"));
    EXPECT_TRUE(SetService::Instance().Privacy());
    EXPECT_TRUE(AdSdk::Get().HasUserConsent());
    EXPECT_TRUE(Gone("UIPrivacy"));
  });
  OnHome(boot, [&] {
    EXPECT_TRUE(SetService::Instance().Privacy());
    // The SDK learns the stored choice when it starts.
    EXPECT_TRUE(AdSdk::Get().HasUserConsent());
  });
  fs::remove_all(boot.dir);
}

// The prompt goes by the level the player stands on when the finish animation ends: the win of
// level 29 brings them to level 30.
TEST(ProfilePanels, AWinThatReachesLevel30OpensTheRatingPrompt) {
  Boot boot{FreshDir("rating")};
  OnHome(boot, [&] {
    ASSERT_TRUE(testing::PlayToDealtBoard(29, 31));
    ASSERT_TRUE(Until([] {
      if (UIMananger::Instance().GetPeekUIPanel() == UIGameWin::kName) return true;
      testing::TapTowardTriple();
      return false;
    }, 120)) << "level 29 was not won";
    ASSERT_TRUE(Until([] {
      return testing::TapWhenReady("JixuBtn", UIGameWin::kName) ||
             testing::TapWhenReady("ContinueBtn", UIGameWin::kName);
    }, 20));
    ASSERT_TRUE(Until([] { return testing::PanelReady("UIScoring"); }, 30));
    EXPECT_EQ(GameUserService::Instance().Lv(), 30);
    const std::string before = engine::App::LastOpenedUrl();
    ASSERT_TRUE(TapPath("UIScoring", "Card/GreatBtn"));  // not Android: nothing opens
    EXPECT_EQ(engine::App::LastOpenedUrl(), before);
    EXPECT_FALSE(Gone("UIScoring"));
    ASSERT_TRUE(TapPath("UIScoring", "Card/NormalBtn"));
    EXPECT_TRUE(Until([] { return Gone("UIScoring"); }, 2));
  });
  fs::remove_all(boot.dir);
}

void PushWindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  SDL_PushEvent(&e);
  engine::Loop::Get().Advance(0.05);
}

TEST(ProfilePanels, TheDesktopsWindowEventsBecomeThePauseNotice) {
  Boot boot{FreshDir("pause")};
  OnHome(boot, [&] {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    engine::ScopedLogCapture log;
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(engine::App::Paused());
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);  // the same state again is not sent twice
    EXPECT_EQ(log.Count("OnApplicationPause:True"), 1u);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(engine::App::Paused());
    EXPECT_EQ(log.Count("OnApplicationPause:False"), 1u);
    // Focus away for a while counts as leaving; it coming back as returning.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(engine::App::Paused());
    engine::Loop::Get().Advance(31);
    EXPECT_TRUE(engine::App::Paused());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(engine::App::Paused());
    EXPECT_EQ(log.Count("OnApplicationPause:True"), 2u);
    EXPECT_EQ(log.Count("OnApplicationFocus:False"), 1u);
    // Headless runs send it themselves.
    engine::App::NotifyPause(true);
    EXPECT_EQ(log.Count("OnApplicationPause:True"), 3u);
    EXPECT_EQ(log.Count("WebSocketManager: application pause true"), 3u);
  });
  fs::remove_all(boot.dir);
}

}  // namespace
}  // namespace brelm
