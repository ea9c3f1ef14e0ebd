/*
 * Drives SoundManager over a silent audio device and reads back which clips were started. The
 * fixture replaces the clock of LangEnv with one it holds itself, registers an audio loader and
 * puts the manager on an object beside a step counter. A test requests sounds and then calls Step,
 * because clips arrive in later frames and the gate for window sounds is timed in fixed steps.
 * Settings come from SetService, while the device and the gate are static state of SoundManager
 * and are set again around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/host/host.h"
#include "engine/platform/log.h"
#include "src/app/SoundManager.h"
#include "tests/src/lang/lang_test_env.h"

namespace brelm {
namespace {

// Counts fixed steps, so a test can move the clock one step at a time.
class StepCounter : public engine::Component {
 public:
  int steps = 0;

 protected:
  void FixedUpdate() override { ++steps; }
};

class SoundTest : public langtest::LangEnv {
 protected:
  void SetUp() override {
    // Has to come first: it resets the loop and installs its own clock, which would otherwise
    // replace the one set below.
    LangEnv::SetUp();
    clock_ = std::make_shared<engine::VirtualClock>();
    engine::Loop::Get().SetClock(clock_);
    device_ = engine::AudioDevice::CreateSilent();
    RegisterAudioKind();
    SoundManager::UseDevice(device_.get());
    // The gate is static, so one left closed by an earlier test would silence the window sounds of
    // this one.
    SoundManager::SetWaitSoundOnce(false);
    auto* o = engine::GameObject::Create("SoundManager");
    counter_ = o->AddComponent<StepCounter>();
    sound_ = o->AddComponent<SoundManager>();
    Step(1);  // Start has run
  }
  void TearDown() override {
    // The device belongs to the fixture and is destroyed after TearDown, so the manager must let
    // go of it here.
    SoundManager::UseDevice(nullptr);
    SoundManager::SetWaitSoundOnce(false);
    LangEnv::TearDown();
  }
  // The host registers this kind over its own device; here it decodes through the silent one.
  void RegisterAudioKind() {
    engine::AssetKind k;
    k.name = "audio";
    // The loader captures a plain pointer and does not keep the device alive, so device_ has to
    // outlast the loads.
    engine::AudioDevice* device = device_.get();
    k.load = [device](engine::AssetLoadContext& ctx) -> std::shared_ptr<engine::Asset> {
      auto clip = device->LoadClip(
          std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(ctx.bytes.data()), ctx.bytes.size()),
          ctx.address);
      if (!clip) {
        // The reason travels in the context, as the null result alone cannot say why the load
        // failed.
        ctx.reason = "not a decodable sound";
        return nullptr;
      }
      auto a = std::make_shared<engine::AudioClipAsset>();
      a->clip = clip;
      return a;
    };
    engine::AssetStore::Get().RegisterKind(std::move(k));
  }
  // Frames of one fixed step each until `n` more fixed steps have run.
  void Step(int n) {
    int target = counter_->steps + n;
    // Counts steps and not frames, since a frame may run no fixed step. The guard ends the loop if
    // steps stop coming: Step(4) tries at most 50 frames.
    for (int guard = 0; counter_->steps < target && guard < 10 * n + 10; ++guard) {
      clock_->Set(clock_->Now() + engine::Time::kFixedDeltaTime);
      engine::Loop::Get().Frame();
    }
    // Also fails when one frame ran several steps and passed the target. It only leaves Step
    // itself; the calling test goes on.
    ASSERT_EQ(counter_->steps, target);
  }
  // The addresses of the clips in the order they started, with the folder in front, such as
  // Assets/Music/win.mp3.
  std::vector<std::string> Effects() const {
    std::vector<std::string> out;
    for (const auto& r : device_->Effects().Started()) out.push_back(r.clip);
    return out;
  }
  static std::string Music(const std::string& file) { return std::string(SoundManager::Path) + file; }

  std::shared_ptr<engine::VirtualClock> clock_;
  std::unique_ptr<engine::AudioDevice> device_;
  StepCounter* counter_ = nullptr;
  SoundManager* sound_ = nullptr;
};

TEST_F(SoundTest, IsReachedThroughItsInstance) { EXPECT_EQ(SoundManager::Instance(), sound_); }

TEST_F(SoundTest, LetsOneWindowSoundThroughPerFiveFixedSteps) {
  sound_->PlayOpenSound();
  sound_->PlayCloseSound();  // same frame: dropped
  Step(4);
  // Dropped and not queued: after the gate opens, the list below holds a single window_close.mp3,
  // from the later call.
  sound_->PlayCloseSound();  // fourth step: the gate is still closed
  EXPECT_EQ(Effects(), (std::vector<std::string>{Music("window_open.mp3")}));
  // The fifth step since PlayOpenSound, 4 + 1, opens the gate.
  Step(1);
  EXPECT_FALSE(SoundManager::WaitSoundOnce);
  sound_->PlayCloseSound();
  Step(2);
  EXPECT_EQ(Effects(), (std::vector<std::string>{Music("window_open.mp3"), Music("window_close.mp3")}));
}

TEST_F(SoundTest, AGateClosedByHandSilencesWindowSoundsUntilOpened) {
  SoundManager::SetWaitSoundOnce(true);
  sound_->PlayOpenSound();
  // Twice the usual five steps: a gate closed by hand has no timer of its own and stays closed.
  Step(10);
  sound_->PlayCloseSound();
  Step(2);
  EXPECT_TRUE(Effects().empty());
  SoundManager::SetWaitSoundOnce(false);
  sound_->PlayCloseSound();
  Step(2);
  EXPECT_EQ(Effects(), (std::vector<std::string>{Music("window_close.mp3")}));
}

TEST_F(SoundTest, AWindowSoundUnderWayStillOpensAGateClosedByHand) {
  sound_->PlayOpenSound();
  Step(2);
  SoundManager::SetWaitSoundOnce(true);
  // 2 + 3 makes five steps since the sound was requested. Its wait runs out and opens the gate, no
  // matter who closed it last.
  Step(3);
  EXPECT_FALSE(SoundManager::WaitSoundOnce);
}

TEST_F(SoundTest, AWindowSoundThatFailsToLoadStillClosesTheGate) {
  // Moves the store to an empty folder, so the load fails while the request itself is a normal
  // one.
  engine::AssetStore::Get().SetRoot(assets_.path());  // no sound files here
  engine::ScopedLogCapture log;
  sound_->PlayOpenSound();
  Step(2);
  EXPECT_TRUE(log.Contains("Assets/Music/window_open.mp3"));
  EXPECT_TRUE(SoundManager::WaitSoundOnce);
  // Again five steps in all: the wait runs its full length although nothing was played.
  Step(3);
  EXPECT_FALSE(SoundManager::WaitSoundOnce);
  EXPECT_TRUE(Effects().empty());
}

TEST_F(SoundTest, ASoundNameThatLeavesTheMusicFolderIsRefused) {
  engine::ScopedLogCapture log;
  // Names are joined to the music folder, so this one would lead to a language table. Both
  // requests must end in an error line that shows the joined address.
  sound_->PlaySound("../Config/JsonCnf/language/Chinese.json");
  sound_->PlayMusic("../../README.md");
  Step(2);
  EXPECT_TRUE(Effects().empty());
  EXPECT_TRUE(device_->Music().Started().empty());
  EXPECT_EQ(log.Count("Assets/Music/../", engine::LogLevel::Error), 2u);
}

TEST_F(SoundTest, EffectsAreDecidedWhenTheClipArrives) {
  struct {
    const char* name;
    bool onAtRequest, onAtArrival, master;
    bool plays;
  } cases[] = {{"on", true, true, true, true},
               {"switched off while loading", true, false, true, false},
               {"switched on while loading", false, true, true, true},
               {"master switch off", true, true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case with an empty list, so its count of 1 or 0 owes nothing to the case before.
    device_->Effects().ClearStarted();
    sound_->SoundTypeVolume = c.master;
    SetService::Instance().SetSound(c.onAtRequest);
    sound_->PlaySoundWin();
    // Changed after the request but before Step lets the clip arrive. The third case plays only if
    // the request does not give up at once because sound is off.
    SetService::Instance().SetSound(c.onAtArrival);
    Step(2);
    EXPECT_EQ(Effects().size(), c.plays ? 1u : 0u);
  }
}

TEST_F(SoundTest, EveryNamedEffectHasItsFile) {
  SoundManager* s = sound_;
  // File names must match to the letter, including the space inside "special_ powerup40.mp3".
  const std::vector<std::pair<std::function<void()>, std::string>> ops = {
      {[s] { s->PlaySoundClick(); }, "dianji_special_pop.mp3"},
      {[s] { s->PlaySoundXiaoChu1(); }, "xiaochu.mp3"},
      {[s] { s->PlaySoundCollectItem(); }, "shoujiwupin.mp3"},
      {[s] { s->PlaySoundPropsChuiZiZa(); }, "chuixia.mp3"},
      {[s] { s->PlaySoundProps10002Train(); }, "fengche.mp3"},
      {[s] { s->PlaySoundProps10004Train(); }, "special_powerup57.mp3"},
      {[s] { s->PlaySoundWin(); }, "win.mp3"},
      {[s] { s->PlaySoundFail(); }, "special_ powerup40.mp3"},
      {[s] { s->PlaySoundGoldAnim(); }, "coins_drop.mp3"},
      {[s] { s->PlaySoundEnergyAnim(); }, "energy_drop.mp3"},
      {[s] { s->PlaySoundBuy(); }, "goumai.mp3"},
      {[s] { s->PlaySoundAwardAnim(); }, "disappear_2.mp3"},
      {[s] { s->PlaySoundOpenBox(); }, "open_box.mp3"},
      {[s] { s->PlaySoundAreaOpenLizi(); }, "appear_2.wav"},
      {[s] { s->PlaySoundBoxHint(); }, "hint.mp3"}};
  std::vector<std::string> expected;
  engine::ScopedLogCapture log;
  for (size_t i = 0; i < ops.size(); ++i) {
    ops[i].first();
    expected.push_back(Music(ops[i].second));
  }
  Step(2);
  // Several effects may sound at once; every one of the real files decodes.
  std::vector<std::string> played = Effects();
  // Loads may finish in another order than they were requested, so both lists are sorted and only
  // their contents are compared.
  std::sort(played.begin(), played.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(played, expected);
  EXPECT_EQ(log.Count("测试===播放音效:Assets/Music/", engine::LogLevel::Warning), expected.size());
}

TEST_F(SoundTest, TheSameMusicIsNotRestarted) {
  engine::ScopedLogCapture log;
  sound_->PlayBgMusic();
  Step(2);
  // The same file that PlayBgMusic started, so this request must neither start a clip nor write a
  // second log line.
  sound_->PlayMusic("bg.mp3");
  Step(2);
  // Asserted and not just expected, because the next line reads the first entry.
  ASSERT_EQ(device_->Music().Started().size(), 1u);
  EXPECT_EQ(device_->Music().Started()[0].clip, Music("bg.mp3"));
  EXPECT_TRUE(device_->Music().Loop());
  EXPECT_EQ(log.Count("测试===播放背景音:Assets/Music/bg.mp3"), 1u);
  sound_->PlayMusic("win.mp3");  // another clip replaces it
  Step(2);
  EXPECT_EQ(device_->Music().Started().size(), 2u);
}

TEST_F(SoundTest, MusicOffStillStartsTheMusicSilently) {
  SetService::Instance().SetMusic(false);
  sound_->PlayBgMusic();
  Step(2);
  ASSERT_EQ(device_->Music().Started().size(), 1u);
  // The switch acts on the volume and not on the request: the clip is started and stays on the
  // channel at 0.
  EXPECT_EQ(device_->Music().Volume(), 0.f);
  EXPECT_NE(device_->Music().Clip(), nullptr);
}

TEST_F(SoundTest, CloseAndOpenSoundFollowTheMusicSwitch) {
  sound_->PlayBgMusic();
  Step(2);
  sound_->CloseSound();
  EXPECT_EQ(device_->Music().Volume(), 0.f);
  sound_->PlaySoundClick();
  Step(2);
  // CloseSound silences the effects as well as the music.
  EXPECT_TRUE(Effects().empty());
  sound_->OpenSound();
  EXPECT_EQ(device_->Music().Volume(), 1.f);
  SetService::Instance().SetMusic(false);
  // OpenSound reads the music switch each time, so with music off it sets the volume to 0, not 1.
  sound_->OpenSound();
  EXPECT_EQ(device_->Music().Volume(), 0.f);
}

TEST_F(SoundTest, WithoutASoundDeviceNothingPlaysAndNothingBreaks) {
  SoundManager::UseDevice(nullptr);  // no host runs in this test either
  sound_->PlayBgMusic();
  sound_->PlayOpenSound();
  // One step more than the gate needs, so it has to open even though there is no device to play
  // on.
  Step(6);
  EXPECT_EQ(sound_->AudioMusic(), nullptr);
  EXPECT_FALSE(SoundManager::WaitSoundOnce);
}

}  // namespace
}  // namespace brelm
