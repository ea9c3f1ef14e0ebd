/*
 * Checks the loading progress counter and the launch events, each in a child process because
 * LoadController is a single instance whose state would carry over from one test to the next.
 * Progress is followed through the captured log, and events through the file TrackUtil writes. The
 * second test needs its data folder, device mode, store and achievement record set up before the
 * controller is called.
 */
#include "src/app/LoadController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/storage/storage.h"
#include "src/app/TrackUtil.h"
#include "src/data/service/AchiService.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

using engine::LogLevel;
using engine::ScopedLogCapture;

TEST(LoadController, ProgressLinesWhileLoadingAndSilenceAfterwards) {
  testing::RunInChild([] {
    ScopedLogCapture log;
    LoadController& lc = LoadController::Instance();
    EXPECT_TRUE(lc.IS_LOADING);
    EXPECT_EQ(lc.LoadDescription(), "加载中");
    lc.AddLoadProgress(1, "隐私政策完成");
    lc.AddLoadProgress(50, "主页预制体加载完成");
    // Fractions are kept and printed without trailing zeros: 1 + 50 + 0.5 gives 51.5.
    lc.AddLoadProgress(0.5f, "半步");
    EXPECT_EQ(log.Count("测试===隐私政策完成,添加:1,总进度:1", LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count("测试===主页预制体加载完成,添加:50,总进度:51", LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count("测试===半步,添加:0.5,总进度:51.5", LogLevel::Warning), 1u);
    lc.IS_LOADING = false;
    log.Clear();
    lc.AddLoadProgress(49, "刷新区域按钮完成");
    // Once loading is over the call is ignored: the total stays at 51.5 instead of rising to
    // 100.5, and nothing is logged.
    EXPECT_FLOAT_EQ(lc.LoadProgress(), 51.5f);
    EXPECT_TRUE(log.Lines().empty());
  });
}

TEST(LoadController, LaunchEventsGoOutOncePerInstallation) {
  testing::RunInChild([] {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("brelm_launch_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::App::SetDataDir(dir);
    engine::App::SetMode(engine::PlatformMode::Device);
    engine::Prefs::Open(":memory:");
    AchiService::Instance().Get(nullptr);

    LoadController& lc = LoadController::Instance();
    lc.LoadConfigBefore();
    lc.HomeLate();
    lc.LoadConfigBefore();  // as a later launch on the same record would
    lc.HomeLate();

    std::vector<std::string> events;
    std::ifstream in(TrackUtil::EventFile());
    // The file holds one JSON object per line, and both rounds of calls write to it, so a repeated
    // event would show up as an extra entry.
    for (std::string line; std::getline(in, line);)
      events.push_back(engine::json::Json::parse(line)["event"].get<std::string>());
    EXPECT_EQ(events, (std::vector<std::string>{"user_loading", "first_open", "user_main"}));
    // "first_open" is remembered under its once-key "launch_user".
    AchiService& achi = AchiService::Instance();
    EXPECT_TRUE(achi.IsOnceTrack("launch_user"));
    EXPECT_FALSE(achi.IsOnceTrack("first_open"));
    EXPECT_TRUE(achi.IsOnceTrack("user_loading"));
    EXPECT_TRUE(achi.IsOnceTrack("user_main"));
    fs::remove_all(dir);
  });
}

}  // namespace
}  // namespace brelm
