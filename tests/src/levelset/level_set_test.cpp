// The level's settings pop-up and the quit confirmation through the real panels: the game is
// booted headless in a child, a board is dealt, and the level screen's gear opens the settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "src/Script/UIScript/level/RegisterLevelSetTypes.h"
#include "src/Script/UIScript/level/UILevelExit.h"
#include "src/Script/UIScript/level/UILevelSet.h"
#include "src/app/GlobalUtil.h"
#include "src/app/SoundManager.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RecordService.h"
#include "src/data/service/SetService.h"
#include "src/level/LevelFinishController.h"
#include "src/shop/AdvertUtil.h"
#include "src/ui/LangController.h"
#include "tests/src/outcome_fail/fail_taps.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;
using testing::AdvanceUntil;
using testing::PanelReady;
using testing::TapOn;

// Checks the settings pop-up and the quit confirmation by tapping their buttons and comparing
// panels, services and animation positions before and after. InSettings boots the game for a test
// and hands over with the settings open; the test body then moves virtual time itself through
// Until and Wait, so nothing animates between two statements unless one of them runs the clock.
// Only the banner test needs no game, as it calls a static calculation. The seed is used before
// the boot and again just before the start tap, which makes the dealt faces repeatable.
constexpr uint32_t kSeed = 1010;

// Boots on a fresh data folder, deals level `lv` and runs `body` with the settings open.
void InSettings(const char* tag, int lv, const std::function<void()>& body) {
  const fs::path dir =
      fs::temp_directory_path() / (std::string("brelm_levelset_") + tag + std::to_string(::getpid()));
  // Saved settings would carry over between runs; an empty folder gives each body the defaults,
  // such as music switched on.
  fs::remove_all(dir);
  fs::create_directories(dir);
  testing::RunInChild([&] {
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;
    o.dataDir = dir.string();
    // Created outside the run so that it outlives the game that plays through it.
    auto device = engine::AudioDevice::CreateSilent();
    SoundManager::UseDevice(device.get());
    EXPECT_EQ(engine::Host::Run(o, [&](engine::Host&) {
      GlobalUtil::Seed(kSeed);
      BootGame();
      RegisterLevelSetTypes();
      ASSERT_TRUE(testing::PlayToDealtBoard(lv, kSeed)) << "no board";
      // Retried on each frame until the gear reacts; the wait after it keeps the body from
      // starting before the settings panel is ready.
      ASSERT_TRUE(AdvanceUntil([] { return TapOn("UILevel", "SetBtn"); }, 10));
      ASSERT_TRUE(AdvanceUntil([] { return PanelReady("UILevelSet"); }, 10));
      body();
    }), 0);
    // Must come before `device` is destroyed at the end of this lambda, because SoundManager holds
    // only the raw pointer.
    SoundManager::UseDevice(nullptr);
  });
  fs::remove_all(dir);
}

// The limit is virtual seconds, not real ones; the condition is tested once more when the limit is
// reached.
bool Until(const std::function<bool()>& done, double seconds = 10) {
  return AdvanceUntil(done, seconds);
}
// Runs whole frames of 1/60 s and so rounds up: Wait(0.02) advances two frames, about 0.033 s.
// Keep this in mind when changing the tight timings below.
void Wait(double seconds) { AdvanceUntil([] { return false; }, seconds); }

UILevelSet* Set() { return UIMananger::Instance().GetUIPanle<UILevelSet>(); }
// Answers -1 when there is no music source, which keeps that case apart from a muted source at 0.
float MusicVolume() {
  engine::MusicSource* m = SoundManager::Instance() ? SoundManager::Instance()->AudioMusic() : nullptr;
  return m ? m->Volume() : -1;
}

