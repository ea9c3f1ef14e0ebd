/*
 * Answers the game's questions to the device from one process-wide record, the settings and the
 * environment. InitFromSettings copies mode, version and data folder into the record, so the
 * settings must be loaded before it; reachability and the phone system are read from the settings
 * at each call instead. The record's mutex covers only the last URL and the in-memory clipboard.
 * Window back-ends plug in through the clipboard functions and the pause and focus notices.
 */
#include "engine/platform/platform.h"

#include <cstdlib>
#include <mutex>
#include <thread>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace brelm::engine {
namespace {

struct AppState {
  std::mutex mutex;
  PlatformMode mode = PlatformMode::Editor;
  std::string version = "0.1.0";
  int fps = 60;
  std::string last_url;
  std::string clipboard;
  std::function<void(const std::string&)> clip_set;
  std::function<std::string()> clip_get;
  std::filesystem::path data_dir;
  std::function<void(bool)> pause_handler;
  std::function<void(bool)> focus_handler;
  bool paused = false;
};

AppState& S() {
  static AppState s;
  return s;
}

}  // namespace

void App::InitFromSettings() {
  auto& st = Settings::Get();
  std::string mode = st.GetString("platform_mode", "editor");
  // Any value other than "device" means Editor.
  SetMode(mode == "device" ? PlatformMode::Device : PlatformMode::Editor);
  if (st.Has("version")) SetVersion(st.GetString("version"));
  std::string dir = st.GetString("data_dir");
  // A folder set before this call wins over the setting.
  if (!dir.empty() && S().data_dir.empty()) SetDataDir(dir);
}

PlatformMode App::Mode() { return S().mode; }
void App::SetMode(PlatformMode mode) { S().mode = mode; }
bool App::IsAndroid() { return Settings::Get().GetString("platform.os", "linux") == "android"; }
std::string App::Version() { return S().version; }
void App::SetVersion(std::string version) { S().version = std::move(version); }
int App::TargetFrameRate() { return S().fps; }
void App::SetTargetFrameRate(int fps) { S().fps = fps; }

void App::OpenURL(const std::string& url) {
  {
    // Released before logging, so a log sink may call LastOpenedUrl without locking this mutex
    // twice.
    std::lock_guard lock(S().mutex);
    S().last_url = url;
  }
  Log::Info("OpenURL: " + url);
  if (!Settings::Get().GetBool("platform.open_urls", false)) return;
  // argv form: the address is one argument and never reaches a shell.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid;
  // posix_spawnp returns 0 or an error number. Success only means the opener started; its exit
  // status is dropped.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) == 0) {
    // Reap it in the background so it leaves no zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  } else {
    Log::Warning("OpenURL: xdg-open could not be started");
  }
}

std::string App::LastOpenedUrl() {
  std::lock_guard lock(S().mutex);
  return S().last_url;
}

void App::SetClipboard(const std::string& text) {
  // Installed functions replace the in-memory text entirely and run without the lock; installing
  // empty ones brings the in-memory text back.
  if (S().clip_set) return S().clip_set(text);
  std::lock_guard lock(S().mutex);
  S().clipboard = text;
}

std::string App::Clipboard() {
  if (S().clip_get) return S().clip_get();
  std::lock_guard lock(S().mutex);
  return S().clipboard;
}

void App::InstallClipboard(std::function<void(const std::string&)> set,
                           std::function<std::string()> get) {
  S().clip_set = std::move(set);
  S().clip_get = std::move(get);
}

void App::SetPauseHandler(std::function<void(bool)> handler) {
  S().pause_handler = std::move(handler);
  // A new handler starts from "running", so a pause left over from the previous one cannot swallow
  // its first notice.
  S().paused = false;
}

void App::NotifyPause(bool paused) {
  if (S().paused == paused) return;
  // Stored before the handler runs, so Paused() called inside it gives the new state and a nested
  // repeat is dropped.
  S().paused = paused;
  Log::Info(paused ? "application paused" : "application resumed");
  // Calls a copy, so the handler may replace itself through SetPauseHandler while it runs.
  if (auto h = S().pause_handler) h(paused);
}

bool App::Paused() { return S().paused; }

void App::SetFocusHandler(std::function<void(bool)> handler) { S().focus_handler = std::move(handler); }

void App::NotifyFocus(bool focused) {
  if (auto h = S().focus_handler) h(focused);
}

Reachability App::GetReachability() {
  int64_t v = Settings::Get().GetInt("platform.reachability", 2);
  // Out-of-range numbers become local area before the cast, so 5 gives ViaLocalArea and not a
  // value outside the enum.
  if (v < 0 || v > 2) v = 2;
  return static_cast<Reachability>(v);
}

std::filesystem::path App::DataDir() {
  auto& s = S();
  if (s.data_dir.empty()) {
    // A variable set to an empty string counts as unset. The choice is kept, so later changes to
    // the environment have no effect.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
      s.data_dir = std::filesystem::path(xdg) / "brelm-match";
    else if (const char* home = std::getenv("HOME"); home && *home)
      s.data_dir = std::filesystem::path(home) / ".local/share/brelm-match";
    else
      s.data_dir = std::filesystem::temp_directory_path() / "brelm-match";
  }
  std::error_code ec;
  // Repeated at each call, which brings back a folder deleted meanwhile. An error is ignored and
  // the path returned anyway, so callers must handle failing writes.
  std::filesystem::create_directories(s.data_dir, ec);
  return s.data_dir;
}

void App::SetDataDir(const std::filesystem::path& dir) { S().data_dir = dir; }

std::string App::SystemLocale() {
  const char* value = nullptr;
  // The first non-empty variable decides, in the usual POSIX order of precedence.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) {
      value = v;
      break;
    }
  }
  if (!value) return "en-US";
  std::string tag(value);
  // Cut before the comparison below, so that "C.UTF-8" becomes "C" and gives "en-US";
  // "sr_RS@latin" becomes "sr_RS" and then "sr-RS".
  if (auto dot = tag.find_first_of(".@"); dot != std::string::npos) tag.resize(dot);
  if (tag == "C" || tag == "POSIX" || tag.empty()) return "en-US";
  for (auto& c : tag)
    if (c == '_') c = '-';
  return tag;
}

}  // namespace brelm::engine
