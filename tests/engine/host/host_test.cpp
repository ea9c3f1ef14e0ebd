/*
 * Checks command-line parsing, the choice of output size, and whole headless runs judged by exit
 * code, log file, settings and screenshot. Host::Run takes a boot callback, in which the tests
 * build their scene, hook the loop or read settings. Settings and the log level are process-wide,
 * so the tests that change settings clear them before they end. Files go to a temporary directory
 * named after the process id.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/render/render.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"

namespace brelm::engine {
namespace {

// ParseArgs takes writable C strings, so argv points into the buffers of prog and of the by-value
// args. Those pointers are good until this function returns. The program name goes first, as in a
// real argv.
bool Parse(std::vector<std::string> args, HostOptions& o, std::string& err) {
  std::vector<char*> argv;
  std::string prog = "brelm-match";
  argv.push_back(prog.data());
  for (auto& a : args) argv.push_back(a.data());
  return Host::ParseArgs(int(argv.size()), argv.data(), o, err);
}

TEST(HostArgs, ParsesEveryOptionAndRefusesBadOnes) {
  HostOptions o;
  std::string err;
  ASSERT_TRUE(Parse({"--headless", "--frames", "12", "--screenshot", "a.png", "--data-dir", "/tmp/x",
                     "--settings", "s.json", "--size", "720x1280"},
                    o, err))
      << err;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 12);
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.settings, "s.json");
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);

  struct Bad {
    std::vector<std::string> args;
    const char* says;
  };
  // Each row pairs arguments with a piece of the message expected. "-1" is a number and "10x10"
  // has the right shape, yet both are refused, so values are checked as well as form.
  for (const Bad& b : std::vector<Bad>{{{"--frames"}, "needs a value"},
                                       {{"--frames", "ten"}, "whole number"},
                                       {{"--seconds", "-1"}, "needs a number"},
                                       {{"--size", "10x10"}, "WxH"},
                                       {{"--fly"}, "unknown option"}}) {
    // Fresh options for each row, so a half-parsed one cannot affect the next.
    HostOptions bo;
    std::string e;
    EXPECT_FALSE(Parse(b.args, bo, e)) << b.args[0];
    EXPECT_NE(e.find(b.says), std::string::npos) << e;
  }
}

TEST(HostRun, HeadlessRunDrawsTheBootedScreenAndWritesTheScreenshot) {
  auto dir = std::filesystem::temp_directory_path() / ("brelm_host_" + std::to_string(getpid()));
  // Clears what an earlier process with the same id may have left.
  std::filesystem::remove_all(dir);
  HostOptions o;
  o.headless = true;
  o.seconds = 0.5;
  o.width = 270;
  o.height = 480;
  o.dataDir = (dir / "data").string();
  o.screenshot = (dir / "shot.png").string();
  uint64_t frames = 0;
  bool virtual_clock = false;
  int rc = Host::Run(o, [&](Host&) {
    GameObject* canvas = GameObject::Create("UICanvas");
    UiScreen::MakeRootCanvas(canvas);
    GameObject* box = GameObject::Create("Box", canvas);
    // The box covers the whole canvas, so the screenshot can be probed at one point.
    box->transform()->StretchToParent();
    box->AddComponent<Image>()->color = {1, 0, 0, 1};
    virtual_clock = Loop::Get().IsVirtual();
    // The hook counts frames as they run. With the virtual clock the total depends on the
    // simulated time and not on the machine's speed.
    Loop::Get().AddFrameHook("count", [&] { ++frames; });
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(virtual_clock) << "a bounded headless run uses the virtual clock";
  EXPECT_EQ(frames, 30u);  // 0.5 s at 60 frames a second
  Bitmap shot = LoadImageFile(o.screenshot);
  ASSERT_EQ(shot.width, 270);
  ASSERT_EQ(shot.height, 480);
  // The centre of 270x480. The bounds leave some slack instead of asking for exactly 255 and 0.
  const uint8_t* px = shot.at(135, 240);
  EXPECT_GT(px[0], 240);
  EXPECT_LT(px[1], 16);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(o.dataDir) / "brelm-match.log"));

  // A screenshot that cannot be written turns into exit code 4, even though the frames themselves
  // ran.
  o.screenshot = "/proc/definitely/not/writable.png";
  EXPECT_EQ(Host::Run(o, [](Host&) {}), 4);
  std::filesystem::remove_all(dir);
}

TEST(HostRun, UnusableWindowSizesFallBackAndHeadlessRunsIgnoreThem) {
  struct Case {
    int w, h;          // the settings' window size
    bool headless;
    // Zero means no screen limit: 720x1280 then passes unchanged. A real screen shrinks the window
    // in proportion, so 1080x1920 on a height of 800 becomes 1080 * 800 / 1920 = 450 wide.
    int screenW, screenH;
    int wantW, wantH;
    bool logged;
  };
  // Unusable sizes fall back to 540x960 with a warning. Headless runs give the same size without
  // one, even when the settings hold a usable size.
  const Case cases[] = {
      {100000, 100000, false, 0, 0, 540, 960, true},
      {-5, -5, false, 0, 0, 540, 960, true},
      {100000, 100000, true, 0, 0, 540, 960, false},
      {720, 1280, true, 0, 0, 540, 960, false},
      {720, 1280, false, 0, 0, 720, 1280, false},
      {1080, 1920, false, 1000, 800, 450, 800, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.headless ? " headless" : ""));
    Settings::Get().Set("window.width", c.w);
    Settings::Get().Set("window.height", c.h);
    HostOptions o;
    o.headless = c.headless;
    ScopedLogCapture log;
    EXPECT_EQ(Host::OutputSize(o, c.screenW, c.screenH), std::make_pair(c.wantW, c.wantH));
    EXPECT_EQ(log.Count("window size", LogLevel::Warning), c.logged ? 1u : 0u);
    // The same options now carry an explicit size, which beats the settings, the screen limit and
    // the headless default.
    o.width = 300;
    o.height = 500;
    EXPECT_EQ(Host::OutputSize(o, c.screenW, c.screenH), std::make_pair(300, 500)) << "--size wins";
  }
  Settings::Get().Clear();
}

TEST(HostRun, ThePlayersSettingsCannotChangeTheRecordKeyAndTheConsoleIsQuiet) {
  auto dir = std::filesystem::temp_directory_path() / ("brelm_host_rk_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // host reads it.
  std::ofstream(dir / "settings.json")
      << R"({"record": {"key": "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}, "window": {"width": 100000}})";
  HostOptions o;
  o.headless = true;
  o.frames = 2;
  o.dataDir = dir.string();
  std::string key;
  // The key is read inside the boot callback, while the settings of this run are in force.
  EXPECT_EQ(Host::Run(o, [&](Host&) { key = Settings::Get().GetString("record.key"); }), 0)
      << "an unusable window size in the settings stops nothing";
  EXPECT_EQ(Log::StderrLevel(), LogLevel::Warning) << "a player's console shows warnings and errors";
  // Reloading the defaults alone gives the value to compare with. The check that the key is not
  // empty keeps two missing keys from passing as equal.
  Settings::Get().Clear();
  Settings::Get().LoadDefaults();
  EXPECT_FALSE(key.empty());
  EXPECT_EQ(key, Settings::Get().GetString("record.key"));

  // Opening the file again truncates it, so the second run sees just the log setting.
  std::ofstream(dir / "settings.json") << R"({"log": {"console_all": true}})";
  EXPECT_EQ(Host::Run(o, [](Host&) {}), 0);
  EXPECT_EQ(Log::StderrLevel(), LogLevel::Info) << "the setting shows everything";
  Settings::Get().Clear();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace brelm::engine
