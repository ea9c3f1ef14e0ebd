#pragma once
// Sound: one looping music source and one one-shot effects source over SDL_mixer, or over a
// silent back-end. Audio is optional: a device that cannot open means silence, never a failure.
// Everything here is main-thread only; SDL's mixing thread never calls back into this API. A long
// sound (the music) decodes on a thread of its own: see AudioDevice::LoadClip.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brelm::engine {

namespace audio_detail {
class Backend;
struct ClipFill;
}

// A decoded sound, shared by whoever holds it. A source keeps the clips it is playing alive,
// so dropping the last outside reference while a clip sounds is safe.
class AudioClip {
 public:
  // The name given at load; a clip loaded from a file is named after the file without its
  // extension ("bg" for "bg.mp3"), so two loads of one file share a name.
  const std::string& Name() const { return name_; }
  // Seconds of sound. The silent back-end only knows it for wav (0 otherwise).
  double Length() const {
    WaitReady();
    return length_;
  }
  // Decoded samples: interleaved signed 16-bit, Channels() per frame at Frequency() frames per
  // second. Empty (and 0, 0) when the clip came from the silent back-end.
  std::span<const int16_t> Samples() const {
    WaitReady();
    return samples_;
  }
  int Frequency() const { return frequency_; }
  // A long sound whose channels all carry the same samples keeps one (the music source plays it
  // to every channel): known once Ready.
  int Channels() const {
    WaitReady();
    return channels_;
  }
  // False while a long sound still decodes in the background; Length and Samples wait for it.
  // One whose decoding failed ends ready and empty (and plays silent).
  bool Ready() const { return ready_.load(std::memory_order_acquire); }
  void WaitReady() const;

  // Clips come from AudioDevice::LoadClip; tests of game logic may make sample-less ones here.
  AudioClip(std::string name, double length, std::vector<int16_t> samples, int frequency,
            int channels);
  ~AudioClip();

 private:
  friend struct audio_detail::ClipFill;
  struct Decoding;
  std::string name_;
  double length_ = 0;
  std::vector<int16_t> samples_;
  int frequency_ = 0;
  int channels_ = 0;
  std::atomic<bool> ready_{true};
  std::unique_ptr<Decoding> decoding_;  // set for a clip made before its samples
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// One start of a clip on a source, kept for tests and diagnostics.
struct AudioPlayRecord {
  std::string clip;  // AudioClip::Name()
  float volume = 0;  // what it started at, after source volume and mute (0..1)
  bool loop = false;
};

// The music source: one clip at a time, looping unless told otherwise.
class MusicSource {
 public:
  explicit MusicSource(audio_detail::Backend& backend) : backend_(backend) {}
  MusicSource(const MusicSource&) = delete;
  MusicSource& operator=(const MusicSource&) = delete;

  void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  const AudioClipPtr& Clip() const { return clip_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool Loop() const { return loop_; }

  // Starts the current clip from its beginning (a playing or paused clip restarts). With no
  // clip it only stops.
  void Play();
  void Play(AudioClipPtr clip) {
    SetClip(std::move(clip));
    Play();
  }
  void Stop();
  // Pause keeps the position; UnPause goes on from there. Neither does anything when stopped.
  void Pause();
  void UnPause();
  // True while the clip sounds (muted or at volume 0 counts); false when paused, stopped or a
  // non-looping clip has ended.
  bool IsPlaying() const;
  bool IsPaused() const { return paused_ && voice_ >= 0; }

  // 0..1, clamped; applies at once to what is playing.
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  // A muted source keeps playing, silently.
  void SetMute(bool mute);
  bool Mute() const { return mute_; }

  // The most recent starts, oldest first (at most kHistory).
  const std::vector<AudioPlayRecord>& Started() const { return started_; }
  void ClearStarted() { started_.clear(); }

  static constexpr size_t kHistory = 32;

 private:
  float Effective() const;

  audio_detail::Backend& backend_;
  AudioClipPtr clip_;
  AudioClipPtr playing_;  // kept alive while the back-end reads its samples
  int voice_ = -1;
  bool loop_ = true;
  bool paused_ = false;
  float volume_ = 1;
  bool mute_ = false;
  std::vector<AudioPlayRecord> started_;
};

// The effects source: fire-and-forget one-shots, several at once.
class EffectSource {
 public:
  explicit EffectSource(audio_detail::Backend& backend) : backend_(backend) {}
  EffectSource(const EffectSource&) = delete;
  EffectSource& operator=(const EffectSource&) = delete;

