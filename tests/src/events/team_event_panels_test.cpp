// The team badge ranking and the road race opened from their real templates with the lists the
// services hold: which rows show a box, the team rows' rewards, the rows' name styles when rows
// are reused, the tabs, and a list of thousands cut to what the screen holds.
#include <string>

#include "src/Script/UIScript/events/RegisterEventTypes.h"
#include "src/Script/UIScript/events/TeamRankRow.h"
#include "src/Script/UIScript/events/UIActTeam.h"
#include "src/Script/UIScript/events/UIRoadRace.h"
#include "src/app/GameObjectSp.h"
#include "src/ui/BoxFinishShowAnim.h"
#include "src/data/service/BadgeService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/RoadRaceService.h"
#include "src/Script/UIScript/events/UIActTeamDetails.h"
#include "src/Script/UIScript/events/UIRoadRaceStart.h"
#include "src/app/DateTime.h"
#include "src/app/DeviceClock.h"
#include "src/events/BadgeController.h"
#include "src/level/LevelController.h"
#include "src/ui/ListTypes.h"
#include "src/ui/MotionTypes.h"
#include "tests/src/panels/panel_fixture.h"

namespace brelm::paneltest {
namespace {

// Opens the real templates through the UI manager with lists put straight into the services. Those
// services and controllers are singletons, so what one test leaves would reach the next without
// the clearing in SetUp.
class TeamEventPanels : public PanelEnv {
 protected:
  void SetUp() override {
    PanelEnv::SetUp();
    // Registered before any panel is opened, so that the component types in the templates can be
    // created.
    RegisterEventTypes();
    RegisterMotionTypes();
    RegisterListTypes();
    // Left without its closing brace: the loop adds one entry per panel, each with a leading
    // comma, and the brace follows when the file is written.
    std::string registry = R"({"UIWait": {"Path": "Assets/UIPrefab/UIWait.prefab", "LoadType": 1})";
    for (const char* n : {"UIActTeam", "UIRoadRace", "UIActTeamDetails", "UIRoadRaceStart"}) {
      assets_.CopyFromAssets(std::string("Assets/UIPrefab/") + n + ".prefab");
      registry += std::string(R"(, ")") + n + R"(": {"Path": "Assets/UIPrefab/)" + n + R"(.prefab", "LoadType": 1})";
    }
    assets_.CopyFromAssets("Assets/UIPrefab/common/GeneralRewardShow.prefab");
    assets_.CopyFromAssets("Assets/Config/JsonCnf/badgerank/BadgeRank1.json");
    assets_.CopyFromAssets("Assets/Config/JsonCnf/badgerank/BadgeRank2.json");
    // The registry must be on disk before InitManager, which needs it to find the panels.
    assets_.Write("Resources/UIPathInfo.json", registry + "}");
    ASSERT_TRUE(InitManager());
    GameUserService::Instance().Unload();
    auto& badge = BadgeService::Instance();
    badge.ClearCache();
    RoadRaceService::Instance().ClearCache();
    auto& ctl = BadgeController::Instance();
    // Back to the members tab, with both reward tables dropped so that a test does not see a table
    // another one has altered.
    ctl.IsShowIndex = 0;
    ctl.RankReward.reset();
    ctl.BoxReward.reset();
  }

  static std::vector<Badge> Members(int n) {
    std::vector<Badge> out;
    for (int i = 0; i < n; ++i) {
      Badge b;
      b.id = 100 + i;
      b.nickName = "M" + std::to_string(i);
      // Even positions have no badges and odd ones have 3, so past the fifth row the boxes must
      // alternate.
      b.num = i % 2 == 0 ? 0 : 3;  // every other member without badges
      out.push_back(b);
    }
    return out;
  }
  static std::vector<Team> Teams(int n) {
    std::vector<Team> out;
    for (int i = 0; i < n; ++i) {
      Team t;
      t.tid = 10 + i;
      t.name = "T" + std::to_string(i);
      // Falls by one per team, so the list is already in ranking order.
      t.badge = 100 - i;
      out.push_back(t);
    }
    return out;
  }
  // Looks at the part's own flag, so a hidden parent does not matter. A part that is missing
  // counts as off, so a false result alone does not prove that the part exists.
  static bool On(engine::GameObject* row, const char* part) {
    engine::GameObject* o = GameObjectSp::FindGameObject(row, part);
    return o && o->activeSelf();
  }
  static std::string TextOf(engine::GameObject* row, const char* part) {
    engine::GameObject* o = GameObjectSp::FindGameObject(row, part);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    // A marker that differs from an empty text, so a missing label fails a comparison instead of
    // passing as blank.
    return t ? t->text() : "<none>";
  }
  // Runs frames until the ranking shows `n` rows.
  bool RowsOf(UIActTeam* p, size_t n) {
    // The limit turns rows that never arrive into a failed check instead of an endless wait.
    return RunUntil([&] { return p->Rows().size() == n; }, 600);
  }
};

TEST_F(TeamEventPanels, MemberRowsShowBoxesOnTheFirstFiveAndLaterOnlyWithBadges) {
  auto list = Members(12);
  // One row carries both special cases, a name typed as markup and a pass, so the gold must come
  // from the label's colour and not from tags in the text.
  list[1].nickName = "<color=red>Evil</color>";
  list[1].pass = true;
  BadgeService::Instance().Ranks = list;
  auto* p = Open<UIActTeam>();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(RowsOf(p, 12));
  auto rows = p->Rows();
  for (int i = 0; i < 12; ++i) {
    // Rows 0 to 4 show a box whatever their count, so 0, 2 and 4 do without any badges. After that
    // rows 5, 7, 9 and 11 have one and rows 6, 8 and 10 do not.
    const bool box = i < 5 || list[i].num > 0;
    EXPECT_EQ(On(rows[i], "RewardBtn"), box) << "row " << i;
    // The first three places show an icon; from the fourth on the place is a number, one more than
    // the index.
    EXPECT_EQ(On(rows[i], "RankIcon"), i < 3) << "row " << i;
    if (i >= 3) EXPECT_EQ(TextOf(rows[i], "RankNum"), std::to_string(i + 1));
  }
  // A name is shown as typed, never as markup; a pass holder's in gold.
  auto* name = GameObjectSp::FindGameObject(rows[1], "Name")->GetComponent<engine::Text>();
  EXPECT_EQ(name->text(), "<color=red>Evil</color>");
  EXPECT_FALSE(name->richText);
  // Parsed from the constants in the row's own header, so a change of shade there does not break
  // this test.
  engine::Color gold, plain;
  GameObjectSp::ParseHtmlColor(team_rank_row::kGoldName, gold);
  GameObjectSp::ParseHtmlColor(team_rank_row::kPlainName, plain);
  EXPECT_EQ(name->color, gold);
  EXPECT_EQ(GameObjectSp::FindGameObject(rows[0], "Name")->GetComponent<engine::Text>()->color, plain);
}

TEST_F(TeamEventPanels, TeamRowsShowTheirRewardAndTheTabIsKept) {
  BadgeService::Instance().Ranks = Members(2);
  BadgeService::Instance().TeamRank = Teams(3);
  auto* p = Open<UIActTeam>();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(RowsOf(p, 2));
  FixedSteps(2);
  p->OnClickFighting();
  ASSERT_TRUE(RowsOf(p, 3));
  auto& ctl = BadgeController::Instance();
  // The reward table is filled in by the panel's work, so its presence and length are checked
  // before the rows index into it.
  ASSERT_TRUE(ctl.RankReward && ctl.RankReward->size() >= 3);
  auto rows = p->Rows();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(On(rows[i], "Bg1"));
    EXPECT_FALSE(On(rows[i], "RewardBtn"));
    EXPECT_EQ(TextOf(rows[i], "AwardNum"), std::to_string((*ctl.RankReward)[i].PropsClass->front().PropsNum));
  }
  // The teams tab again does nothing; a table of two rows leaves the third row at "100".
  p->OnClickFighting();
  EXPECT_EQ(p->Rows().size(), 3u);
  // The controller keeps its loaded table when the panel closes, so the shortened one is what the
  // reopened panel reads.
  ctl.RankReward->resize(2);
  UIMananger::Instance().Hide<UIActTeam>();
  Frames(2);
  p = Open<UIActTeam>();
  EXPECT_EQ(ctl.IsShowIndex, 1) << "reopened on the tab last chosen";
  BadgeService::Instance().TeamRank = Teams(3);
  ASSERT_TRUE(RowsOf(p, 3));
  EXPECT_EQ(TextOf(p->Rows()[2], "AwardNum"), "100");
  // The chosen tab's button is hidden and the other one offered, which shows that the tab came
  // back along with the list.
  EXPECT_FALSE(p->FightBtn->gameObject()->activeSelf());
  EXPECT_TRUE(p->MyTeam->gameObject()->activeSelf());
}

TEST_F(TeamEventPanels, ThousandsOfTeamsAreCutToWhatTheScreenHolds) {
  // Chosen before opening, so the panel starts on the teams without a tap.
  BadgeController::Instance().IsShowIndex = 1;
  BadgeService::Instance().TeamRank = Teams(5000);
  auto* p = Open<UIActTeam>();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(RowsOf(p, UIActTeam::kMaxRows));
  // Rows could still be added after the limit is first reached; thirty more frames show that the
  // number holds.
  Frames(30);
  EXPECT_EQ(p->Rows().size(), UIActTeam::kMaxRows);
}

TEST_F(TeamEventPanels, RaceRowsAreReusedWithTheirNameStyles) {
  std::vector<RoadRace> eight;
  for (int i = 0; i < 8; ++i) {
    RoadRace r;
    r.id = 200 + i;
    r.nickName = "R" + std::to_string(i);
    r.num = 40 - i;
    // Only the first entry holds a pass, so its reused row has to lose the gold in the second
    // half.
    r.pass = i == 0;
    eight.push_back(r);
  }
  RoadRaceService::Instance().ranks = eight;
  auto* p = Open<UIRoadRace>();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(RunUntil([&] { return p->Rows().size() == 8; }, 120));
  // The panel's total is the sum of the entries' numbers, 292 here. The shorter list below gives
  // 40 + 39 + 38 + 37 + 36 = 190.
  EXPECT_EQ(p->roadNum, 40 + 39 + 38 + 37 + 36 + 35 + 34 + 33);
  UIMananger::Instance().Hide<UIRoadRace>();
  Frames(2);
  // Five entries, the pass now on the second: rows 6 to 8 hide, styles follow the entries.
  std::vector<RoadRace> five(eight.begin(), eight.begin() + 5);
  five[0].pass = false;
  five[1].pass = true;
  RoadRaceService::Instance().ranks = five;
  p = Open<UIRoadRace>();
  ASSERT_TRUE(RunUntil([&] { return p->Rows().size() == 5; }, 120));
  engine::Color gold, plain;
  GameObjectSp::ParseHtmlColor(team_rank_row::kGoldName, gold);
  GameObjectSp::ParseHtmlColor(team_rank_row::kPlainName, plain);
  // Row 0 was gold before and must be plain now, and row 1 the other way round. A row that set
  // gold but never took it back would fail here.
  auto rows = p->Rows();
  EXPECT_EQ(GameObjectSp::FindGameObject(rows[0], "Name")->GetComponent<engine::Text>()->color, plain);
  EXPECT_EQ(GameObjectSp::FindGameObject(rows[1], "Name")->GetComponent<engine::Text>()->color, gold);
  // The three spare rows are hidden, not destroyed, so the grid still has its eight children.
  EXPECT_EQ(p->Grid->gameObject()->children().size(), 8u);
  // Not connected: no own entry, so the boxes show by the total alone (190: all locked).
  FixedSteps(3);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(p->Box(i), nullptr);
    EXPECT_TRUE(p->Box(i)->BoxIcon->gameObject()->activeSelf()) << "box " << i;
    EXPECT_FALSE(p->Box(i)->FinishImg->activeSelf()) << "box " << i;
  }
}

// The start and end cards: which way their buttons lead. A level start is seen through the
// energy check (the player has none here).
TEST_F(TeamEventPanels, StartCardsLeadIntoALevelTheTeamsPageOrTheScreen) {
  constexpr int64_t kNow = 1709294400;
  // The clock stands still for the whole test, so the time left in an entry is exactly what the
  // case asked for, however many frames run.
  DeviceClock::Override([] { return kNow * 1000; });
  int starts = 0;
  // With no energy the level start stops at this hook, so a count of 1 means the button did try to
  // start a level.
  LevelController::Instance().OnNoEnergy = [&starts] { ++starts; };
  // Builds a schedule entry of the given type that ends `left` seconds from the fixed clock; a
  // negative value gives one that is already over.
  auto entry = [&](int type, int64_t left) {
    ActiveState a;
    a.type = type;
    a.close = false;
    a.endTime = DateTime::FromUnixToLocal(kNow + left);
    return a;
  };
  auto& ui = UIMananger::Instance();
  // Index 1 with time left tries to start a level, and the card stays because no level opens.
  // Indexes 0 and 2 just close the card. Index 1 five seconds past the end closes it and opens the
  // race screen.
  const struct {
    int index;
    int64_t left;
    int starts;
    bool cardStays, raceOpens;
  } road[] = {{1, 600, 1, true, false}, {0, 600, 0, false, false}, {2, 600, 0, false, false},
              {1, -5, 0, false, true}};
  for (const auto& c : road) {
    starts = 0;
    auto* card = Open<UIRoadRaceStart>({std::any(c.index)});
    ASSERT_NE(card, nullptr);
    FixedSteps(2);
    card->activeState = entry(4, c.left);
    // The entry was put in by hand, so the card has to work out its time again before the button
    // is pressed.
    card->RefreshTime();
    card->OnClickStart();
    Frames(10);
    EXPECT_EQ(starts, c.starts) << "index " << c.index << ", " << c.left << " s left";
    EXPECT_EQ(ui.GetActiveByName("UIRoadRaceStart"), c.cardStays) << "index " << c.index;
    EXPECT_EQ(ui.GetActiveByName("UIRoadRace"), c.raceOpens) << "index " << c.index;
    // Either screen may be open after a case, and one left up would falsify the next case's
    // checks.
    ui.HideByName("UIRoadRaceStart");
    ui.HideByName("UIRoadRace");
    Frames(2);
  }

  // The badge card without a team: the join button leaves for the page of teams.
  auto* badge = Open<UIActTeamDetails>();
  ASSERT_NE(badge, nullptr);
  FixedSteps(2);
  badge->OnClickStart();
  Frames(5);
  EXPECT_FALSE(ui.GetActiveByName("UIActTeamDetails"));
  // With a team but no schedule entry known (not connected), both buttons open the ranking.
  GameUserService::Instance().GetCurUser("China", "cn", "Ann", nullptr);
  GameUserService::Instance().SetTeamId(9);
  // The two buttons lead elsewhere for a player without a team, so the loop means something only
  // once the team is really set.
  ASSERT_EQ(GameUserService::Instance().TeamId(), 9);
  for (bool close : {false, true}) {
    badge = Open<UIActTeamDetails>();
    FixedSteps(2);
    // The same card is closed in one round and started in the other; both must end at the ranking,
    // with the card gone and no level tried.
    close ? badge->OnClickClose() : badge->OnClickStart();
    ASSERT_TRUE(RunUntil([&] { return ui.GetActiveByName("UIActTeam"); }, 60)) << (close ? "close" : "start");
    EXPECT_FALSE(ui.GetActiveByName("UIActTeamDetails"));
    EXPECT_EQ(starts, 0);
    ui.HideByName("UIActTeam");
    Frames(2);
  }
  // The hook refers to a local counter and lives in a singleton, so it is taken out before the
  // counter goes away.
  LevelController::Instance().OnNoEnergy = nullptr;
  DeviceClock::Override(nullptr);
}

}  // namespace
}  // namespace brelm::paneltest