TEST(LevelSet, MusicOffSilencesAtOncePopsTheMarkAndIsSavedOnRestoresVolume) {
  InSettings("music", 8, [] {
    UILevelSet* set = Set();
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(SetService::Instance().Music());
    ASSERT_GE(MusicVolume(), 0) << "no music source";
    EXPECT_FLOAT_EQ(MusicVolume(), 1);
    // The mark stands for "off", so it is hidden while music plays.
    EXPECT_FALSE(set->MusicBtnRect->gameObject()->activeSelf());

    // No frame runs between this tap and the next checks, so they prove that the volume, the flag
    // and the mark change within the click itself.
    ASSERT_TRUE(TapOn("UILevelSet", "MusicBtn"));
    EXPECT_FALSE(SetService::Instance().Music());
    EXPECT_FLOAT_EQ(MusicVolume(), 0) << "silent at once";
    EXPECT_TRUE(set->MusicBtnRect->gameObject()->activeSelf());
    // The mark starts below full size and grows to 1; a mark shown without its pop would fail
    // here.
    EXPECT_LT(set->MusicBtnRect->localScale.x, 1);
    Wait(0.25);
    EXPECT_FLOAT_EQ(set->MusicBtnRect->localScale.x, 1) << "popped in within 0.2 s";

    ASSERT_TRUE(TapOn("UILevelSet", "MusicBtn"));
    EXPECT_TRUE(SetService::Instance().Music());
    EXPECT_FLOAT_EQ(MusicVolume(), 1);
    // The mark is given time to disappear, whereas flag and volume are already checked right after
    // the tap.
    Wait(0.25);
    EXPECT_FALSE(set->MusicBtnRect->gameObject()->activeSelf());

    // Sound: only the flag and its mark; the music stays as it is.
    ASSERT_TRUE(TapOn("UILevelSet", "SoundBtn"));
    EXPECT_FALSE(SetService::Instance().Sound());
    EXPECT_TRUE(set->SoundBtnRect->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(MusicVolume(), 1);
  });
}

TEST(LevelSet, ButtonsSlideInOneByOneOutLastFirstAndCloseRunsAfterTheIconTurn) {
  InSettings("slide", 8, [] {
    UILevelSet* set = Set();
    ASSERT_EQ(set->AnimList.size(), 3u);
    // Reopen from the resting place off screen to watch the staggering from the start.
    UIMananger::Instance().Hide<UILevelSet>();
    // Hiding is animated, so the panel stays active for a while; showing it again earlier would
    // not start from the resting place.
    ASSERT_TRUE(Until([&] { return !set->gameObject()->activeSelf(); }));
    for (auto& b : set->AnimList) EXPECT_FLOAT_EQ(b->localPosition().x, UILevelSet::kSlideOutX);
    UIMananger::Instance().ShowByName("UILevelSet");
    // 0.05 s in: only the first has left its start; 0.12 s: the second too; 0.2 s: all three.
    Wait(0.05);
    EXPECT_LT(set->AnimList[0]->localPosition().x, UILevelSet::kSlideOutX);
    EXPECT_FLOAT_EQ(set->AnimList[1]->localPosition().x, UILevelSet::kSlideOutX);
    EXPECT_FLOAT_EQ(set->AnimList[2]->localPosition().x, UILevelSet::kSlideOutX);
    // Brings the total to about 0.12 s, between the start of the second button and that of the
    // third.
    Wait(0.07);
    EXPECT_LT(set->AnimList[1]->localPosition().x, UILevelSet::kSlideOutX);
    EXPECT_FLOAT_EQ(set->AnimList[2]->localPosition().x, UILevelSet::kSlideOutX);
    // Long enough for all three slides to end at x = 0 and for the icon to finish its quarter
    // turn.
    Wait(0.4);
    for (auto& b : set->AnimList) EXPECT_NEAR(b->localPosition().x, 0, 0.01);
    EXPECT_NEAR(set->IconRect->localRotationZ, 90, 0.01);

    // Closing: the last leaves first, the first 0.08 s later; the action runs at 0.3 s.
    bool ran = false;
    // The action is wrapped as std::function<void()> on purpose: std::any remembers the exact
    // type, and a bare lambda would be stored as a different one.
    UIMananger::Instance().Hide<UILevelSet>({std::any(std::function<void()>([&] { ran = true; }))});
    // Two frames are enough for the last button to move while the other two still wait for their
    // turn.
    Wait(0.02);
    EXPECT_GT(std::abs(set->AnimList[2]->localPosition().x), 0.01);
    EXPECT_NEAR(set->AnimList[0]->localPosition().x, 0, 0.01);
    EXPECT_NEAR(set->AnimList[1]->localPosition().x, 0, 0.01);
    // About 0.22 s into the close, still short of 0.3 s: the action must not have run and the
    // panel must still be active.
    Wait(0.2);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(set->gameObject()->activeSelf());
    // The waits now add up to 0.34 s, so the action has run, the panel is off and the icon is
    // turned back.
    Wait(0.12);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(set->gameObject()->activeSelf());
    EXPECT_NEAR(set->IconRect->localRotationZ, 0, 0.01);
  });
}

// Kept apart from FailCount because quitting must raise this number by one and leave the other
// unchanged.
int ExitCount() { return RecordService::Instance().LevelFailOrExitNum(); }
int FailCount() { return AchiService::Instance().GetEveryTrackNum("user_event_level_fail"); }

TEST(LevelSet, StayingInTheExitConfirmationLeavesTheLevelAsItWas) {
  InSettings("stay", 8, [] {
    const int exits = ExitCount(), energy = GameUserService::Instance().Energy();
    ASSERT_TRUE(TapOn("UILevelSet", "ExitBtn"));
    // The confirmation opens only once the settings have gone.
    ASSERT_TRUE(Until([] { return PanelReady("UILevelExit"); }));
    EXPECT_FALSE(Set()->gameObject()->activeSelf());
    // The pointer is used again after the close, which works because the panel is deactivated and
    // not destroyed.
    auto* exit = UIMananger::Instance().GetUIPanle<UILevelExit>();
    EXPECT_EQ(exit->ShowText->text(), LangController::Convert(UILevelExit::kWarnText));
    ASSERT_TRUE(TapOn("UILevelExit", "CloseBtn"));
    ASSERT_TRUE(Until([] { return UIMananger::Instance().GetPeekUIPanel() == "UILevel"; }));
    EXPECT_FALSE(exit->gameObject()->activeSelf());
    EXPECT_EQ(ExitCount(), exits);
    EXPECT_EQ(GameUserService::Instance().Energy(), energy);
    // 0 means the level is neither won nor lost, so play can go on.
    EXPECT_EQ(LevelFinishController::Instance().FinishState, 0);
  });
}

TEST(LevelSet, QuitRecordsTheExitGoesHomeAndShowsTheInterstitialFromLevelTen) {
  struct Case {
    int lv;
    bool inters;
  };
  // One level on each side of ten; each case boots its own game in its own folder.
  for (Case c : {Case{12, true}, Case{8, false}}) {
    SCOPED_TRACE(c.lv);
    InSettings(c.inters ? "quit12" : "quit8", c.lv, [&] {
      // Waited for at level 8 too, so that the missing interstitial there comes from the level and
      // not from an ad that had not loaded.
      ASSERT_TRUE(Until([] { return AdvertUtil::Instance().CheckInters(); }, 30)) << "no interstitial";
      // Cleared so that whatever is found here afterwards was set by this quit.
      AdvertUtil::Instance().Ad_Desc.clear();
      const int exits = ExitCount(), fails = FailCount();
      const int energy = GameUserService::Instance().Energy();
      ASSERT_TRUE(TapOn("UILevelSet", "ExitBtn"));
      ASSERT_TRUE(Until([] { return TapOn("UILevelExit", "ExitBtn"); }));
      ASSERT_TRUE(Until([] { return UIMananger::Instance().GetActiveByName("UIMainControl"); }));
      // Leaves time for a late panel or interstitial to appear before the checks that expect none.
      Wait(1);
      EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UILevel"));
      EXPECT_FALSE(UIMananger::Instance().GetActive<UILevelExit>());
      EXPECT_EQ(ExitCount(), exits + 1) << "the quit counts for the easing";
      EXPECT_EQ(FailCount(), fails) << "not a lost level in the statistics";
      EXPECT_EQ(GameUserService::Instance().Energy(), energy) << "the energy went at the start";
      EXPECT_EQ(AdvertUtil::Instance().Ad_Desc, c.inters ? "通关插屏广告" : "");
      // At level 12 the ready interstitial is gone after the quit; at level 8 it is still waiting.
      EXPECT_EQ(AdvertUtil::Instance().CheckInters(), !c.inters) << "a shown interstitial is used up";
    });
  }
}

TEST(LevelSet, InDeveloperModeTheMusicButtonWinsTheRunningLevel) {
  InSettings("dev", 8, [] {
    GlobalUtil::DEV_TEST = true;
    // Remembered because the button must win the level in this mode without also toggling the
    // music.
    const bool music = SetService::Instance().Music();
    ASSERT_TRUE(TapOn("UILevelSet", "MusicBtn"));
    EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UIGameWin")) << "only after the close";
    ASSERT_TRUE(Until([] { return UIMananger::Instance().GetActiveByName("UIGameWin"); }, 2));
    EXPECT_FALSE(Set()->gameObject()->activeSelf());
    EXPECT_EQ(SetService::Instance().Music(), music);
    // The win panel opens without the tray having decided the level, so the state stays 0.
    EXPECT_EQ(LevelFinishController::Instance().FinishState, 0);
    GlobalUtil::DEV_TEST = false;
  });
}

// An extra height of 180 is over the threshold and lifts; 140 is not, and without a banner even
// 480 gives 0. Scaled to a width of 1080, 540x1200 becomes 1080x2400 with 480 extra, yet the
// expected lift is again 180: it does not grow with the extra height.
TEST(LevelSet, BannerLiftNeedsABannerAndMoreThan150UnitsOfExtraHeight) {
  struct Case {
    bool banner;
    float w, h, lift;
  };
  // 1080x1920 has no extra room; 1080x2100 has 180; 1080x2060 has 140.
  for (Case c : {Case{true, 1080, 1920, 0}, Case{true, 1080, 2100, 180}, Case{true, 1080, 2060, 0},
                 Case{false, 1080, 2400, 0}, Case{true, 540, 1200, 180}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_FLOAT_EQ(UILevelSet::BannerLift(c.banner, c.w, c.h), c.lift);
  }
}

}  // namespace
}  // namespace brelm
