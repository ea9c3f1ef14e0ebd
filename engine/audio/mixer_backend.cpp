// SDL_mixer back-end. Clips are decoded once into the device's own format and kept as plain
// samples; each channel plays them through a chunk that only points at those samples, so a clip
// never depends on the device that decoded it being open. A long sound decodes on a thread of
// its own; the music channel started on it meanwhile waits, and that thread starts it.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/audio/backend.h"
#include "engine/platform/log.h"

namespace brelm::engine::audio_detail {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kMaxEffectChannels = 64;
bool g_mixer_in_use = false;

int ToMixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class MixerBackend final : public Backend {
 public:
  MixerBackend(int frequency, int channels, int effect_voices)
      : frequency_(frequency), channels_(channels) {
    g_mixer_in_use = true;
    effect_voices = std::clamp(effect_voices, 1, kMaxEffectChannels);
    Mix_AllocateChannels(effect_voices + 1);
    // Mix_PlayChannel(-1) would never pick the music channel; we pick channels ourselves anyway
    Mix_ReserveChannels(1);
    chunks_.resize(effect_voices + 1);
    for (auto& c : chunks_) c = std::make_unique<Mix_Chunk>();
  }

  ~MixerBackend() override {
    // Decodes in the background use the open mixer; they end before it closes.
    {
      std::lock_guard lock(music_mutex_);
      waiting_ = nullptr;
    }
    std::vector<std::unique_ptr<Job>> jobs;
    {
      std::lock_guard lock(jobs_mutex_);
      jobs.swap(jobs_);
    }
    for (auto& j : jobs) j->thread.join();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_mixer_in_use = false;
  }

  AudioBackendKind Kind() const override { return AudioBackendKind::Mixer; }

  AudioClipPtr Decode(std::span<const std::byte> bytes, std::string_view name,
                      std::string& error) const override {
    if (bytes.empty()) {
      error = "no data";
      return nullptr;
    }
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
      error = "too large";
      return nullptr;
    }
    if (bytes.size() < AudioDevice::kBackgroundBytes) {
      std::vector<int16_t> samples = DecodeNow(bytes, error);
      if (samples.empty()) return nullptr;
      const double length = static_cast<double>(samples.size() / channels_) / frequency_;
      return std::make_shared<AudioClip>(std::string(name), length, std::move(samples), frequency_,
                                         channels_);
    }
    if (!KnownContainer(bytes, error)) return nullptr;
    auto clip = ClipFill::MakePending(std::string(name), frequency_, channels_, this);
    auto job = std::make_unique<Job>();
    Job* j = job.get();
    std::vector<std::byte> copy(bytes.begin(), bytes.end());
    auto* self = const_cast<MixerBackend*>(this);
    {
      std::lock_guard lock(jobs_mutex_);
      std::erase_if(self->jobs_, [](const std::unique_ptr<Job>& other) {
        if (!other->done.load()) return false;
        other->thread.join();
        return true;
      });
      self->jobs_.push_back(std::move(job));
    }
    j->thread = std::thread([self, j, clip, data = std::move(copy)]() mutable {
      std::string why;
      std::vector<int16_t> samples = self->DecodeNow(data, why);
      std::vector<std::byte>().swap(data);
      if (samples.empty())
        Log::Warning("audio: cannot decode clip \"" + clip->Name() + "\": " + why);
      const double length =
          static_cast<double>(samples.size() / self->channels_) / self->frequency_;
      ClipFill::Finish(*clip, std::move(samples), length);
      self->StartWaitingMusic(*clip);
      j->done.store(true);
    });
    return clip;
  }

  int StartMusic(const AudioClip& clip, bool loop, float volume) override {
    std::lock_guard lock(music_mutex_);
    waiting_ = nullptr;
    if (!clip.Ready() && ClipFill::Decoder(clip) == this) {
      // Silent until the samples are in; the decoding thread starts it (see StartWaitingMusic)
      Mix_HaltChannel(kMusicChannel);
      Mix_Volume(kMusicChannel, ToMixVolume(volume));
      waiting_ = &clip;
      waiting_loops_ = loop ? -1 : 0;
      waiting_paused_ = false;
      return kMusicChannel;
    }
    return Start(kMusicChannel, clip, loop ? -1 : 0, volume);
  }

  int StartEffect(const AudioClip& clip, float volume) override {
    int channel = -1;
    for (int ch = kMusicChannel + 1; ch < static_cast<int>(chunks_.size()); ++ch) {
      if (!Mix_Playing(ch)) {
        channel = ch;
        break;
      }
    }
    if (channel < 0) return -1;
    return Start(channel, clip, 0, volume);
  }

