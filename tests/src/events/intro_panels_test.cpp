// The events' start and introduction cards opened through the panel manager from their real
// templates: what they show for a running, an ended and an unknown schedule, and their buttons.
#include <string>

#include "src/Script/UIScript/events/RegisterEventTypes.h"
#include "src/Script/UIScript/events/UIActFlyStart.h"
#include "src/Script/UIScript/events/UIActTeamDetails.h"
#include "src/Script/UIScript/events/UIBrelmPlantStart.h"
#include "src/Script/UIScript/events/UIRoadRaceStart.h"
#include "src/Script/UIScript/events/UITrophyStart.h"
#include "src/Script/UIScript/events/UITrophyDetails.h"
#include "src/app/DateTime.h"
#include "src/app/DeviceClock.h"
#include "src/app/ToolUtil.h"
#include "src/data/service/GameUserService.h"
#include "tests/src/panels/panel_fixture.h"

namespace brelm::paneltest {
namespace {

// Opens six event cards through the panel manager and checks the texts, countdowns and buttons
// bound from their templates. Set-up freezes the clock and writes the templates and their registry
// before the manager starts, so panels can be found by name. Cases then open a card, or change its
// schedule or index by hand, and read the result. A newly opened card masks its buttons, so fixed
// steps run before a press.
constexpr int64_t kNow = 1709294400;
// A name here is also the prefab's file name and the registry key. The first test opens each one
// and expects a UIEventIntro, so a panel of another kind does not belong in this list.
const char* kNames[] = {"UIActFlyStart",     "UITrophyStart",    "UITrophyDetails",
                        "UIBrelmPlantStart", "UIActTeamDetails", "UIRoadRaceStart"};

class IntroPanels : public PanelEnv {
 protected:
  void SetUp() override {
    PanelEnv::SetUp();
    RegisterEventTypes();
    // End times are built as local times, so a fixed zone keeps them the same on every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    // The device clock counts in milliseconds while kNow is in seconds.
    DeviceClock::Override([] { return kNow * 1000; });
    // The object stays open until the closing brace is added at the write. UIWait comes first, so
    // the cards' entries can each begin with a comma.
    std::string registry = R"({"UIWait": {"Path": "Assets/UIPrefab/UIWait.prefab", "LoadType": 1})";
    for (const char* n : kNames) {
      assets_.CopyFromAssets(std::string("Assets/UIPrefab/") + n + ".prefab");
      registry += std::string(R"(, ")") + n + R"(": {"Path": "Assets/UIPrefab/)" + n +
                  R"(.prefab", "LoadType": 1})";
    }
    assets_.Write("Resources/UIPathInfo.json", registry + "}");
    ASSERT_TRUE(InitManager());
    // The user record outlives a test, and a team left in it would change the button texts.
    GameUserService::Instance().Unload();
  }
  void TearDown() override {
    DeviceClock::Override(nullptr);
    PanelEnv::TearDown();
  }

  // A zero or negative `left` puts the end at or before the frozen now, which is how the ended
  // cases are made.
  static ActiveState Entry(int type, int64_t left, bool close = false) {
    ActiveState a;
    a.type = type;
    a.close = close;
    a.endTime = DateTime::FromUnixToLocal(kNow + left);
    return a;
  }
  static std::string Shown(const engine::Handle<engine::Text>& t) { return t ? t->text() : "<none>"; }
};

TEST_F(IntroPanels, EveryCardOpensFromItsTemplateWithItsPartsBound) {
  for (const char* n : kNames) {
    UIPanel* got = nullptr;
    bool maskedOnEntry = false;
    // The mask is read inside the callback because it lifts after one fixed step. By the time
    // RunUntil returns, that step may already have passed.
    UIMananger::Instance().ShowByName(n, [&](UIPanel* p) {
      got = p;
      auto* c = dynamic_cast<UIEventIntro*>(p);
      maskedOnEntry = c && c->UpMaskBtn && c->UpMaskBtn->activeSelf();
    });
    ASSERT_TRUE(RunUntil([&] { return got != nullptr; })) << n;
    auto* card = dynamic_cast<UIEventIntro*>(got);
    ASSERT_NE(card, nullptr) << n << " is not an event card";
    EXPECT_TRUE(card->DescribeText && card->BtnText && card->StartBtn && card->CloseBtn &&
                card->UpMaskBtn)
        << n;
    EXPECT_NE(Shown(card->DescribeText), "") << n;
    // The tap that opened it cannot press its buttons until one fixed step has passed.
    EXPECT_TRUE(maskedOnEntry) << n;
    FixedSteps(2);
    EXPECT_FALSE(card->UpMaskBtn->activeSelf()) << n;
    UIMananger::Instance().HideByName(n);
  }
}

