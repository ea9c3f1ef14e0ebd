/*
 * Turns requests to play music and effects into numbered back-end voices, and lets a clip be
 * handed out before its samples exist. The device picks one back-end, and both sources hold a
 * reference to it, so it is built before them and destroyed after them. The back-end works from a
 * plain clip reference, so each source keeps a shared pointer beside its voice id and drops it
 * only once that voice has stopped or ended. A background decode meets the rest through the clip's
 * ready flag, which readers wait on.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <iterator>

#include "engine/audio/backend.h"
#include "engine/platform/log.h"

namespace brelm::engine {
namespace {

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Drops the oldest record once the list is full: with a cap of 32, the 33rd start pushes out the
// first.
void Remember(std::vector<AudioPlayRecord>& history, size_t cap, AudioPlayRecord record) {
  if (history.size() >= cap) history.erase(history.begin());
  history.push_back(std::move(record));
}

}  // namespace

// Made only for a clip whose samples come later; other clips leave the pointer null. The decoder
// pointer is an identity to compare.
struct AudioClip::Decoding {
  std::mutex mutex;
  std::condition_variable done;
  const void* decoder = nullptr;
};

AudioClip::AudioClip(std::string name, double length, std::vector<int16_t> samples, int frequency,
                     int channels)
    : name_(std::move(name)),
      length_(length),
      samples_(std::move(samples)),
      frequency_(frequency),
      channels_(channels) {}

AudioClip::~AudioClip() = default;

void AudioClip::WaitReady() const {
  // This test must come before the lock: a clip built with its samples is ready from the start and
  // has no mutex to take.
  if (Ready()) return;
  std::unique_lock lock(decoding_->mutex);
  decoding_->done.wait(lock, [this] { return Ready(); });
}

namespace audio_detail {

std::shared_ptr<AudioClip> ClipFill::MakePending(std::string name, int frequency, int channels,
                                                 const void* decoder) {
  auto clip = std::make_shared<AudioClip>(std::move(name), 0, std::vector<int16_t>{}, frequency,
                                          channels);
  clip->decoding_ = std::make_unique<AudioClip::Decoding>();
  clip->decoding_->decoder = decoder;
  // The flag starts out true, so it is cleared here, before the clip is shared with another
  // thread.
  clip->ready_.store(false, std::memory_order_release);
  return clip;
}

const void* ClipFill::Decoder(const AudioClip& clip) {
  return clip.Ready() ? nullptr : clip.decoding_->decoder;
}

void ClipFill::Finish(AudioClip& clip, std::vector<int16_t> samples, double length,
                      int channels) {
  {
    std::lock_guard lock(clip.decoding_->mutex);
    clip.samples_ = std::move(samples);
    clip.length_ = length;
    clip.channels_ = channels;
    // Stored last, so a reader that sees true also sees the samples, length and channels. Setting
    // it under the mutex keeps a waiter from missing the wake-up between its check and its sleep.
    clip.ready_.store(true, std::memory_order_release);
  }
  clip.decoding_->done.notify_all();
}

}  // namespace audio_detail

// ---- MusicSource ----

float MusicSource::Effective() const {
  return mute_ ? 0.0f : volume_;
}

void MusicSource::Play() {
  Stop();
  if (!clip_) return;
  voice_ = backend_.StartMusic(*clip_, loop_, Effective());
  if (voice_ >= 0) playing_ = clip_;
  // A start the back-end refused is recorded too, though voice_ is then -1 and playing_ stays
  // null.
  Remember(started_, kHistory, {clip_->Name(), Effective(), loop_});
}

void MusicSource::Stop() {
  // The voice stops before playing_ is released below, since the back-end may still be reading
  // that clip's samples.
  if (voice_ >= 0) backend_.Stop(voice_);
  voice_ = -1;
  paused_ = false;
  playing_.reset();
}

void MusicSource::Pause() {
  // The Active test keeps a clip that has run out from being marked as paused.
  if (voice_ < 0 || paused_ || !backend_.Active(voice_)) return;
  backend_.Pause(voice_);
  paused_ = true;
}

void MusicSource::UnPause() {
  if (voice_ < 0 || !paused_) return;
  backend_.Resume(voice_);
  paused_ = false;
}

bool MusicSource::IsPlaying() const {
  return voice_ >= 0 && !paused_ && backend_.Active(voice_);
}

void MusicSource::SetVolume(float volume) {
  volume_ = Clamp01(volume);
  if (voice_ >= 0) backend_.SetVolume(voice_, Effective());
}

void MusicSource::SetMute(bool mute) {
  mute_ = mute;
  if (voice_ >= 0) backend_.SetVolume(voice_, Effective());
}

// ---- EffectSource ----

void EffectSource::Prune() const {
  // Forgetting an ended shot also releases its clip. Const queries call this too, which is why
  // shots_ is mutable.
  std::erase_if(shots_, [this](const Shot& s) { return !backend_.Active(s.voice); });
}

void EffectSource::PlayOneShot(const AudioClipPtr& clip, float volume) {
  if (!clip) return;
  Prune();
  const float scale = Clamp01(volume);
  // A shot at 0.5 on a source at 0.5 starts at 0.25. The shot keeps its own 0.5, so raising the
  // source to 1 later brings it to 0.5.
  const float effective = mute_ ? 0.0f : scale * volume_;
  const int voice = backend_.StartEffect(*clip, effective);
  Remember(started_, kHistory, {clip->Name(), effective, false});
  if (voice < 0) return;
  // A voice the back-end hands out again has ended; forget the shot it played
  std::erase_if(shots_, [voice](const Shot& s) { return s.voice == voice; });
  shots_.push_back({voice, scale, clip});
}

void EffectSource::StopAll() {
  for (const Shot& s : shots_) backend_.Stop(s.voice);
  shots_.clear();
}

bool EffectSource::IsPlaying() const {
  return ActiveCount() > 0;
}

int EffectSource::ActiveCount() const {
  Prune();
  return static_cast<int>(shots_.size());
}

void EffectSource::Reapply() {
  Prune();
  for (const Shot& s : shots_) backend_.SetVolume(s.voice, mute_ ? 0.0f : s.scale * volume_);
}

void EffectSource::SetVolume(float volume) {
  volume_ = Clamp01(volume);
  Reapply();
}

void EffectSource::SetMute(bool mute) {
  mute_ = mute;
  Reapply();
}

// ---- AudioDevice ----

AudioDevice::AudioDevice(const AudioDeviceOptions& options) {
  if (audio_detail::MixerInUse()) {
    Log::Warning("audio: another device already drives the sound output; this one is silent");
    backend_ = audio_detail::MakeSilentBackend();
  } else {
    audio_detail::MixerOpen opened = audio_detail::OpenMixerBackend(options, nullptr);
    if (!opened.backend) {
      Log::Warning("audio: cannot open the sound device (" + opened.error +
                   "); the game runs without sound");
      fell_back_ = true;
      // The first error is already logged, so replacing the result loses nothing; a second failure
      // ends in the silent back-end below.
      opened = audio_detail::OpenMixerBackend(options, "dummy");
    }
    if (opened.backend) {
      backend_ = std::move(opened.backend);
      driver_ = opened.driver;
    } else {
      backend_ = audio_detail::MakeSilentBackend();
    }
  }
  music_ = std::make_unique<MusicSource>(*backend_);
  effects_ = std::make_unique<EffectSource>(*backend_);
}

AudioDevice::AudioDevice(SilentTag) : backend_(audio_detail::MakeSilentBackend()) {
  music_ = std::make_unique<MusicSource>(*backend_);
  effects_ = std::make_unique<EffectSource>(*backend_);
}

std::unique_ptr<AudioDevice> AudioDevice::CreateSilent() {
  return std::unique_ptr<AudioDevice>(new AudioDevice(SilentTag{}));
}

AudioDevice::~AudioDevice() {
  // Voices stop before the clips they read from are let go
  effects_->StopAll();
  music_->Stop();
  effects_.reset();
  music_.reset();
  backend_.reset();
}

AudioBackendKind AudioDevice::Backend() const {
  return backend_->Kind();
}

AudioClipPtr AudioDevice::LoadClip(std::span<const std::byte> bytes, std::string_view name) const {
  std::string error;
  AudioClipPtr clip = backend_->Decode(bytes, name, error);
  if (!clip) Log::Warning("audio: cannot decode clip \"" + std::string(name) + "\": " + error);
  return clip;
}

AudioClipPtr AudioDevice::LoadClipFile(const std::filesystem::path& path) const {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("audio: cannot read clip file \"" + path.string() + "\"");
    return nullptr;
  }
  std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  // The file buffer lives only until return; the mixer back-end copies the bytes it decodes in the
  // background.
  AudioClipPtr clip = backend_->Decode(std::as_bytes(std::span(data)), path.stem().string(), error);
  if (!clip) Log::Warning("audio: cannot decode clip file \"" + path.string() + "\": " + error);
  return clip;
}

}  // namespace brelm::engine
