/*
 * Fires events and flips the tracking switch, then checks what reaches the event file and the
 * stored preference. Events sent in device mode are read back from disk, one JSON object per line.
 * The flags and the app mode are static state shared by the tests, so the fixture sets the flags
 * before each test and puts the mode back after it. A test that expects events has to select
 * device mode itself.
 */
#include "src/app/TrackUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/storage/storage.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;

// A file that does not exist gives an empty list, because the first getline already fails.
std::vector<engine::json::Json> ReadEvents() {
  std::vector<engine::json::Json> out;
  std::ifstream in(TrackUtil::EventFile());
  for (std::string line; std::getline(in, line);) out.push_back(engine::json::Json::parse(line));
  return out;
}

class TrackUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("brelm_track_" + std::to_string(::getpid()));
    // A folder left by an earlier run with the same process id could hold an event file, which
    // would upset the line count and the checks that no file exists.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::App::SetDataDir(dir_);
    engine::Prefs::Open(":memory:");
    TrackUtil::IsAnalyticsUpTrack = true;
    TrackUtil::IsAttributionUpTrack = false;
  }
  void TearDown() override {
    engine::App::SetMode(engine::PlatformMode::Editor);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(TrackUtilTest, DeviceModeAppendsOneJsonLinePerEvent) {
  engine::App::SetMode(engine::PlatformMode::Device);
  TrackUtil::FireUpTrack("user_lv", 12);
  TrackUtil::FireUpTrack("first_open");
  TrackUtil::FireUpTrack("user_scene_child_event", "3_7");
  TrackUtil::FireUpTrack("ratio", 0.5f);
  TrackUtil::FireUpTrack("user_event_level_fail", TrackUtil::Params{{"lv_42", 3}});
  auto events = ReadEvents();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0]["event"], "user_lv");
  // Comparing the whole object also proves that no other key slipped into params.
  EXPECT_EQ(events[0]["params"], engine::json::Json::parse(R"({"user_lv":12})"));
  EXPECT_EQ(events[1]["event"], "first_open");
  EXPECT_TRUE(events[1]["params"].empty());
  EXPECT_EQ(events[2]["params"]["user_scene_child_event"], "3_7");
  // 0.5 has an exact binary form, so widening the float to double loses nothing; 0.1f would not
  // equal 0.1 here.
  EXPECT_DOUBLE_EQ(events[3]["params"]["ratio"].get<double>(), 0.5);
  EXPECT_EQ(events[4]["params"]["lv_42"], 3);
  EXPECT_GT(events[0]["time"].get<int64_t>(), 0);
}

TEST_F(TrackUtilTest, EditorModeAndSwitchedOffSendNothing) {
  engine::App::SetMode(engine::PlatformMode::Editor);
  TrackUtil::FireUpTrack("user_lv", 12);
  EXPECT_FALSE(fs::exists(TrackUtil::EventFile()));
  // Device mode is on now, so the closed switch alone must hold the event back.
  engine::App::SetMode(engine::PlatformMode::Device);
  TrackUtil::SetCloseTrack();
  TrackUtil::FireUpTrack("user_lv", 13);
  EXPECT_FALSE(fs::exists(TrackUtil::EventFile()));
}

TEST_F(TrackUtilTest, TheSwitchStoresWhatItWas) {
  // Closing twice: the second call finds analytics off and does nothing.
  TrackUtil::SetCloseTrack();
  TrackUtil::SetCloseTrack();
  EXPECT_FALSE(TrackUtil::IsAnalyticsUpTrack);
  EXPECT_FALSE(TrackUtil::IsAttributionUpTrack);
  // The fallback -1 tells a missing entry from a stored 0 or 1.
  EXPECT_EQ(engine::Prefs::GetInt(TrackUtil::kIsUpTrackEntry, -1), 1);
  // Changing twice from on: back on, and the entry remembers the last state before the change.
  TrackUtil::IsAnalyticsUpTrack = true;
  // The first change goes from on to off and stores 1, the second from off to on and stores 0.
  TrackUtil::ChangeIsUpTrack();
  TrackUtil::ChangeIsUpTrack();
  EXPECT_TRUE(TrackUtil::IsAnalyticsUpTrack);
  EXPECT_TRUE(TrackUtil::IsAttributionUpTrack);
  EXPECT_EQ(engine::Prefs::GetInt(TrackUtil::kIsUpTrackEntry, -1), 0);
}

TEST_F(TrackUtilTest, StoredSwitchIsReadOnlyByInitUpTrack) {
  engine::Prefs::SetInt(TrackUtil::kIsUpTrackEntry, 1);
  EXPECT_TRUE(TrackUtil::IsAnalyticsUpTrack);  // a new run starts with analytics on
  TrackUtil::InitUpTrack();
  EXPECT_FALSE(TrackUtil::IsAnalyticsUpTrack);
  engine::Prefs::DeleteKey(TrackUtil::kIsUpTrackEntry);
  TrackUtil::InitUpTrack();
  EXPECT_TRUE(TrackUtil::IsAnalyticsUpTrack);
  EXPECT_EQ(engine::Prefs::GetInt(TrackUtil::kIsUpTrackEntry, -1), 0);
}

}  // namespace
}  // namespace brelm
