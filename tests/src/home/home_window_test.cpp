// The game binary in a real window on a virtual X display: it must open its window, load and
// reach the home screen as a player would see it. Skipped where no xvfb-run is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "engine/render/render.h"

namespace {

namespace fs = std::filesystem;

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HomeWindow, TheGameReachesTheHomeScreenInARealWindow) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh --extras)";
  const fs::path dir = fs::temp_directory_path() / ("brelm_home_window_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path shot = dir / "home.png";
  const std::string cmd = "timeout 90 xvfb-run -a -s '-screen 0 720x1280x24' " +
                          std::string(BRELM_GAME_BIN) + " --seconds 4 --data-dir " +
                          dir.string() + " --screenshot " + shot.string() + " >" +
                          (dir / "out.txt").string() + " 2>&1";
  const int rc = std::system(cmd.c_str());
  const std::string log = ReadAll(dir / "brelm-match.log");
  ASSERT_EQ(rc, 0) << ReadAll(dir / "out.txt");
  // A windowed run, not the headless surface.
  EXPECT_NE(log.find("Brelm Match"), std::string::npos);
  EXPECT_EQ(log.find("(headless)"), std::string::npos);
  // Loading handed over to the main scene, and the main screen was entered.
  EXPECT_NE(log.find("加载GameMain==========="), std::string::npos);
  EXPECT_NE(log.find("判断今日是否是第一次进入JudgeToDay"), std::string::npos);
  // The window's last picture is a drawn screen, not a cleared one.
  brelm::engine::Bitmap bmp = brelm::engine::LoadImageFile(shot);
  ASSERT_GT(bmp.width, 0);
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < bmp.pixels.size() && colours.size() < 500; i += 4 * 7)
    colours.insert(uint32_t(bmp.pixels[i]) << 16 | uint32_t(bmp.pixels[i + 1]) << 8 |
                   bmp.pixels[i + 2]);
  EXPECT_GE(colours.size(), 500u);
  fs::remove_all(dir);
}

}  // namespace
