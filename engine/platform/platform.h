#pragma once
// Application services the game asks of the device: platform mode, version, frame-rate cap,
// opening a URL, the clipboard, network reachability, the data folder and the system locale.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"

namespace brelm::engine {

// `Editor` takes the desktop-editor branches (local answers, analytics dropped); `Device` goes
// through the phone bridge to the stand-in SDKs.
enum class PlatformMode { Editor, Device };

enum class Reachability { NotReachable = 0, ViaCarrierData = 1, ViaLocalArea = 2 };

class App {
 public:
  // Reads platform_mode, version and data folder from the settings; call once at start.
  static void InitFromSettings();

  static PlatformMode Mode();
  static void SetMode(PlatformMode mode);
  static bool IsEditor() { return Mode() == PlatformMode::Editor; }

  // The setting "platform.os" names the phone system the game acts as ("android" takes the
  // Android branches; the desktop default "linux" takes the others).
  static bool IsAndroid();

  static std::string Version();
  static void SetVersion(std::string version);

  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);

  // Records the address; launches the desktop's opener (no shell) only when the setting
  // "platform.open_urls" is true. Tests read LastOpenedUrl.
  static void OpenURL(const std::string& url);
  static std::string LastOpenedUrl();

  // The clipboard: in-memory until a window back-end installs the system one.
  static void SetClipboard(const std::string& text);
  static std::string Clipboard();
  static void InstallClipboard(std::function<void(const std::string&)> set,
                               std::function<std::string()> get);

  // The desktop's pause notice, the phone's going to and coming back from the background: true
  // when the window is minimised or hidden, focus stays away, or the session ends; false when
  // it is back. Repeats of the same state are dropped. One handler (the game's); headless runs
  // and tests call NotifyPause themselves.
  static void SetPauseHandler(std::function<void(bool paused)> handler);
  static void NotifyPause(bool paused);
  static bool Paused();
  // Focus notices, passed on as they come.
  static void SetFocusHandler(std::function<void(bool focused)> handler);
  static void NotifyFocus(bool focused);

  // From the setting "platform.reachability" (0, 1, 2; default 2 = local area).
  static Reachability GetReachability();

  // The user's data folder: --data-dir, else the setting "data_dir", else
  // $XDG_DATA_HOME/brelm-match, else ~/.local/share/brelm-match. Created on first use.
  static std::filesystem::path DataDir();
  static void SetDataDir(const std::filesystem::path& dir);

  // The system's language tag from LC_ALL / LC_MESSAGES / LANG ("zh_CN.UTF-8" -> "zh-CN").
  static std::string SystemLocale();
};

}  // namespace brelm::engine
