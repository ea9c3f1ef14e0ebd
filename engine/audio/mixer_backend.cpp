// SDL_mixer back-end. Clips are decoded once into the device's own format and kept as plain
// samples; each effect channel plays them through a chunk that only points at those samples, so
// a clip never depends on the device that decoded it being open. The music is mixed by our own
// hook, ahead of the effect channels as SDL_mixer mixes its channels, with SDL_mixer's own
// arithmetic: it can play a long sound kept as one channel to both. A long sound decodes on a
// thread of its own; the music started on it meanwhile waits, and that thread lets it sound.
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
    spread_.resize(effect_voices + 1);
    Mix_HookMusic(&MixerBackend::MixMusic, this);
  }

  ~MixerBackend() override {
    // Decodes in the background use the open mixer; they end before it closes.
    {
      std::lock_guard lock(music_mutex_);
      music_ = {};
    }
    std::vector<std::unique_ptr<Job>> jobs;
    {
      std::lock_guard lock(jobs_mutex_);
      jobs.swap(jobs_);
    }
    for (auto& j : jobs) j->thread.join();
    Mix_HookMusic(nullptr, nullptr);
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
      const int channels = KeepOneChannel(samples, self->channels_) ? 1 : self->channels_;
      ClipFill::Finish(*clip, std::move(samples), length, channels);
      self->MusicDecoded(*clip);
      j->done.store(true);
    });
    return clip;
  }

  int StartMusic(const AudioClip& clip, bool loop, float volume) override {
    const bool waits = !clip.Ready() && ClipFill::Decoder(clip) == this;
    if (!waits && !Playable(clip)) {
      std::lock_guard lock(music_mutex_);
      music_ = {};
      return -1;
    }
    std::lock_guard lock(music_mutex_);
    music_ = {};
    music_.clip = &clip;
    music_.waiting = waits;
    music_.looping = loop;
    music_.volume = ToMixVolume(volume);
    return kMusicChannel;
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
    if (voice == kMusicChannel) {
      std::lock_guard lock(music_mutex_);
      music_.volume = ToMixVolume(volume);
    } else if (Valid(voice)) {
      Mix_Volume(voice, ToMixVolume(volume));
    }
  }
  void Stop(int voice) override {
    if (voice == kMusicChannel) {
      std::lock_guard lock(music_mutex_);
      music_ = {};
    } else if (Valid(voice)) {
      Mix_HaltChannel(voice);
    }
  }
  void Pause(int voice) override {
    if (voice == kMusicChannel) {
      std::lock_guard lock(music_mutex_);
      music_.paused = music_.clip != nullptr;
    } else if (Valid(voice)) {
      Mix_Pause(voice);
    }
  }
  void Resume(int voice) override {
    if (voice == kMusicChannel) {
      std::lock_guard lock(music_mutex_);
      music_.paused = false;
    } else if (Valid(voice)) {
      Mix_Resume(voice);
    }
  }
  bool Active(int voice) const override {
    if (voice == kMusicChannel) {
      std::lock_guard lock(music_mutex_);
      return music_.clip != nullptr;
    }
    return Valid(voice) && Mix_Playing(voice) != 0;
  }

 private:
  struct Job {
    std::thread thread;
    std::atomic<bool> done{false};
  };

  bool Valid(int voice) const { return voice >= 0 && voice < static_cast<int>(chunks_.size()); }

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

  // True when every frame's channels hold the same sample (a mono file decoded to stereo); the
  // samples are then cut to one channel in place.
  static bool KeepOneChannel(std::vector<int16_t>& samples, int channels) {
    if (channels < 2 || samples.empty()) return false;
    const size_t frames = samples.size() / channels;
    for (size_t f = 0; f < frames; ++f)
      for (int c = 1; c < channels; ++c)
        if (samples[f * channels + c] != samples[f * channels]) return false;
    for (size_t f = 0; f < frames; ++f) samples[f] = samples[f * channels];
    samples.resize(frames);
    samples.shrink_to_fit();
    return true;
  }

  bool Playable(const AudioClip& clip) {
    const int ch = clip.Channels();
    if (clip.Frequency() == frequency_ && (ch == channels_ || ch == 1) && !clip.Samples().empty())
      return true;
    if (!warned_format_.exchange(true))
      Log::Warning("audio: clip \"" + clip.Name() + "\" was not decoded for this device; it plays silent");
    return false;
  }

  // On the decoding thread, once `clip` is Ready: the music waiting for it may sound now. One
  // that did not decode ends.
  void MusicDecoded(const AudioClip& clip) {
    std::lock_guard lock(music_mutex_);
    if (music_.clip != &clip || !music_.waiting) return;
    music_.waiting = false;
    if (clip.Samples().empty()) music_ = {};
  }

  // SDL_mixer's music hook, on its mixing thread, into a buffer of silence before the effect
  // channels are mixed in: what a chunk on the first channel gave (SDL_MixAudioFormat's volume
  // rounding, a loop going on within the buffer, a volume of 0 mixing nothing).
  static void MixMusic(void* self, Uint8* stream, int len) {
    static_cast<MixerBackend*>(self)->MixMusicInto(reinterpret_cast<int16_t*>(stream),
                                                   static_cast<size_t>(len) / sizeof(int16_t));
  }
  void MixMusicInto(int16_t* out, size_t n) {
    std::lock_guard lock(music_mutex_);
    Music& m = music_;
    if (!m.clip || m.waiting || m.paused) return;
    const std::span<const int16_t> s = m.clip->Samples();
    const size_t step = static_cast<size_t>(m.clip->Channels());
    const size_t out_ch = static_cast<size_t>(channels_);
    const int volume = m.volume;
    size_t frames = n / out_ch;
    while (frames > 0) {
      if (m.at >= s.size()) {
        if (!m.looping) break;
        m.at = 0;
      }
      // A run up to the clip's end. The buffer holds silence still (nothing is mixed before the
      // music), so a sample's share is written, not added: the same as adding it to 0.
      const size_t run = std::min(frames, (s.size() - m.at) / step);
      const int16_t* src = s.data() + m.at;
      if (volume == MIX_MAX_VOLUME && step == out_ch) {
        std::memcpy(out, src, run * out_ch * sizeof(int16_t));
      } else if (volume > 0 && step == 1 && out_ch == 2) {
        // The usual tune: one channel kept, spread to both. Its own loop, so the compiler can
        // vectorise it: this runs on every wake-up of the mixing thread.
        Spread(out, src, run, volume);
      } else if (volume > 0) {
        for (size_t f = 0; f < run; ++f)
          for (size_t c = 0; c < out_ch; ++c)
            out[f * out_ch + c] =
                static_cast<int16_t>(src[f * step + (step == 1 ? 0 : c)] * volume / MIX_MAX_VOLUME);
      }
      out += run * out_ch;
      frames -= run;
      m.at += run * step;
    }
    if (!m.looping && m.at >= s.size()) music_ = {};
  }

  // One channel to two, scaled as the general loop scales (a full volume leaves it as it is).
  static void Spread(int16_t* __restrict out, const int16_t* __restrict src, size_t frames,
                     int volume) {
    if (volume == MIX_MAX_VOLUME) {
      for (size_t f = 0; f < frames; ++f) out[2 * f] = out[2 * f + 1] = src[f];
      return;
    }
    for (size_t f = 0; f < frames; ++f) {
      const auto v = static_cast<int16_t>(src[f] * volume / MIX_MAX_VOLUME);
      out[2 * f] = out[2 * f + 1] = v;
    }
  }

  int Start(int channel, const AudioClip& clip, int loops, float volume) {
    if (!Playable(clip)) return -1;
    // The channel must be idle before its chunk is rewritten: the mixing thread may read it.
    Mix_HaltChannel(channel);
    Mix_Chunk& c = *chunks_[channel];
    c.allocated = 0;
    std::span<const int16_t> samples = clip.Samples();
    std::vector<int16_t>& spread = spread_[channel];
    spread.clear();
    if (clip.Channels() != channels_) {
      // A sound kept as one channel, played as an effect: every channel gets it, for this shot
      spread.resize(samples.size() * channels_);
      for (size_t f = 0; f < samples.size(); ++f)
        for (int ch = 0; ch < channels_; ++ch) spread[f * channels_ + ch] = samples[f];
      samples = spread;
    }
    spread.shrink_to_fit();
    c.abuf = reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples.data()));
    c.alen = static_cast<Uint32>(samples.size_bytes());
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
  std::vector<std::vector<int16_t>> spread_;        // per channel: a one-channel sound widened
  std::atomic<bool> warned_format_{false};
  // The music, shared with SDL's mixing thread and the decoding threads.
  struct Music {
    const AudioClip* clip = nullptr;  // null: stopped or ended (its source keeps it alive)
    bool waiting = false;             // its samples are not in yet
    bool paused = false;
    bool looping = false;
    size_t at = 0;  // the next sample to play
    int volume = MIX_MAX_VOLUME;
  };
  mutable std::mutex music_mutex_;
  Music music_;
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
