#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/platform/log.h"

namespace brelm::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace std::string_view_literals;

// A mono or stereo 16-bit PCM wav of a sine tone.
std::vector<uint8_t> MakeWav(double seconds, double hz = 440, double amplitude = 0.5,
                             int rate = 44100, int channels = 1) {
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  const uint32_t data_bytes = frames * channels * 2;
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  u32(36 + data_bytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(rate);
  u32(rate * channels * 2);
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  tag("data");
  u32(data_bytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const auto s =
        static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * i / rate)));
    for (int c = 0; c < channels; ++c) u16(static_cast<uint16_t>(s));
  }
  return out;
}

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path TempDir() {
  auto dir = fs::temp_directory_path() / ("brelm_audio_test_" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Polls on the main thread; playback itself runs on SDL's thread in real time.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

struct Level {
  double peak = 0;  // 0..1
  double rms = 0;
};
Level Measure(std::span<const int16_t> s) {
  Level l;
  double sum = 0;
  for (int16_t v : s) {
    const double x = v / 32768.0;
    l.peak = std::max(l.peak, std::abs(x));
    sum += x * x;
  }
  l.rms = s.empty() ? 0 : std::sqrt(sum / s.size());
  return l;
}
// The disk driver writes raw signed 16-bit samples in the device's format.
Level MeasureRaw(const fs::path& path) {
  auto bytes = ReadFile(path);
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return Measure(s);
}
double Db(double x) {
  return 20 * std::log10(x);
}

class AudioDeviceTest : public ::testing::Test {
 protected:
  // Tests run with SDL_AUDIODRIVER=dummy from CTest; make that so when run by hand too.
  ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(AudioDeviceTest, OpensTheUsersDriver) {
  AudioDevice device;
  EXPECT_EQ(device.Backend(), AudioBackendKind::Mixer);
  EXPECT_EQ(device.DriverName(), "dummy");
  EXPECT_FALSE(device.FellBack());
}

TEST_F(AudioDeviceTest, DecodesWavOggAndMp3ToTheDeviceFormat) {
  AudioDevice device;
  // 22.05 kHz mono in: 44.1 kHz stereo out, same length
  AudioClipPtr wav = device.LoadClip(MakeWav(0.25, 440, 0.5, 22050, 1), "tone");
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->Name(), "tone");
  EXPECT_EQ(wav->Frequency(), 44100);
  EXPECT_EQ(wav->Channels(), 2);
  EXPECT_NEAR(wav->Length(), 0.25, 0.001);
  EXPECT_EQ(wav->Samples().size(),
            static_cast<size_t>(wav->Channels() * 44100 * wav->Length() + 0.5));
  EXPECT_NEAR(Measure(wav->Samples()).peak, 0.5, 0.02);

  AudioClipPtr ogg =
      device.LoadClipFile(fs::path(BRELM_SOURCE_ROOT) / "tests/engine/audio/data/beep.ogg");
  ASSERT_TRUE(ogg);
  EXPECT_EQ(ogg->Name(), "beep");
  EXPECT_NEAR(ogg->Length(), 0.3, 0.01);

  AudioClipPtr mp3 = device.LoadClipFile(fs::path(BRELM_ASSET_ROOT) / "Assets/Music/hint.mp3");
  ASSERT_TRUE(mp3);
  EXPECT_EQ(mp3->Name(), "hint");
  EXPECT_GT(Measure(mp3->Samples()).rms, 0.01);
}

// A long sound decodes on a thread of its own: the clip comes back before its samples, and
// they are the file's own (a 44.1 kHz stereo wav is already in the device's format), kept as one
// channel when both carry the same.
TEST_F(AudioDeviceTest, LongSoundDecodesInTheBackgroundToTheSameSamples) {
  const std::vector<uint8_t> bytes = MakeWav(1.5, 330, 0.4, 44100, 2);
  ASSERT_GE(bytes.size(), AudioDevice::kBackgroundBytes);
  std::vector<uint8_t> uneven = bytes;
  uneven[44 + 4 * 1000 + 2] ^= 1;  // one right-channel sample differs
  AudioDevice device;
  AudioClipPtr clip = device.LoadClip(bytes, "long");
  AudioClipPtr stereo = device.LoadClip(uneven, "uneven");
  ASSERT_TRUE(clip);
  ASSERT_TRUE(stereo);
  const auto s = clip->Samples();  // waits for the decode
  EXPECT_TRUE(clip->Ready());
  EXPECT_EQ(clip->Channels(), 1);
  ASSERT_EQ(s.size() * 4, bytes.size() - 44);
  bool same = true;
  for (size_t f = 0; f < s.size(); ++f) {
    int16_t left;
    std::memcpy(&left, bytes.data() + 44 + 4 * f, 2);
    same = same && left == s[f];
  }
  EXPECT_TRUE(same);
  EXPECT_NEAR(clip->Length(), 1.5, 1e-3);
  EXPECT_EQ(stereo->Channels(), 2);
  ASSERT_EQ(stereo->Samples().size_bytes(), uneven.size() - 44);
  EXPECT_EQ(std::memcmp(stereo->Samples().data(), uneven.data() + 44, uneven.size() - 44), 0);

  // Not a sound at all is still refused at once; one that only looks like one ends silent
  ScopedLogCapture log;
  std::vector<uint8_t> junk(bytes.size(), 'x');
  EXPECT_EQ(device.LoadClip(junk, "junk"), nullptr);
  std::vector<uint8_t> fake_ogg = junk;
  std::memcpy(fake_ogg.data(), "OggS", 4);
  AudioClipPtr fake = device.LoadClip(fake_ogg, "fake");
  ASSERT_TRUE(fake);
  EXPECT_TRUE(fake->Samples().empty());
  EXPECT_EQ(log.Count("\"junk\"", LogLevel::Warning), 1u);
  EXPECT_EQ(log.Count("\"fake\"", LogLevel::Warning), 1u);
  device.Music().Play(fake);
  EXPECT_FALSE(device.Music().IsPlaying());
}

// The music asked for while its clip decodes sounds once the samples are in; a stop, another
// track or a pause before then wins.
TEST_F(AudioDeviceTest, MusicStartedWhileItDecodesKeepsTheLastWord) {
  const std::vector<uint8_t> bytes = MakeWav(2.0, 330, 0.4, 44100, 2);
  AudioDevice device;
  MusicSource& music = device.Music();
  auto settle = [](const AudioClipPtr& c) {
    c->WaitReady();
    std::this_thread::sleep_for(50ms);  // the decoding thread starts what waits for it
  };

  AudioClipPtr started = device.LoadClip(bytes, "started");
  music.Play(started);
  EXPECT_TRUE(music.IsPlaying());
  settle(started);
  EXPECT_TRUE(music.IsPlaying());

  AudioClipPtr stopped = device.LoadClip(bytes, "stopped");
  music.Play(stopped);
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  settle(stopped);
  EXPECT_FALSE(music.IsPlaying());

  // The short tune played after it ends by itself; the long one must not start over it
  AudioClipPtr replaced = device.LoadClip(bytes, "replaced");
  music.Play(replaced);
  music.SetLoop(false);
  music.Play(device.LoadClip(MakeWav(0.08), "short"));
  settle(replaced);
  std::this_thread::sleep_for(250ms);
  EXPECT_FALSE(music.IsPlaying());

  music.SetLoop(true);
  AudioClipPtr paused = device.LoadClip(bytes, "paused");
  music.Play(paused);
  music.Pause();
  EXPECT_TRUE(music.IsPaused());
  settle(paused);
  EXPECT_FALSE(music.IsPlaying());
  music.UnPause();
  EXPECT_TRUE(music.IsPlaying());
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(music.IsPlaying());
}

// Closing the device while a decode runs waits for it; the clip outlives the device.
TEST_F(AudioDeviceTest, DeviceClosedWhileAClipDecodes) {
  AudioClipPtr kept;
  {
    AudioDevice device;
    kept = device.LoadClip(MakeWav(3.0, 330, 0.4, 44100, 2), "kept");
    ASSERT_TRUE(kept);
    device.Music().Play(kept);
  }
  EXPECT_TRUE(kept->Ready());
  EXPECT_NEAR(kept->Length(), 3.0, 1e-3);
}

// What is not a sound, on both back-ends: null and exactly one line naming it.
TEST_F(AudioDeviceTest, BadDataLogsOneLineAndGivesNull) {
  std::vector<uint8_t> short_wav = MakeWav(0.1);
  short_wav.resize(30);  // cut inside the fmt chunk
  std::vector<uint8_t> no_data_wav = MakeWav(0.1);
  std::memcpy(no_data_wav.data() + 36, "junk", 4);  // the data chunk renamed away
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool silent_too;  // the silent back-end only checks containers
  };
  const std::vector<Case> cases = {
      {"empty", {}, true},
      {"text", Bytes("this is not a sound at all, just some words"), true},
      {"cut wav", short_wav, true},
      {"wav without data", no_data_wav, true},
      {"ogg header then junk", Bytes("OggS\0\0\0\0 and then nothing that decodes"sv), false},
      {"id3 then junk", Bytes("ID3\3\0\0\0\0\0\0garbage garbage garbage"sv), true},
  };
  AudioDevice mixer;
  auto silent = AudioDevice::CreateSilent();
  for (const Case& c : cases) {
    for (AudioDevice* device : {&mixer, silent.get()}) {
      if (device == silent.get() && !c.silent_too) continue;
      ScopedLogCapture log;
      EXPECT_EQ(device->LoadClip(c.bytes, c.name), nullptr) << c.name;
      EXPECT_EQ(log.Lines().size(), 1u) << c.name;
      EXPECT_EQ(log.Count(std::string("\"") + c.name + "\"", LogLevel::Warning), 1u) << c.name;
    }
  }

  const fs::path broken = TempDir() / "broken.mp3";
  std::ofstream(broken, std::ios::binary) << "\xff\xfb not really an mp3";
  for (const fs::path& path : {broken, TempDir() / "missing.wav"}) {
    ScopedLogCapture log;
    EXPECT_EQ(mixer.LoadClipFile(path), nullptr);
    EXPECT_EQ(log.Count(path.string(), LogLevel::Warning), 1u) << path;
  }
}

TEST_F(AudioDeviceTest, NullClipsAreSilent) {
  AudioDevice device;
  device.Music().Play(nullptr);
  device.Effects().PlayOneShot(nullptr);
  EXPECT_FALSE(device.Music().IsPlaying());
  EXPECT_FALSE(device.Effects().IsPlaying());
  EXPECT_TRUE(device.Music().Started().empty());
  EXPECT_TRUE(device.Effects().Started().empty());
}

TEST_F(AudioDeviceTest, MusicLoopsPausesAndStops) {
  AudioDevice device;
  MusicSource& music = device.Music();
  AudioClipPtr clip = device.LoadClip(MakeWav(0.08), "short");
  ASSERT_TRUE(clip);

  music.Play(clip);
  EXPECT_TRUE(music.IsPlaying());
  std::this_thread::sleep_for(300ms);  // several times the clip's length
  EXPECT_TRUE(music.IsPlaying());

  music.Pause();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_TRUE(music.IsPaused());
  music.UnPause();
  EXPECT_TRUE(music.IsPlaying());

  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_FALSE(music.IsPaused());
  music.UnPause();  // nothing to go on with
  EXPECT_FALSE(music.IsPlaying());

  // Play again starts the same clip over; without looping it ends by itself
  music.SetLoop(false);
  music.Play();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(WaitUntil([&] { return !music.IsPlaying(); }));
  EXPECT_EQ(music.Clip(), clip);

  ASSERT_EQ(music.Started().size(), 2u);
  EXPECT_TRUE(music.Started()[0].loop);
  EXPECT_FALSE(music.Started()[1].loop);
  EXPECT_EQ(music.Started()[1].clip, "short");
}

TEST_F(AudioDeviceTest, OneShotsOverlapEndAndStop) {
  AudioDevice device;
  EffectSource& fx = device.Effects();
  // The source must keep a clip alive when the caller's copy is gone
  fx.PlayOneShot(device.LoadClip(MakeWav(0.15), "pop"));
  fx.PlayOneShot(device.LoadClip(MakeWav(0.15, 660), "ding"), 0.5f);
  EXPECT_EQ(fx.ActiveCount(), 2);
  EXPECT_TRUE(fx.IsPlaying());
  EXPECT_TRUE(WaitUntil([&] { return !fx.IsPlaying(); }));

  AudioClipPtr long_clip = device.LoadClip(MakeWav(2.0), "long");
  fx.PlayOneShot(long_clip);
  fx.PlayOneShot(long_clip);
  EXPECT_EQ(fx.ActiveCount(), 2);
  fx.StopAll();
  EXPECT_FALSE(fx.IsPlaying());

  ASSERT_EQ(fx.Started().size(), 4u);
  EXPECT_EQ(fx.Started()[0].clip, "pop");
  EXPECT_EQ(fx.Started()[1].clip, "ding");
  EXPECT_FLOAT_EQ(fx.Started()[1].volume, 0.5f);
}

TEST_F(AudioDeviceTest, EveryVoiceBusyDropsTheShot) {
  AudioDeviceOptions options;
  options.effect_voices = 2;
  AudioDevice device(options);
  AudioClipPtr clip = device.LoadClip(MakeWav(2.0), "long");
  for (int i = 0; i < 3; ++i) device.Effects().PlayOneShot(clip);
  EXPECT_EQ(device.Effects().ActiveCount(), 2);
  // the music has its own voice
  device.Music().Play(clip);
  EXPECT_TRUE(device.Music().IsPlaying());
}

TEST_F(AudioDeviceTest, VolumeIsClampedAndMuteRecordsSilence) {
  AudioDevice device;
  struct Case {
    float set;
    float expect;
  };
  for (Case c : {Case{0.3f, 0.3f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}}) {
    device.Music().SetVolume(c.set);
    device.Effects().SetVolume(c.set);
    EXPECT_FLOAT_EQ(device.Music().Volume(), c.expect) << c.set;
    EXPECT_FLOAT_EQ(device.Effects().Volume(), c.expect) << c.set;
  }

  AudioClipPtr clip = device.LoadClip(MakeWav(0.05), "tick");
  device.Effects().SetVolume(0.5f);
  device.Effects().PlayOneShot(clip, 0.5f);
  device.Effects().SetMute(true);
  device.Effects().PlayOneShot(clip, 1.0f);
  device.Music().SetMute(true);
  device.Music().Play(clip);
  EXPECT_TRUE(device.Music().IsPlaying());  // muted still plays
  ASSERT_EQ(device.Effects().Started().size(), 2u);
  EXPECT_FLOAT_EQ(device.Effects().Started()[0].volume, 0.25f);
  EXPECT_FLOAT_EQ(device.Effects().Started()[1].volume, 0.0f);
  EXPECT_FLOAT_EQ(device.Music().Started().back().volume, 0.0f);
}

// The disk driver writes what was mixed, so the level of real output can be checked.
class DiskOutput {
 public:
  explicit DiskOutput(const std::string& name)
      : path_(TempDir() / name),
        driver_("SDL_AUDIODRIVER", "disk"),
        file_("SDL_DISKAUDIOFILE", path_.string()) {
    fs::remove(path_);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
  ScopedEnv driver_;
  ScopedEnv file_;
};

Level PlayToDisk(const std::string& name,
                 const std::function<void(AudioDevice&, AudioClipPtr)>& play) {
  DiskOutput out(name);
  {
    AudioDevice device;
    EXPECT_EQ(device.DriverName(), "disk");
    AudioClipPtr clip = device.LoadClip(MakeWav(0.2, 440, 0.5), "tone");
    play(device, clip);
    EXPECT_TRUE(WaitUntil([&] { return !device.Effects().IsPlaying(); }));
    std::this_thread::sleep_for(100ms);  // let the last buffers reach the file
  }
  return MeasureRaw(out.Path());
}

// The output from its first sound on, as written by the disk driver.
std::vector<int16_t> PlayedToDisk(const std::string& name,
                                  const std::function<void(AudioDevice&)>& play) {
  DiskOutput out(name);
  {
    AudioDevice device;
    play(device);
    std::this_thread::sleep_for(600ms);
  }
  const auto bytes = ReadFile(out.Path());
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  const auto first = std::find_if(s.begin(), s.end(), [](int16_t v) { return v != 0; });
  return {first, s.end()};
}

// The music is mixed as SDL_mixer mixes a channel: at any volume, from a clip kept as one channel
// or as two, its output is what the same sound gives as an effect.
TEST_F(AudioDeviceTest, MusicOutputIsTheSameAsAnEffectOfTheSameSound) {
  constexpr double kSeconds = 0.3;
  const std::vector<uint8_t> tone = MakeWav(kSeconds, 440, 0.6, 44100, 2);
  const std::vector<uint8_t> long_tone = MakeWav(2.0, 440, 0.6, 44100, 2);  // one channel kept
  for (float volume : {1.0f, 0.37f}) {
    SCOPED_TRACE(volume);
    const auto effect = PlayedToDisk("effect.raw", [&](AudioDevice& d) {
      d.Effects().SetVolume(volume);
      d.Effects().PlayOneShot(d.LoadClip(tone, "tone"));
    });
    AudioClipPtr music_clip;
    const auto music = PlayedToDisk("music.raw", [&](AudioDevice& d) {
      d.Music().SetVolume(volume);
      d.Music().SetLoop(false);
      d.Music().Play(d.LoadClip(tone, "tone"));
    });
    const auto long_music = PlayedToDisk("long_music.raw", [&](AudioDevice& d) {
      d.Music().SetVolume(volume);
      music_clip = d.LoadClip(long_tone, "long");
      d.Music().Play(music_clip);
      music_clip->WaitReady();
    });
    EXPECT_EQ(music_clip->Channels(), 1);
    const size_t n = static_cast<size_t>(kSeconds * 44100) * 2 - 8;
    ASSERT_GE(effect.size(), n);
    ASSERT_GE(music.size(), n);
    ASSERT_GE(long_music.size(), n);
    EXPECT_TRUE(std::equal(effect.begin(), effect.begin() + long(n), music.begin()));
    EXPECT_TRUE(std::equal(effect.begin(), effect.begin() + long(n), long_music.begin()));
  }
}

TEST_F(AudioDeviceTest, DiskDriverShowsRealOutputLevels) {
  const Level full =
      PlayToDisk("full.raw", [](AudioDevice& d, AudioClipPtr c) { d.Effects().PlayOneShot(c); });
  const Level half = PlayToDisk("half.raw", [](AudioDevice& d, AudioClipPtr c) {
    d.Effects().SetVolume(0.5f);
    d.Effects().PlayOneShot(c);
  });
  const Level muted = PlayToDisk("muted.raw", [](AudioDevice& d, AudioClipPtr c) {
    d.Effects().SetMute(true);
    d.Effects().PlayOneShot(c);
  });
  const Level muted_later = PlayToDisk("muted_later.raw", [](AudioDevice& d, AudioClipPtr c) {
    d.Effects().PlayOneShot(c);
    d.Effects().SetMute(true);  // applies to the shot already sounding
  });
  EXPECT_GT(full.rms, 0.02);
  EXPECT_NEAR(full.peak, 0.5, 0.03);
  EXPECT_NEAR(half.peak / full.peak, 0.5, 0.03);
  EXPECT_LT(muted.peak, 1e-4);
  EXPECT_LT(muted_later.rms, full.rms / 4);
}

TEST_F(AudioDeviceTest, BogusDriverFallsBackToSilenceWithOneLine) {
  ScopedEnv bogus("SDL_AUDIODRIVER", "no_such_audio_driver");
  ScopedLogCapture log;
  AudioDevice device;
  EXPECT_TRUE(device.FellBack());
  EXPECT_NE(device.DriverName(), "no_such_audio_driver");
  EXPECT_EQ(log.Count("audio:"), 1u);
  EXPECT_EQ(log.Count("cannot open the sound device", LogLevel::Warning), 1u);

  // Everything still works, silently
  AudioClipPtr clip = device.LoadClip(MakeWav(0.1), "tone");
  ASSERT_TRUE(clip);
  device.Music().Play(clip);
  device.Effects().PlayOneShot(clip);
  EXPECT_TRUE(device.Music().IsPlaying());
  EXPECT_EQ(device.Effects().Started().size(), 1u);
  EXPECT_EQ(log.Count("audio:"), 1u);
}

TEST_F(AudioDeviceTest, SecondDeviceAtOnceIsSilent) {
  AudioDevice first;
  ScopedLogCapture log;
  AudioDevice second;
  EXPECT_EQ(first.Backend(), AudioBackendKind::Mixer);
  EXPECT_EQ(second.Backend(), AudioBackendKind::Silent);
  EXPECT_EQ(log.Count("audio:", LogLevel::Warning), 1u);
}

TEST(SilentAudio, KeepsTheSameRulesWithoutSdl) {
  auto device = AudioDevice::CreateSilent();
  EXPECT_EQ(device->Backend(), AudioBackendKind::Silent);
  EXPECT_TRUE(device->DriverName().empty());

  AudioClipPtr wav = device->LoadClip(MakeWav(0.25, 440, 0.5, 22050), "tone");
  ASSERT_TRUE(wav);
  EXPECT_NEAR(wav->Length(), 0.25, 1.0 / 22050);  // read from the header: exact to a frame
  EXPECT_TRUE(wav->Samples().empty());
  AudioClipPtr mp3 = device->LoadClipFile(fs::path(BRELM_ASSET_ROOT) / "Assets/Music/bg.mp3");
  ASSERT_TRUE(mp3);
  EXPECT_EQ(mp3->Name(), "bg");

  MusicSource& music = device->Music();
  music.Play(mp3);
  EXPECT_TRUE(music.IsPlaying());
  music.Pause();
  EXPECT_FALSE(music.IsPlaying());
  music.UnPause();
  EXPECT_TRUE(music.IsPlaying());
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());

  // One-shots end at once but are recorded, oldest dropped past the cap
  EffectSource& fx = device->Effects();
  const size_t total = EffectSource::kHistory + 5;
  for (size_t i = 0; i < total; ++i) {
    fx.PlayOneShot(
        std::make_shared<AudioClip>("c" + std::to_string(i), 0, std::vector<int16_t>{}, 0, 0));
  }
  EXPECT_FALSE(fx.IsPlaying());
  ASSERT_EQ(fx.Started().size(), EffectSource::kHistory);
  EXPECT_EQ(fx.Started().front().clip, "c5");
  EXPECT_EQ(fx.Started().back().clip, "c" + std::to_string(total - 1));
  fx.ClearStarted();
  EXPECT_TRUE(fx.Started().empty());
}

// ---- the game's sound files ----

const fs::path kMusicDir = fs::path(BRELM_ASSET_ROOT) / "Assets/Music";

TEST_F(AudioDeviceTest, EveryNamedSoundFileExistsAndDecodesAtAModerateLevel) {
  const std::set<std::string> needed = {"bg.mp3",
                                        "window_open.mp3",
                                        "window_close.mp3",
                                        "dianji_special_pop.mp3",
                                        "xiaochu.mp3",
                                        "shoujiwupin.mp3",
                                        "chuixia.mp3",
                                        "fengche.mp3",
                                        "special_powerup57.mp3",
                                        "win.mp3",
                                        "special_ powerup40.mp3",
                                        "coins_drop.mp3",
                                        "energy_drop.mp3",
                                        "goumai.mp3",
                                        "disappear_2.mp3",
                                        "open_box.mp3",
                                        "appear_2.wav",
                                        "hint.mp3"};
  std::set<std::string> present;
  for (const auto& entry : fs::directory_iterator(kMusicDir))
    present.insert(entry.path().filename());
  for (const std::string& name : needed) EXPECT_TRUE(present.count(name)) << name << " is missing";

  AudioDevice device;
  for (const std::string& name : present) {
    SCOPED_TRACE(name);
    AudioClipPtr clip = device.LoadClipFile(kMusicDir / name);
    ASSERT_TRUE(clip);
    if (name == "bg.mp3") {
      EXPECT_GE(clip->Length(), 16.0);
      EXPECT_LE(clip->Length(), 30.0);
    } else {
      EXPECT_GE(clip->Length(), 0.08);
      EXPECT_LE(clip->Length(), 3.0);
    }
    const Level level = Measure(clip->Samples());
    EXPECT_LT(Db(level.peak), -1.0);  // never at the edge of clipping
    EXPECT_GT(Db(level.rms), -30.0);  // clearly audible
    EXPECT_LT(Db(level.rms), -12.0);  // and not loud
    EXPECT_LE(fs::file_size(kMusicDir / name), 400u * 1024);
  }
}

// The tune loops sample-exactly: its length is whole bars (no decoder gap), and the step from
// its last sample back to its first is small beside the steps just around it (a cut waveform
// would jump there).
TEST_F(AudioDeviceTest, BackgroundTuneLoopsWithoutAClick) {
  AudioDevice device;
  AudioClipPtr bg = device.LoadClipFile(kMusicDir / "bg.mp3");
  ASSERT_TRUE(bg);
  constexpr double kBar = 2.0;
  EXPECT_NEAR(std::remainder(bg->Length(), kBar), 0.0, 1.0 / 44100);

  const auto s = bg->Samples();
  const long ch = bg->Channels();
  const long frames = static_cast<long>(s.size()) / ch;
  auto at = [&](long i) { return static_cast<int>(s[((i + frames) % frames) * ch]); };
  constexpr long kAround = 100;
  int largest = 0;
  for (long i = -kAround; i < kAround; ++i) {
    if (i != -1) largest = std::max(largest, std::abs(at(i + 1) - at(i)));
  }
  const int wrap = std::abs(at(0) - at(-1));
  EXPECT_LE(wrap, largest / 2) << "wrap step " << wrap << ", largest step around it " << largest;
}

}  // namespace
}  // namespace brelm::engine