  // Plays the clip once at `volume` (0..1) times the source volume. A null clip is silent and
  // not recorded. When every voice is busy the shot is dropped.
  void PlayOneShot(const AudioClipPtr& clip, float volume = 1);
  void StopAll();
  // True while any one-shot still sounds. The silent back-end ends one-shots at once.
  bool IsPlaying() const;
  int ActiveCount() const;

  // 0..1, clamped; applies at once to the shots still sounding, and to later ones.
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  void SetMute(bool mute);
  bool Mute() const { return mute_; }

  const std::vector<AudioPlayRecord>& Started() const { return started_; }
  void ClearStarted() { started_.clear(); }

  static constexpr size_t kHistory = 32;

 private:
  struct Shot {
    int voice;
    float scale;
    AudioClipPtr clip;
  };
  void Prune() const;
  void Reapply();

  audio_detail::Backend& backend_;
  mutable std::vector<Shot> shots_;
  float volume_ = 1;
  bool mute_ = false;
  std::vector<AudioPlayRecord> started_;
};

struct AudioDeviceOptions {
  int frequency = 44100;  // output frames per second; clips are decoded to this rate
  // 2048 frames: about 46 ms a fill, so the mixing thread wakes 21 times a second instead of 43
  // while the music plays; a tap's sound still starts within a frame or three.
  int buffer_frames = 2048;
  int effect_voices = 16;  // one-shots that may sound together
};

enum class AudioBackendKind { Mixer, Silent };

// The sound device and its two sources. At most one device drives SDL_mixer at a time; another
// one created meanwhile is silent (and says so in the log).
class AudioDevice {
 public:
  // Opens SDL_mixer on the user's driver ($SDL_AUDIODRIVER or SDL's choice). If that fails, logs
  // one warning and goes on silent: SDL's "dummy" driver, else the silent back-end.
  explicit AudioDevice(const AudioDeviceOptions& options = {});
  // Never touches SDL: clips are only checked, not decoded; for tests of game logic.
  static std::unique_ptr<AudioDevice> CreateSilent();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  AudioBackendKind Backend() const;
  // The SDL driver in use ("pulseaudio", "dummy", "disk"...); empty for the silent back-end.
  const std::string& DriverName() const { return driver_; }
  // True when the user's driver could not be opened and the device went silent instead.
  bool FellBack() const { return fell_back_; }

  // Decodes mp3, ogg, wav (or flac) bytes. Bad or empty data logs one warning naming `name` and
  // gives null. Bytes of kBackgroundBytes or more (the music) are only checked for a known
  // container here and decode on a thread of their own: the clip comes back at once, not yet
  // Ready; the music source starts it once its samples are in (a stop or another track before
  // then wins). A failure found then logs the same warning and leaves the clip silent.
  AudioClipPtr LoadClip(std::span<const std::byte> bytes, std::string_view name) const;
  AudioClipPtr LoadClip(std::span<const uint8_t> bytes, std::string_view name) const {
    return LoadClip(std::as_bytes(bytes), name);
  }
  // Reads and decodes a file; the clip is named after the file without its extension. A missing
  // or bad file logs one warning naming the path and gives null.
  AudioClipPtr LoadClipFile(const std::filesystem::path& path) const;

  static constexpr size_t kBackgroundBytes = 64 * 1024;

  MusicSource& Music() { return *music_; }
  EffectSource& Effects() { return *effects_; }

 private:
  struct SilentTag {};
  explicit AudioDevice(SilentTag);

  std::unique_ptr<audio_detail::Backend> backend_;
  std::string driver_;
  bool fell_back_ = false;
  std::unique_ptr<MusicSource> music_;
  std::unique_ptr<EffectSource> effects_;
};

}  // namespace brelm::engine