  void SetVolume(int voice, float volume) override {
    if (!Valid(voice)) return;
    std::unique_lock lock = MusicLock(voice);
    Mix_Volume(voice, ToMixVolume(volume));
  }
  void Stop(int voice) override {
    if (!Valid(voice)) return;
    std::unique_lock lock = MusicLock(voice);
    if (voice == kMusicChannel) waiting_ = nullptr;
    Mix_HaltChannel(voice);
  }
  void Pause(int voice) override {
    if (!Valid(voice)) return;
    std::unique_lock lock = MusicLock(voice);
    if (voice == kMusicChannel && waiting_) {
      waiting_paused_ = true;
      return;
    }
    Mix_Pause(voice);
  }
  void Resume(int voice) override {
    if (!Valid(voice)) return;
    std::unique_lock lock = MusicLock(voice);
    if (voice == kMusicChannel && waiting_) {
      waiting_paused_ = false;
      // Nothing of it has sounded yet: going on is starting it
      if (waiting_->Ready()) StartWaitingLocked();
      return;
    }
    Mix_Resume(voice);
  }
  bool Active(int voice) const override {
    if (!Valid(voice)) return false;
    std::unique_lock lock = MusicLock(voice);
    if (voice == kMusicChannel && waiting_) return true;
    return Mix_Playing(voice) != 0;
  }

 private:
  struct Job {
    std::thread thread;
    std::atomic<bool> done{false};
  };

  bool Valid(int voice) const { return voice >= 0 && voice < static_cast<int>(chunks_.size()); }

  // The music channel's state is shared with the decoding threads; effect channels are not.
  std::unique_lock<std::mutex> MusicLock(int voice) const {
    return voice == kMusicChannel ? std::unique_lock(music_mutex_) : std::unique_lock<std::mutex>();
  }

  // Whole decode into the device's format; empty with `error` set when it fails.
  std::vector<int16_t> DecodeNow(std::span<const std::byte> bytes, std::string& error) const {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
      error = Mix_GetError();
      return {};
    }
    const size_t frame_bytes = sizeof(int16_t) * channels_;
    const size_t frames = chunk->alen / frame_bytes;
    std::vector<int16_t> samples(frames * channels_);
    if (frames) std::memcpy(samples.data(), chunk->abuf, frames * frame_bytes);
    Mix_FreeChunk(chunk);
    if (frames == 0) error = "no sound in it";
    return samples;
  }

  // On the decoding thread, once `clip` is Ready: the music waiting for it starts, unless it
  // was stopped, replaced or paused meanwhile.
  void StartWaitingMusic(const AudioClip& clip) {
    std::lock_guard lock(music_mutex_);
    if (waiting_ == &clip && !waiting_paused_) StartWaitingLocked();
  }
  void StartWaitingLocked() {
    const AudioClip& clip = *waiting_;
    waiting_ = nullptr;
    Start(kMusicChannel, clip, waiting_loops_, Mix_Volume(kMusicChannel, -1) / float(MIX_MAX_VOLUME));
  }

  int Start(int channel, const AudioClip& clip, int loops, float volume) {
    if (clip.Frequency() != frequency_ || clip.Channels() != channels_ || clip.Samples().empty()) {
      if (!warned_format_.exchange(true)) {
        Log::Warning("audio: clip \"" + clip.Name() +
                     "\" was not decoded for this device; it plays silent");
      }
      return -1;
    }
    // The channel must be idle before its chunk is rewritten: the mixing thread may read it.
    Mix_HaltChannel(channel);
    Mix_Chunk& c = *chunks_[channel];
    c.allocated = 0;
    c.abuf = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip.Samples().data()));
    c.alen = static_cast<Uint32>(clip.Samples().size_bytes());
    c.volume = MIX_MAX_VOLUME;
    // Volume first, so the first mixed buffer is already at the right level.
    Mix_Volume(channel, ToMixVolume(volume));
    if (Mix_PlayChannel(channel, &c, loops) < 0) {
      Log::Warning(std::string("audio: cannot play \"") + clip.Name() + "\": " + Mix_GetError());
      return -1;
    }
    return channel;
  }

  int frequency_;
  int channels_;
  std::vector<std::unique_ptr<Mix_Chunk>> chunks_;  // one per channel; addresses stay put
  std::atomic<bool> warned_format_{false};
  mutable std::mutex music_mutex_;
  const AudioClip* waiting_ = nullptr;  // the music's clip while it decodes (its source keeps it)
  int waiting_loops_ = 0;
  bool waiting_paused_ = false;
  mutable std::mutex jobs_mutex_;
  std::vector<std::unique_ptr<Job>> jobs_;
};

}  // namespace

bool MixerInUse() {
  return g_mixer_in_use;
}

MixerOpen OpenMixerBackend(const AudioDeviceOptions& options, const char* forced_driver) {
  MixerOpen out;
  if (forced_driver)
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, forced_driver, SDL_HINT_OVERRIDE);
  const int init = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (forced_driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (init != 0) {
    out.error = SDL_GetError();
    return out;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  out.driver = driver ? driver : "";

  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_FLAC);
  constexpr int kOutputChannels = 2;
  // No format changes allowed: SDL converts, and every clip is decoded to exactly this.
  if (Mix_OpenAudioDevice(options.frequency, AUDIO_S16SYS, kOutputChannels, options.buffer_frames,
                          nullptr, 0) != 0) {
    out.error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return out;
  }
  out.backend =
      std::make_unique<MixerBackend>(options.frequency, kOutputChannels, options.effect_voices);
  return out;
}

}  // namespace brelm::engine::audio_detail
