#pragma once
// The application runner: reads the command line and the settings, opens the log, the window
// (or a headless surface), the sound device and the asset store, drives the frame loop with
// input, layout and drawing, and takes the screenshot. The game hands it a boot function.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/asset.h"
#include "engine/audio/audio.h"
#include "engine/render/render.h"
#include "engine/ui/ui_renderer.h"

namespace brelm::engine {

// A sound in the asset store (kind "audio"), decoded for the host's sound device.
class AudioClipAsset : public Asset {
 public:
  AudioClipPtr clip;
};
// A cached clip by address, loaded now; null (logged by the store) when it cannot be had.
AudioClipPtr LoadClipNow(const std::string& address);

struct HostOptions {
  bool headless = false;
  std::string screenshot;  // PNG written when the run ends
  int frames = -1;         // stop after this many frames (virtual clock when headless)
  double seconds = -1;     // stop after this much game time (virtual clock when headless)
  std::string dataDir;
  std::string settings;
  int width = 0, height = 0;  // output pixels; 0 = the settings' window size
  bool help = false;
  bool version = false;
};

class Host {
 public:
  // Parses argv; false with `error` set on a bad command line.
  static bool ParseArgs(int argc, char** argv, HostOptions& out, std::string& error);
  static std::string Usage(const char* program);

  static constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
  static constexpr int kMinWidth = 90, kMinHeight = 160, kMaxSide = 8192;
  // Output pixels: --size when given; else a headless run takes the default and a window the
  // settings' size, the default when that is out of range, shrunk to a known screen (0 = unknown).
  static std::pair<int, int> OutputSize(const HostOptions& options, int screenW, int screenH);

  // The whole run; returns the process exit code.
  static int Main(int argc, char** argv, const std::function<void(Host&)>& boot);
  // Runs with options already parsed (tests boot the game through this).
  static int Run(const HostOptions& options, const std::function<void(Host&)>& boot);

  // The running host (null outside Run).
  static Host* Current();
  Renderer& renderer() { return *renderer_; }
  UiRenderer& ui() { return *ui_; }
  AudioDevice& audio() { return *audio_; }
  const HostOptions& options() const { return options_; }

 private:
  HostOptions options_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<AudioDevice> audio_;
};

}  // namespace brelm::engine