TEST_F(IntroPanels, CountdownAndTextsFollowTheSchedule) {
  auto* fly = Open<UIActFlyStart>();
  ASSERT_NE(fly, nullptr);
  EXPECT_EQ(Shown(fly->TimeText), "--:--") << "offline: the schedule is unknown";
  // RefreshTime works from the card's own activeState, so setting it here replaces the unknown
  // schedule without a back end. 3725 seconds are 1 hour, 2 minutes and 5 seconds.
  fly->activeState = Entry(2, 3725);
  fly->RefreshTime();
  EXPECT_EQ(Shown(fly->TimeText), ToolUtil::Instance().StrTime(3725));
  EXPECT_EQ(Shown(fly->DescribeText), "通关关卡让飞机起飞来赢取惊人奖励！");
  EXPECT_EQ(Shown(fly->BtnText), "开始");
  EXPECT_TRUE(fly->CloseBtn->gameObject()->activeSelf());

  // Zero seconds left already counts as ended, and so does a closed entry with 600 seconds still
  // to go: the close flag outweighs the time.
  struct {
    int64_t left;
    bool close;
  } ended[] = {{0, false}, {-30, false}, {600, true}};
  for (auto e : ended) {
    fly->activeState = Entry(2, e.left, e.close);
    fly->RefreshTime();
    EXPECT_EQ(Shown(fly->TimeText), "结束") << e.left << (e.close ? " closed" : "");
    EXPECT_EQ(Shown(fly->DescribeText), "活动已结束");
    EXPECT_EQ(Shown(fly->BtnText), "结束");
    EXPECT_FALSE(fly->CloseBtn->gameObject()->activeSelf());
  }
}

TEST_F(IntroPanels, RoadRaceCardKnowsTeamOrNoTeam) {
  // The parameter picks the card's face: 0 invites the player to join a team, 1 to start the race.
  auto* road = Open<UIRoadRaceStart>({std::any(0)});
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->StartUIIndex, 0);
  EXPECT_EQ(Shown(road->BtnText), "加入");
  UIMananger::Instance().Hide<UIRoadRaceStart>();
  Frames(2);
  road = Open<UIRoadRaceStart>({std::any(1)});
  EXPECT_EQ(road->StartUIIndex, 1);
  EXPECT_EQ(Shown(road->BtnText), "开始");
  UIMananger::Instance().Hide<UIRoadRaceStart>();
  Frames(2);
  // Opened without a parameter it keeps the last one.
  road = Open<UIRoadRaceStart>();
  EXPECT_EQ(road->StartUIIndex, 1);

  // Without a team the join button only leaves the card (towards the page of teams).
  road->StartUIIndex = 0;
  FixedSteps(2);
  road->OnClickStart();
  EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UIRoadRaceStart"));
}

TEST_F(IntroPanels, RulesCardHasNoCountdownAndItsButtonCloses) {
  auto* rules = Open<UITrophyDetails>();
  ASSERT_NE(rules, nullptr);
  // The rules template has no time text, so the shared card code has to cope with an unbound
  // TimeText.
  EXPECT_FALSE(rules->TimeText);
  EXPECT_EQ(Shown(rules->BtnText), "知道了");
  FixedSteps(2);
  rules->OnClickStart();
  EXPECT_FALSE(UIMananger::Instance().GetActiveByName("UITrophyDetails"));
}

TEST_F(IntroPanels, TeamBadgeCardAsksANewPlayerToJoin) {
  // Set-up left no user, so this makes a new one, who has no team yet.
  GameUserService::Instance().GetCurUser("China", "cn", "Ann", nullptr);
  auto* badge = Open<UIActTeamDetails>();
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(Shown(badge->BtnText), "加入");
  UIMananger::Instance().Hide<UIActTeamDetails>();
  Frames(2);
  // The card chooses its label from the team id when it opens, so the id is set between hiding and
  // reopening.
  GameUserService::Instance().SetTeamId(9);
  badge = Open<UIActTeamDetails>();
  EXPECT_EQ(Shown(badge->BtnText), "开始");
}

}  // namespace
}  // namespace brelm::paneltest
