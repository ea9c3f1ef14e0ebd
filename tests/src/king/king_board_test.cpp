// The king board on a dealt level: it keeps its own scale whatever the level asks, builds only
// while its screen shows, and the king level is lost at seven tray tiles even with an eighth
// place.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/json/json.h"
#include "src/level/board/GameKingContainer.h"
#include "src/level/flow/LevelKingController.h"
#include "tests/src/level/level_fixture.h"
#include "tests/src/outcome_fail/fail_taps.h"

namespace brelm {
namespace {

using testing::AdvanceUntil;

// Level 2 of grade 6 with the given Scale, its collect targets folded as a king start does.
void DealKingLevel(float scale, engine::GameObject* board) {
  testing::LevelText files = testing::ReadLevel(2, 6);
  // The level info is edited as JSON and written back to text at the parse below, so both
  // overrides pass through the same parser as a level's own values.
  engine::Json info = engine::Json::parse(files.info);
  info["Scale"] = scale;
  info["Location"] = 120;
  LevelController& level = LevelController::Instance();
  std::ifstream in(testing::LevelDir() / "types.json");
  std::string types((std::istreambuf_iterator<char>(in)), {});
  level.levelType = std::make_shared<LevelTypeCnf>(*JsonUtil::FormatJson<LevelTypeCnf>(types));
  level.levelCnf = std::make_shared<LevelCnf>(*JsonUtil::FormatJson<LevelCnf>(files.layout));
  level.levelInfoCnf = std::make_shared<LevelInfoCnf>(*JsonUtil::FormatJson<LevelInfoCnf>(info.dump()));
  level.LevelTarget = level.levelInfoCnf->copyLevel();
  level.FinishTarget = level.levelInfoCnf->copyFinish();
  // Both lists are changed in place, so this runs on the copies and before the board opens.
  // Collect counts become triples shared out over the level targets: collect 4 and 3 make 7 tiles,
  // so targets 10, 10, 10 become 11, 11, 10, one tile is dropped and the collect counts end at
  // zero.
  LevelKingController::Instance().GetLevelConfig(level.LevelTarget, level.FinishTarget);
  LevelFinishController& tray = LevelFinishController::Instance();
  tray.FinishType = 1;
  tray.ResetDefalut();
  // Tray anchors, as the king screen registers them.
  for (int i = 0; i < 8; ++i)
    tray.Register(engine::GameObject::Create("P" + std::to_string(i), board)->transform());
  level.OpenBoard();
  engine::Loop::Get().Advance(4.0);
}

class KingBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ResetLevelWorld(700);
    engine::ComponentRegistry::Get().Register(GameKingContainer::kName,
                                              [] { return std::make_unique<GameKingContainer>(); });
    // The controller is one shared instance, so a fuse, outcome or hook set by one test could
    // reach the next; it is reset on both sides of each test.
    LevelKingController::Instance().Reset();
  }
  void TearDown() override { LevelKingController::Instance().Reset(); }
};

TEST_F(KingBoard, KeepsItsTemplateScaleAndBuildsAloneWhileTheLevelScreenIsHidden) {
  engine::GameObject* levelScreen = engine::GameObject::Create("LevelContent");
  levelScreen->AddComponent<GameContainer>();
  levelScreen->SetActive(false);
  engine::GameObject* king = engine::GameObject::Create("KingContent");
  king->AddComponent<GameKingContainer>();
  // Scale and position differ from the dealt 0.8 and 120, so a board that took over the level's
  // values would fail the checks below.
  king->transform()->localScale = {0.92f, 0.92f, 1};
  king->transform()->SetLocalPosition({0, -150, 0});
  DealKingLevel(0.8f, king);

  EXPECT_FLOAT_EQ(king->transform()->localScale.x, 0.92f);
  EXPECT_FLOAT_EQ(king->transform()->localPosition().y, -150);
  LevelController& level = LevelController::Instance();
  // Checked first, because the loop would pass without testing anything if no layer had been
  // built.
  ASSERT_EQ(static_cast<int>(level.Layers.size()), level.LayerCount());
  for (auto& layer : level.Layers) {
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->gameObject()->parent(), king) << "a layer landed on the hidden level board";
  }
  EXPECT_TRUE(levelScreen->children().empty());
}

TEST_F(KingBoard, SevenTrayTilesLoseEvenWithAnEighthPlace) {
  engine::GameObject* king = engine::GameObject::Create("KingContent");
  king->AddComponent<GameKingContainer>();
  DealKingLevel(1.0f, king);
  LevelFinishController& tray = LevelFinishController::Instance();
  // With eight places the seventh tile still leaves one free, so the loss cannot come from a full
  // tray.
  tray.PlaceMax = 8;
  // The hook drops its continuation, which holds back the outcome's own steps; with no hook they
  // would run at once.
  LevelKingController::Instance().FailCall = [](LevelKingController::Continuation) {};

  // Tapping stops at six tiles, and the wait goes on until the last one has settled, so the next
  // tap is exactly the seventh.
  ASSERT_TRUE(AdvanceUntil([&] {
    if (tray.GetplaceCount() < 6) testing::TapNonMatchingTile();
    return tray.GetplaceCount() == 6 && tray.PlaceComp;
  }, 30));
  EXPECT_EQ(tray.FinishState, 0);
  EXPECT_FALSE(LevelKingController::Instance().Decided());
  ASSERT_TRUE(testing::TapNonMatchingTile());
  ASSERT_TRUE(AdvanceUntil([&] { return tray.PlaceComp && tray.GetplaceCount() == 7; }, 5));
  // A tray loss sets state 2, while a time-out leaves it at 0, so this also tells the two apart.
  EXPECT_EQ(tray.FinishState, 2);
  EXPECT_TRUE(LevelKingController::Instance().Decided());
  EXPECT_EQ(LevelKingController::Instance().RemainingTime, LevelKingController::kStopped);
}

}  // namespace
}  // namespace brelm
