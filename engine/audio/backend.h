#pragma once
// What a source needs of a back-end: voices that play a clip's samples. Voice ids are the
// back-end's own; -1 means "could not start".
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"

namespace brelm::engine::audio_detail {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual AudioBackendKind Kind() const = 0;

  // Null with `error` set when the bytes are not a sound this back-end can take.
  virtual AudioClipPtr Decode(std::span<const std::byte> bytes, std::string_view name,
                              std::string& error) const = 0;

  // The music voice is always the same one; starting it again replaces what it played.
  virtual int StartMusic(const AudioClip& clip, bool loop, float volume) = 0;
  virtual int StartEffect(const AudioClip& clip, float volume) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  // Started and not yet ended or stopped (a paused voice is active).
  virtual bool Active(int voice) const = 0;
};

std::unique_ptr<Backend> MakeSilentBackend();

// Whether the bytes start like a wav, ogg, flac or mp3 (false with `error` set); the silent
// back-end's whole check, and the mixer's before a decode in the background.
bool KnownContainer(std::span<const std::byte> bytes, std::string& error);

// What a decoder thread needs of a clip made before its samples.
struct ClipFill {
  // A clip not yet Ready, of the device's format; `decoder` names who fills it.
  static std::shared_ptr<AudioClip> MakePending(std::string name, int frequency, int channels,
                                                const void* decoder);
  // Who fills a clip still decoding (null once it is Ready).
  static const void* Decoder(const AudioClip& clip);
  // Hands the samples over and wakes whoever waits; empty samples: the decode failed.
  static void Finish(AudioClip& clip, std::vector<int16_t> samples, double length, int channels);
};

struct MixerOpen {
  std::unique_ptr<Backend> backend;  // null when opening failed
  std::string driver;
  std::string error;
};
// Opens SDL's audio and SDL_mixer; `forced_driver` overrides the user's choice when not null.
MixerOpen OpenMixerBackend(const AudioDeviceOptions& options, const char* forced_driver);
// True while a mixer back-end exists (SDL_mixer is process-wide).
bool MixerInUse();

}  // namespace brelm::engine::audio_detail
