// The home offers in the booted game on the virtual clock: arriving home pops the starter pack,
// its button counts down, the next arrival within 180 s pops nothing and one after it does, and
// a restart keeps where the offers stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/core.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "src/Script/UIScript/shop/UIRookieGif.h"
#include "src/app/DeviceClock.h"
#include "src/app/GameObjectSp.h"
#include "src/app/StartTypes.h"
#include "src/app/TimeUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/HomeGiftService.h"
#include "src/events/HomeActController.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tests/src/outcome_fail/fail_taps.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;
using testing::AdvanceUntil;

// 2024-03-01 12:00:00 UTC, a Friday: neither the weekend pack nor (below level 10) the special
// offer is on offer, so every arrival pop-up is the starter pack's.
constexpr int64_t kDevice = 1709294400;

void Boot(const fs::path& dir, const std::function<void()>& body) {
  testing::RunInChild([&] {
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;
    o.dataDir = dir.string();
    EXPECT_EQ(
        engine::Host::Run(
            o,
            [&](engine::Host&) {
              DeviceClock::Override([] { return kDevice * 1000; });
              BootGame();
              ASSERT_TRUE(AdvanceUntil(
                  [] { return UIMananger::Instance().GetPeekUIPanel() == "UIMainControl"; }, 20));
              body();
            }),
        0);
  });
}

// One arrival at the home screen: the strip refreshes and its chain ends in the pop-up check.
bool ArrivalPops() {
  HomeActController::Instance().RefreshHomeBtn();
  return AdvanceUntil([] { return UIMananger::Instance().GetActiveByName("UIRookieGif"); }, 3);
}

std::string ButtonTime() {
  engine::GameObject* btn = engine::FindObject("NoviceBtn");
  auto* t = btn ? GameObjectSp::Find<engine::Text>(btn, "Text") : nullptr;
  return btn && btn->activeInHierarchy() && t ? t->text() : "<hidden>";
}

TEST(OfferArrival, TheStarterPackPopsOnArrivalCountsDownAndSpacesItsPopUps) {
  const fs::path dir =
      fs::temp_directory_path() / ("brelm_offer_arrival_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  Boot(dir, [] {
    GameUserService::Instance().SetLv(9);
    ASSERT_TRUE(ArrivalPops());
    ASSERT_TRUE(AdvanceUntil([] { return testing::PanelReady("UIRookieGif"); }, 3));
    auto* panel = UIMananger::Instance().GetUIPanle<UIRookieGif>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ShownIndex(), 0);
    EXPECT_EQ(HomeGiftService::Instance().RookieTime(), kDevice) << "the first window starts now";
    ASSERT_TRUE(AdvanceUntil([] { return testing::TapOn("UIRookieGif", "CloseBtn"); }, 3));
    ASSERT_TRUE(AdvanceUntil([] { return testing::PanelReady("UIMainControl"); }, 3));
    // The button's countdown runs on the device clock, which stands still here.
    ASSERT_TRUE(AdvanceUntil([] { return ButtonTime() == "1d 0h"; }, 3)) << ButtonTime();

    engine::Loop::Get().Advance(100);
    EXPECT_FALSE(ArrivalPops()) << "within 180 s of the last pop-up";
    engine::Loop::Get().Advance(81);
    ASSERT_TRUE(ArrivalPops()) << "180 s on, another may show";
    ASSERT_TRUE(AdvanceUntil(
        [&] { return panel->Filled() && testing::TapOn("UIRookieGif", "GetBtn"); }, 3));
    EXPECT_EQ(AchiService::Instance().BuyIndexRecord().back(), 24);
    EXPECT_EQ(HomeGiftService::Instance().RookieIndex(), 1);
  });
  // A restart: the rotation stands where it was, and the next pack is on offer.
  Boot(dir, [] {
    HomeGiftService& s = HomeGiftService::Instance();
    EXPECT_TRUE(s.RookieFirst());
    EXPECT_EQ(s.RookieIndex(), 1);
    EXPECT_EQ(s.RookieTime(), kDevice);
    EXPECT_EQ(AchiService::Instance().BuyIndexRecord().back(), 24);
    ASSERT_TRUE(ArrivalPops()) << "a new run may pop an offer at once";
    ASSERT_TRUE(AdvanceUntil([] { return testing::PanelReady("UIRookieGif"); }, 3));
    EXPECT_EQ(UIMananger::Instance().GetUIPanle<UIRookieGif>()->ShownIndex(), 1);
  });
  fs::remove_all(dir);
}

}  // namespace
}  // namespace brelm
