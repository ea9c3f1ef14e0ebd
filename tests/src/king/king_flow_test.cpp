// A day of king levels through the real panels, booted headless on the virtual clock in a child
// process: the entry panel's tries, a win before the fuse ends, a loss to the fuse with the bomb
// and the fail panel, a free retry, the quit, no tries left, and the next day's refill.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/host/host.h"
#include "src/Script/UIScript/events/UISaveKing.h"
#include "src/Script/UIScript/level/UILevelKing.h"
#include "src/app/ComUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/StartTypes.h"
#include "src/app/TimeUtil.h"
#include "src/data/service/AchiService.h"
#include "src/home/HomeController.h"
#include "src/level/flow/LevelKingController.h"
#include "src/ui/UITips.h"
#include "tests/src/common/game_fixture.h"
#include "tests/src/king/king_taps.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;
using testing::AdvanceUntil;
using testing::PanelReady;
using testing::TapOn;
using King = LevelKingController;

constexpr uint32_t kSeed = 2121;

int Tries() { return SaveKingModel::Instance().ToDayCount(); }

std::string EntryText() {
  auto* p = UIMananger::Instance().GetUIPanle<UISaveKing>();
  return p && p->ShowText ? p->ShowText->text() : "<none>";
}

bool Home() {
  return UIMananger::Instance().GetPeekUIPanel() == UIMananger::kMainControl &&
         !UIMananger::Instance().GetActiveByName("UILevelKing");
}

TEST(KingFlow, TriesWinLoseRetryQuitAndTheNextDay) {
  const fs::path dir = fs::temp_directory_path() / ("brelm_king_flow_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  testing::RunInChild([&] {
    engine::HostOptions o;
    o.headless = true;
    o.frames = 0;
    o.dataDir = dir.string();
    EXPECT_EQ(engine::Host::Run(o, [&](engine::Host&) {
      GlobalUtil::Seed(kSeed);
      BootGame();
      ASSERT_TRUE(AdvanceUntil([] { return PanelReady(UIMananger::kMainControl); }, 60));
      testing::SetKingDay(6, 1, SaveKingModel::kDailyTries);
      gametest::LogLines log;

      // 3/3, and the start spends one.
      UIMananger::Instance().ShowByName(UISaveKing::kName);
      ASSERT_TRUE(AdvanceUntil([] { return PanelReady(UISaveKing::kName); }, 10));
      EXPECT_EQ(EntryText(), "3/3");
      GlobalUtil::Seed(kSeed);
      ASSERT_TRUE(AdvanceUntil([] { return TapOn(UISaveKing::kName, "StartBtn"); }, 10));
      ASSERT_TRUE(AdvanceUntil(testing::KingBoardDealt, 20));
      EXPECT_EQ(Tries(), 2);
      EXPECT_FALSE(UIMananger::Instance().GetActiveByName(UISaveKing::kName));
      EXPECT_EQ(LevelFinishController::Instance().FinishType, 1);

      // Won by clearing the board while the fuse burns.
      King& king = King::Instance();
      const int64_t fuse = king.InitTime;
      int64_t lowest = fuse;
      ASSERT_TRUE(AdvanceUntil([&] {
        if (king.RemainingTime <= King::kTickMax) lowest = std::min(lowest, king.RemainingTime);
        testing::TapTowardClear();
        return king.Decided();
      }, static_cast<double>(fuse) * 2));
      EXPECT_EQ(LevelFinishController::Instance().FinishState, 1) << "lost instead of won";
      EXPECT_LT(lowest, fuse) << "the fuse never burned";
      EXPECT_GT(lowest, 0);
      EXPECT_EQ(log.Count(King::kWinLog), 1);
      ASSERT_TRUE(AdvanceUntil(Home, 10));

      // Lost to the fuse: the bomb goes off and the fail panel opens.
      ASSERT_TRUE(testing::StartKingLevel());
      EXPECT_EQ(Tries(), 1);
      // The last seconds of the fuse are enough to watch it run out.
      king.RemainingTime = 4;
      ASSERT_TRUE(AdvanceUntil([] { return PanelReady("UILevelKingFail"); }, 15));
      auto* screen = UIMananger::Instance().GetUIPanle<UILevelKing>();
      ASSERT_NE(screen, nullptr);
      EXPECT_TRUE(screen->BombAnim->activeSelf());
      EXPECT_TRUE(screen->FailAnim->gameObject()->activeSelf());
      EXPECT_EQ(log.Count(King::kFailLog), 1);
      EXPECT_EQ(LevelFinishController::Instance().FinishState, 0);

      // A free retry deals the level again on a full fuse.
      ASSERT_TRUE(TapOn("UILevelKingFail", "StartBtn"));
      ASSERT_TRUE(AdvanceUntil(testing::KingBoardDealt, 20));
      EXPECT_EQ(Tries(), 1);
      EXPECT_GE(king.RemainingTime, king.InitTime - 1);
      EXPECT_FALSE(screen->BombAnim->activeSelf());
      EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UILevelKingFail"));

      // Quitting goes home and keeps the spent try spent.
      ASSERT_TRUE(TapOn("UILevelKing", "SetBtn"));
      ASSERT_TRUE(AdvanceUntil([] { return TapOn("UILevelKingExit", "ExitBtn"); }, 5));
      ASSERT_TRUE(AdvanceUntil(Home, 10));
      EXPECT_EQ(Tries(), 1);

      // No tries left: the start only tips.
      SaveKingModel::Instance().SetToDayCount(0);
      UIMananger::Instance().ShowByName(UISaveKing::kName);
      ASSERT_TRUE(AdvanceUntil([] { return PanelReady(UISaveKing::kName); }, 10));
      EXPECT_EQ(EntryText(), "0/3");
      ASSERT_TRUE(TapOn(UISaveKing::kName, "StartBtn"));
      ASSERT_TRUE(AdvanceUntil([] { return ComUtil::UITipsRef.Get() != nullptr; }, 5));
      EXPECT_EQ(ComUtil::UITipsRef->HintContent, "今日次数已用完");
      AdvanceUntil([] { return false; }, 1);
      EXPECT_EQ(UIMananger::Instance().GetPeekUIPanel(), UISaveKing::kName);
      EXPECT_EQ(Tries(), 0);
      ASSERT_TRUE(TapOn(UISaveKing::kName, "CloseBtn"));

      // The next day refills to three.
      TimeUtil::NowTime = AchiService::Instance().DayTime() + 1;
      HomeController::Instance().JudgeToDay();
      EXPECT_EQ(Tries(), SaveKingModel::kDailyTries);
    }), 0);
  });
  fs::remove_all(dir);
}

}  // namespace
}  // namespace brelm
