#include "tools/shots/child_shot.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/host/host.h"
#include "engine/platform/settings.h"
#include "engine/render/render.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_renderer.h"

namespace brelm {

using namespace engine;

namespace {
bool g_keep_regions = false;

// The picture as region frames left it, after one more ordinary frame's drawing.
bool SaveRegionFrame(const std::filesystem::path& png, const std::string& name) {
  Host* host = Host::Current();
  if (!host) return false;
  LayoutSystem::RunAll();
  host->ui().Draw();
  if (host->ui().regionFrames() == 0) {
    std::fprintf(stderr, "%s: no frame was drawn by regions\n", name.c_str());
    return false;
  }
  return SaveImagePNG(host->renderer().ReadPixels(), png);
}
}  // namespace

void KeepRegionFrames(bool on) { g_keep_regions = on; }

Bitmap RenderInChild(const ChildShot& shot, const std::function<bool()>& body) {
  const std::filesystem::path dir = std::filesystem::path(shot.workDir) / (shot.name + "-data");
  const std::filesystem::path png = std::filesystem::path(shot.workDir) / (shot.name + ".png");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::remove(png);
  // Whatever is still buffered would otherwise be written by both processes.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    if (!shot.locale.empty()) {
      // These outrank LANG when the game reads the system locale.
      for (const char* var : {"LC_ALL", "LC_MESSAGES"}) unsetenv(var);
      setenv("LANG", shot.locale.c_str(), 1);
    }
    HostOptions o;
    o.headless = true;
    o.frames = 0;  // the body runs the clock itself
    o.width = shot.width;
    o.height = shot.height;
    o.dataDir = dir.string();
    o.screenshot = png.string();
    bool done = false;
    const auto regions_png = std::filesystem::path(shot.workDir) / (shot.name + "-regions.png");
    int rc = Host::Run(o, [&](Host&) {
      engine::Settings::Get().Set("guide.enabled", shot.guides);
      // No data service: a server someone runs on the local port must not change the picture.
      Settings::Get().Set("backend.endpoints.LOCAL", "");
      done = body();
      if (done && g_keep_regions) done = SaveRegionFrame(regions_png, shot.name);
    });
    if (!done) std::fprintf(stderr, "%s: %s\n", shot.name.c_str(), shot.failure.c_str());
    std::fflush(nullptr);
    _exit(rc == 0 && done ? 0 : 1);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return LoadImageFile(png);
}

int PrintUsage(const char* program, const char* args) {
  std::fprintf(stderr, "usage: %s %s\n", program, args);
  return 2;
}

bool WriteShotPng(const std::filesystem::path& out, const std::string& name, const Bitmap& frame) {
  const std::filesystem::path file = out / (name + ".png");
  if (frame.empty() || !SaveImagePNG(frame, file)) {
    std::fprintf(stderr, "cannot render %s\n", name.c_str());
    return false;
  }
  std::printf("wrote %s\n", file.c_str());
  return true;
}

}  // namespace brelm
