// The silent back-end: nothing is decoded or mixed, but clips are still checked for a known
// container so that a broken file fails here as it would on a real device.
#include <cstring>

#include "engine/audio/backend.h"

namespace brelm::engine::audio_detail {
namespace {

uint32_t ReadLe32(const std::byte* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
bool HasTag(std::span<const std::byte> b, size_t at, const char* tag) {
  return b.size() >= at + 4 && std::memcmp(b.data() + at, tag, 4) == 0;
}

// Seconds of a PCM wav, or a negative value when its chunks do not add up.
double WavLength(std::span<const std::byte> b) {
  uint32_t byte_rate = 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const uint32_t size = ReadLe32(b.data() + at + 4);
    if (HasTag(b, at, "fmt ") && size >= 16 && at + 8 + 16 <= b.size()) {
      byte_rate = ReadLe32(b.data() + at + 8 + 8);
    } else if (HasTag(b, at, "data")) {
      if (byte_rate == 0) return -1;
      const size_t available = b.size() - (at + 8);
      return static_cast<double>(std::min<size_t>(size, available)) / byte_rate;
    }
    at += 8 + size + (size & 1);
  }
  return -1;
}

bool LooksLikeMpegFrame(std::span<const std::byte> b, size_t at) {
  if (b.size() < at + 4) return false;
  const auto b0 = static_cast<uint8_t>(b[at]), b1 = static_cast<uint8_t>(b[at + 1]),
             b2 = static_cast<uint8_t>(b[at + 2]);
  const bool sync = b0 == 0xFF && (b1 & 0xE0) == 0xE0;
  const bool layer_ok = (b1 & 0x06) != 0;    // layer "reserved" is 00
  const bool rate_ok = (b2 & 0xF0) != 0xF0;  // bitrate index 15 is invalid
  const bool freq_ok = (b2 & 0x0C) != 0x0C;  // sample-rate index 3 is reserved
  return sync && layer_ok && rate_ok && freq_ok;
}

}  // namespace

bool KnownContainer(std::span<const std::byte> b, std::string& error) {
  if (b.empty()) {
    error = "no data";
    return false;
  }
  if (HasTag(b, 0, "RIFF") && HasTag(b, 8, "WAVE")) {
    if (WavLength(b) <= 0) {
      error = "broken wav";
      return false;
    }
  } else if (HasTag(b, 0, "OggS") || HasTag(b, 0, "fLaC")) {
  } else if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
    // ID3v2: a syncsafe size, then the first frame must follow
    const size_t tag =
        10 + ((static_cast<size_t>(b[6]) & 0x7F) << 21 |
              (static_cast<size_t>(b[7]) & 0x7F) << 14 | (static_cast<size_t>(b[8]) & 0x7F) << 7 |
              (static_cast<size_t>(b[9]) & 0x7F));
    if (!LooksLikeMpegFrame(b, tag)) {
      error = "no mp3 frame after the ID3 tag";
      return false;
    }
  } else if (!LooksLikeMpegFrame(b, 0)) {
    error = "unrecognised audio format";
    return false;
  }
  return true;
}

namespace {

class SilentBackend final : public Backend {
 public:
  AudioBackendKind Kind() const override { return AudioBackendKind::Silent; }

  AudioClipPtr Decode(std::span<const std::byte> b, std::string_view name,
                      std::string& error) const override {
    if (!KnownContainer(b, error)) return nullptr;
    const double length = HasTag(b, 0, "RIFF") ? WavLength(b) : 0;
    return std::make_shared<AudioClip>(std::string(name), length, std::vector<int16_t>{}, 0, 0);
  }

  int StartMusic(const AudioClip&, bool, float) override {
    music_active_ = true;
    return kMusicVoice;
  }
  // A one-shot has no clock to run on here: it is over as soon as it starts.
  int StartEffect(const AudioClip&, float) override { return kEffectVoice; }
  void SetVolume(int, float) override {}
  void Stop(int voice) override {
    if (voice == kMusicVoice) music_active_ = false;
  }
  void Pause(int) override {}
  void Resume(int) override {}
  bool Active(int voice) const override { return voice == kMusicVoice && music_active_; }

 private:
  static constexpr int kMusicVoice = 0;
  static constexpr int kEffectVoice = 1;
  bool music_active_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeSilentBackend() {
  return std::make_unique<SilentBackend>();
}

}  // namespace brelm::engine::audio_detail
