#include "engine/host/host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "engine/assets/assets.h"
#include "engine/core/frame_work.h"
#include "engine/loop/loop.h"
#include "engine/platform/heap.h"
#include "engine/platform/platform.h"
#include "engine/platform/settings.h"
#include "engine/storage/storage.h"
#include "engine/text/font_chain.h"
#include "engine/ui/events.h"
#include "engine/ui/input.h"
#include "engine/ui/layout.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_assets.h"

namespace brelm::engine {
namespace {

Host* g_current = nullptr;

constexpr const char* kBuildOnlySetting = "record";

void RegisterAudioKind(AudioDevice& device) {
  AssetKind k;
  k.name = "audio";
  k.resourceExtensions = {".mp3", ".ogg", ".wav"};
  k.addressExtension = "";
  k.load = [&device](AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
    auto clip = device.LoadClip(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(ctx.bytes.data()), ctx.bytes.size()),
        ctx.address);
    if (!clip) {
      ctx.reason = "not a decodable sound";
      return nullptr;
    }
    auto a = std::make_shared<AudioClipAsset>();
    a->clip = std::move(clip);
    return a;
  };
  AssetStore::Get().RegisterKind(std::move(k));
}

bool HasDisplay() {
  const char* drv = std::getenv("SDL_VIDEODRIVER");
  if (drv && *drv) return true;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

bool ParseNumber(const char* s, double& out) {
  char* end = nullptr;
  out = std::strtod(s, &end);
  return end && *end == '\0' && end != s;
}

}  // namespace

AudioClipPtr LoadClipNow(const std::string& address) {
  auto r = AssetStore::Get().LoadNow("audio", address);
  if (!r.ok()) return nullptr;
  auto a = std::dynamic_pointer_cast<const AudioClipAsset>(r.asset);
  return a ? a->clip : nullptr;
}

std::string Host::Usage(const char* program) {
  return std::string("usage: ") + program +
         " [options]\n"
         "  --headless          draw into an off-screen surface (no window)\n"
         "  --frames N          stop after N frames (virtual clock when headless)\n"
         "  --seconds S         stop after S seconds of game time (virtual clock when headless)\n"
         "  --screenshot FILE   write the last frame as PNG when the run ends\n"
         "  --data-dir DIR      keep the player's data in DIR\n"
         "  --settings FILE     read the build's settings from FILE\n"
         "  --size WxH          output size in pixels (default from the settings)\n"
         "  --version           print the version and exit\n"
         "  --help              print this text and exit\n";
}

bool Host::ParseArgs(int argc, char** argv, HostOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--frames") {
      const char* v = value("--frames");
      double d;
      if (!v) return false;
      if (!ParseNumber(v, d) || d < 0) {
        error = "--frames needs a whole number";
        return false;
      }
      o.frames = int(d);
    } else if (a == "--seconds") {
      const char* v = value("--seconds");
      double d;
      if (!v) return false;
      if (!ParseNumber(v, d) || d < 0) {
        error = "--seconds needs a number";
        return false;
      }
      o.seconds = d;
    } else if (a == "--screenshot") {
      const char* v = value("--screenshot");
      if (!v) return false;
      o.screenshot = v;
    } else if (a == "--data-dir") {
      const char* v = value("--data-dir");
      if (!v) return false;
      o.dataDir = v;
    } else if (a == "--settings") {
      const char* v = value("--settings");
      if (!v) return false;
      o.settings = v;
    } else if (a == "--size") {
      const char* v = value("--size");
      if (!v) return false;
      int w = 0, h = 0;
      if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w < kMinWidth || h < kMinHeight || w > kMaxSide ||
          h > kMaxSide) {
        error = "--size needs WxH, e.g. 540x960";
        return false;
      }
      o.width = w;
      o.height = h;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

Host* Host::Current() { return g_current; }

int Host::Main(int argc, char** argv, const std::function<void(Host&)>& boot) {
  HostOptions o;
  std::string error;
  if (!ParseArgs(argc, argv, o, error)) {
    std::cerr << "brelm-match: " << error << "\n" << Usage(argv[0]);
    return 2;
  }
  if (o.help) {
    std::cout << Usage(argv[0]);
    return 0;
  }
  if (o.version) {
    Settings::Get().LoadDefaults(o.settings);
    App::InitFromSettings();
    std::cout << "Brelm Match " << App::Version() << "\n";
    return 0;
  }
  return Run(o, boot);
}

std::pair<int, int> Host::OutputSize(const HostOptions& o, int screenW, int screenH) {
  if (o.width > 0 && o.height > 0) return {o.width, o.height};
  if (o.headless) return {kDefaultWidth, kDefaultHeight};
  int64_t w = Settings::Get().GetInt("window.width", kDefaultWidth);
  int64_t h = Settings::Get().GetInt("window.height", kDefaultHeight);
  if (w < kMinWidth || h < kMinHeight || w > kMaxSide || h > kMaxSide) {
    Log::Warning("window size " + std::to_string(w) + "x" + std::to_string(h) +
                 " in the settings is not usable; " + std::to_string(kDefaultWidth) + "x" +
                 std::to_string(kDefaultHeight) + " is used");
    return {kDefaultWidth, kDefaultHeight};
  }
  if (screenW > 0 && screenH > 0 && (w > screenW || h > screenH)) {
    // Keep the shape; a window larger than the screen would hide its own bottom.
    const double k = std::min(double(screenW) / double(w), double(screenH) / double(h));
    const int fw = std::max(kMinWidth, int(double(w) * k));
    const int fh = std::max(kMinHeight, int(double(h) * k));
    Log::Warning("window size " + std::to_string(w) + "x" + std::to_string(h) +
                 " is larger than the screen; " + std::to_string(fw) + "x" + std::to_string(fh) +
                 " is used");
    return {fw, fh};
  }
  return {int(w), int(h)};
}

int Host::Run(const HostOptions& o, const std::function<void(Host&)>& boot) {
  if (!o.headless && !HasDisplay()) {
    std::cerr << "brelm-match: no display found (DISPLAY is not set); run with --headless\n";
    return 3;
  }
  // Before the first big picture: freed pictures then go back to the system at once.
  TuneHeapForStartUp();
  Settings::Get().LoadDefaults(o.settings);
  if (!o.dataDir.empty()) App::SetDataDir(o.dataDir);
  App::InitFromSettings();
  auto user_settings = App::DataDir() / "settings.json";
  std::error_code ec;
  if (std::filesystem::exists(user_settings, ec)) {
    // The record key and IV are the build's: a player's file cannot make their records unreadable.
    const nlohmann::json* found = Settings::Get().Find(kBuildOnlySetting);
    const nlohmann::json build = found ? *found : nlohmann::json();
    Settings::Get().MergeFile(user_settings);
    const nlohmann::json* merged = Settings::Get().Find(kBuildOnlySetting);
    if ((merged ? *merged : nlohmann::json()) != build) {
      Log::Warning(std::string("settings: the data folder's settings.json cannot change \"") +
                   kBuildOnlySetting + "\"; the build's values are kept");
      Settings::Get().Set(kBuildOnlySetting, build);
    }
    App::InitFromSettings();
  }
  // The log file keeps every line; a player's console only what needs their eye.
  Log::SetStderrLevel(Settings::Get().GetBool("log.console_all", false) ? LogLevel::Info
                                                                         : LogLevel::Warning);
  Log::SetFile(App::DataDir() / "brelm-match.log");
  // The player's stored data lives in this run's data folder, whatever was open before.
  Prefs::Open(App::DataDir() / "prefs.db");
  Log::Info("Brelm Match " + App::Version() + (o.headless ? " (headless)" : ""));
  // The first label's fonts are looked up while the window opens.
  text::FontChain::FindSystemFontsSoon();

  Host host;
  host.options_ = o;
  if (o.headless) {
    SDL_Init(0);
    auto [w, h] = OutputSize(o, 0, 0);
    host.renderer_ = CreateRenderer(RendererKind::Software, w, h);
  } else {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::cerr << "brelm-match: cannot start video: " << SDL_GetError() << "; run with --headless\n";
      return 3;
    }
    SDL_Rect screen{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &screen) != 0) screen = {0, 0, 0, 0};
    auto [w, h] = OutputSize(o, screen.w, screen.h);
    host.renderer_ = CreateRenderer(RendererKind::Window, w, h);
    // A window run shares the desktop's clipboard; headless runs keep the in-memory one.
    App::InstallClipboard([](const std::string& t) { SDL_SetClipboardText(t.c_str()); },
                          [] {
                            char* t = SDL_GetClipboardText();
                            std::string out = t ? t : "";
                            SDL_free(t);
                            return out;
                          });
  }
  if (!host.renderer_) {
    if (o.headless)
      std::cerr << "brelm-match: cannot make the off-screen surface\n";
    else
      std::cerr << "brelm-match: cannot open a window; run with --headless\n";
    SDL_Quit();
    return 3;
  }
  host.ui_ = std::make_unique<UiRenderer>(*host.renderer_);
  host.audio_ = std::make_unique<AudioDevice>();
  RegisterUiTypes();
  RegisterAudioKind(*host.audio_);
  AssetStore::Get().InstallSceneLoader();

  Loop& loop = Loop::Get();
  bool bounded = o.frames >= 0 || o.seconds >= 0;
  if (o.headless && bounded)
    loop.SetClock(std::make_shared<VirtualClock>());
  else
    loop.SetClock(std::make_shared<RealClock>());
  float safe_px = float(Settings::Get().GetDouble("platform.safe_area_top", 0));
  UiScreen::Set(host.renderer_->DesignSize().y, safe_px / std::max(0.01f, host.renderer_->Scale()),
                host.renderer_->OutputWidth(), host.renderer_->OutputHeight());
  loop.AddPreFrameHook("input", [&host] { SdlInput::Poll(*host.renderer_); });
  loop.AddFrameHook("layout", [] { LayoutSystem::RunAll(); });
  // A frame that asked for a scene switch is not drawn: the next frame builds the new scene and
  // draws that, and whatever this frame opened over the old one (a tutorial's dim over the
  // loading screen) would only flash.
  loop.AddFrameHook("draw", [&host] {
    if (!World::Get().switchRequestedThisFrame()) host.ui_->Draw();
  });
  // A frame that drew a change is likely followed by more while components change things from
  // frame to frame without a wake-up of their own (an animation in an Update, a scroll
  // settling). Tweens, routines, timers, input and posted work wake the loop themselves, so a
  // single change (a countdown's new second) costs one frame, not two.
  loop.AddBusyProbe("draw", [&host] {
    return host.ui_->drewLastFrame() && (PollingComponents(false) > 0 || PollingComponents(true) > 0);
  });
  if (!o.headless) {
    // Idle waits end at the first window event, or when another thread posts work.
    static const Uint32 wake_event = SDL_RegisterEvents(1);
    loop.SetIdleWaiter(
        // Whole milliseconds, rounded up: a wait cut short wakes before its deadline.
        [](double seconds) {
          SDL_WaitEventTimeout(nullptr, std::max(1, int(std::ceil(seconds * 1000.0))));
        },
        [] {
          if (wake_event == Uint32(-1)) return;
          SDL_Event e{};
          e.type = wake_event;
          SDL_PushEvent(&e);
        });
  }

  g_current = &host;
  Guard("boot", [&] { boot(host); });
  if (o.frames >= 0) {
    loop.RunFrames(o.frames);
  } else if (o.seconds >= 0) {
    if (loop.IsVirtual()) {
      loop.Advance(o.seconds);
    } else {
      double end = loop.clock().Now() + o.seconds;
      loop.Run([&] { return loop.clock().Now() >= end; });
    }
  } else {
    loop.Run();
  }
  int rc = 0;
  if (!o.screenshot.empty()) {
    LayoutSystem::RunAll();
    host.ui_->Draw(true);
    if (host.renderer_->SavePNG(o.screenshot)) {
      Log::Info("screenshot: " + o.screenshot);
    } else {
      std::cerr << "brelm-match: cannot write " << o.screenshot << "\n";
      rc = 4;
    }
  }
  World::Get().Reset();
  loop.Reset();
  // Cached sprites hold textures of this run's renderer, and clips this run's device.
  AssetStore::Get().Reset();
  g_current = nullptr;
  App::InstallClipboard(nullptr, nullptr);
  host.ui_.reset();
  host.audio_.reset();
  host.renderer_.reset();
  SDL_Quit();
  return rc;
}

}  // namespace brelm::engine
