// The whole game booted headless: the ad SDK comes up from the start component, and a rewarded
// video and the banner open over the home screen with their placeholder creatives. The runs
// leave a screenshot in the data folder (BRELM_ADS_SHOT names another place).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/core.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/platform/settings.h"
#include "engine/ui/text.h"
#include "src/app/GameObjectSp.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/ads/AdSdk.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;

fs::path Dir(const char* tag) {
  return fs::temp_directory_path() /
         (std::string("brelm_ads_game_") + tag + std::to_string(::getpid()));
}

TEST(AdsInTheGame, ARewardedVideoPlaysOverTheHomeScreen) {
  const fs::path dir = Dir("video");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const char* shot = std::getenv("BRELM_ADS_SHOT");
  testing::RunInChild([&] {
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;  // the boot below runs the clock itself
    o.width = 540;
    o.height = 960;
    o.dataDir = dir.string();
    o.screenshot = shot ? shot : (dir / "video.png").string();
    EXPECT_EQ(
        engine::Host::Run(
            o,
            [&](engine::Host&) {
              BootGame();
              ASSERT_TRUE(testing::AdvanceUntil(
                  [] { return UIMananger::Instance().GetPeekUIPanel() == "UIMainControl"; }, 20));
              AdvertUtil& ads = AdvertUtil::Instance();
              EXPECT_TRUE(ads.IsInitialized()) << "the start component started the SDK";
              ASSERT_TRUE(testing::AdvanceUntil([&] { return ads.CheckVideo(); }, 5));
              int answers = 0;
              bool paid = false;
              ads.ShowVideo([&](bool ok) {
                ++answers;
                paid = ok;
              });
              engine::Loop::Get().Advance(2.2);
              engine::GameObject* creative = engine::FindObject("AdFullScreen");
              ASSERT_NE(creative, nullptr);
              auto* count = GameObjectSp::Find<engine::Text>(creative, "Count");
              ASSERT_NE(count, nullptr);
              const int total =
                  static_cast<int>(engine::Settings::Get().GetInt("ads.standin.video_seconds"));
              EXPECT_EQ(count->text(), std::to_string(total - 2));
              EXPECT_EQ(answers, 0);
              // The panel stack does not know the ad: it is the SDK's, above the game.
              EXPECT_EQ(UIMananger::Instance().GetPeekUIPanel(), "UIMainControl");
              if (!shot) {
                engine::Loop::Get().Advance(total);
                EXPECT_EQ(answers, 1);
                EXPECT_TRUE(paid);
                // The ad waits for its close button; the spent countdown leaves no bubble behind.
                creative = engine::FindObject("AdFullScreen");
                ASSERT_NE(creative, nullptr);
                engine::GameObject* timer = GameObjectSp::FindGameObject(creative, "Timer");
                ASSERT_NE(timer, nullptr);
                EXPECT_FALSE(timer->activeInHierarchy());
              }
            }),
        0);
  });
}

TEST(AdsInTheGame, TheBannerShowsAlongTheBottom) {
  const fs::path dir = Dir("banner");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const char* shot = std::getenv("BRELM_ADS_BANNER_SHOT");
  testing::RunInChild([&] {
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;
    o.width = 540;
    o.height = 1170;  // a tall phone, with room below the design area
    o.dataDir = dir.string();
    o.screenshot = shot ? shot : (dir / "banner.png").string();
    EXPECT_EQ(
        engine::Host::Run(
            o,
            [&](engine::Host&) {
              BootGame();
              ASSERT_TRUE(testing::AdvanceUntil(
                  [] { return UIMananger::Instance().GetPeekUIPanel() == "UIMainControl"; }, 20));
              AdvertUtil& ads = AdvertUtil::Instance();
              ASSERT_TRUE(testing::AdvanceUntil([&] { return ads.CheckBanner(); }, 5));
              ads.ShowBanner();
              engine::Loop::Get().Advance(0.5);
              engine::GameObject* strip = engine::FindObject("AdBanner");
              ASSERT_NE(strip, nullptr);
              // 540 px wide at the default density of 1.5: 360 units, a 54-unit banner of 81 px,
              // 162 design units (540 px across 1080 units).
              EXPECT_FLOAT_EQ(strip->transform()->sizeDelta.y, 162);
              EXPECT_FLOAT_EQ(ads.GetBannerHeight(), 81 + 20);
            }),
        0);
  });
}

}  // namespace
}  // namespace brelm
