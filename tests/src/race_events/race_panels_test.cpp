// The three events' start and end cards, opened through the panel manager from their real
// templates with the schedule in memory: what each says for a running, an ended, a closed and an
// unknown schedule, and where each of its buttons leads. And the input blocker they claim behind.
#include <optional>
#include <string>

#include "src/Script/UIScript/events/RegisterEventTypes.h"
#include "src/Script/UIScript/events/UIActFlyStart.h"
#include "src/Script/UIScript/events/UIBrelmPlantStart.h"
#include "src/Script/UIScript/events/UITrophyStart.h"
#include "src/level/RegisterLevelTypes.h"
#include "src/Script/UIScript/team/UINull.h"
#include "src/app/DateTime.h"
#include "src/app/DeviceClock.h"
#include "src/data/service/ActiveStateService.h"
#include "src/data/service/GameUserService.h"
#include "tests/src/panels/panel_fixture.h"

namespace brelm::paneltest {
namespace {

// Unix seconds. SetUp multiplies it by 1000 for the device clock and Schedule() counts end times
// from it, so the wall clock never decides whether an event runs.
constexpr int64_t kNow = 1709294400;
// SetUp gives each name a prefab copy and a registry entry, so a panel reached through a button
// must be listed too, not only the cards opened directly.
const char* kPanels[] = {"UITrophyStart", "UITrophy", "UIActFlyStart", "UIActFly",
                         "UIBrelmPlantStart", "UIBrelmPlant", "UINull"};

// None means no entry at all. Closed keeps an end time in the future, so it differs from Running
// by the close flag alone.
enum class Sched { None, Running, Ended, Closed };

// The schedule's memory, set by the test as if the service had answered.
struct ScheduleMemory : ActiveStateService {
  // Naming the member through the derived struct gets past protected access, while the pointer
  // keeps the type of the class that declares it. That is why it can be applied to the singleton,
  // which is no ScheduleMemory.
  static void Set(std::vector<ActiveState> list) {
    auto member = &ScheduleMemory::CacheData;
    ActiveStateService::Instance().*member = std::move(list);
  }
};

class RacePanels : public PanelEnv {
 protected:
  void SetUp() override {
    PanelEnv::SetUp();
    RegisterEventTypes();
    RegisterLevelTypes();
    // End times are built as local times, so the zone is pinned to make them equal on every
    // machine. tzset() makes the C library read the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    DeviceClock::Override([] { return kNow * 1000; });
    // The JSON object stays open here. UIWait comes first so that each pass of the loop can start
    // with a comma, and the closing brace is added when the file is written.
    std::string registry = R"({"UIWait": {"Path": "Assets/UIPrefab/UIWait.prefab", "LoadType": 1})";
    for (const char* n : kPanels) {
      assets_.CopyFromAssets(std::string("Assets/UIPrefab/") + n + ".prefab");
      registry += std::string(R"(, ")") + n + R"(": {"Path": "Assets/UIPrefab/)" + n + R"(.prefab", "LoadType": 1})";
    }
    assets_.CopyFromAssets("Assets/UIPrefab/common/GeneralRewardShow.prefab");
    assets_.Write("Resources/UIPathInfo.json", registry + "}");
    ASSERT_TRUE(InitManager());
    GameUserService::Instance().Unload();
  }
  // Schedule and clock belong to the whole process, so both are put back before the base fixture
  // goes down, or the next test would start with them.
  void TearDown() override {
    ActiveStateService::Instance().Unload();
    DeviceClock::Override(nullptr);
    PanelEnv::TearDown();
  }

  // The schedule the service answers from memory: `type` in the state `s`.
  static void Schedule(int type, Sched s) {
    std::vector<ActiveState> list;
    if (s != Sched::None) {
      ActiveState a;
      a.type = type;
      a.close = s == Sched::Closed;
      // Ended lies 5 seconds in the past, the other states two hours ahead.
      a.endTime = DateTime::FromUnixToLocal(kNow + (s == Sched::Ended ? -5 : 7200));
      list.push_back(a);
    }
    // Runs for None as well: the empty list replaces the entry a previous case left behind.
    ScheduleMemory::Set(list);
  }
  // A missing text becomes a visible mismatch in the failure message instead of a null
  // dereference.
  static std::string Shown(const engine::Handle<engine::Text>& t) { return t ? t->text() : "<none>"; }
  static bool Up(const char* n) { return UIMananger::Instance().GetActiveByName(n); }
  // Call it after every open, click or hide and before the checks, so the panel manager has had
  // steps and frames to carry the change out.
  void Settle() {
    FixedSteps(2);
    Frames(30);
  }
};

TEST_F(RacePanels, TheCupsCardClosesWhileTheCupRunsAndLeadsToTheRankingAfter) {
  // Both buttons are tried in each state. Ended and None show the same description, but only Ended
  // leads on to the ranking; without an entry either button just closes the card.
  struct {
    Sched sched;
    bool close;  // the close button, else the start button
    bool ranking;
    const char* describe;
  } cases[] = {
      {Sched::Running, false, false, "通关收集奖杯以获得惊人奖励！"},
      {Sched::Running, true, false, "通关收集奖杯以获得惊人奖励！"},
      {Sched::Ended, false, true, "活动已结束"},
      {Sched::Ended, true, true, "活动已结束"},
      {Sched::None, false, false, "活动已结束"},
      {Sched::None, true, false, "活动已结束"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.sched)) + (c.close ? " close" : " start"));
    Schedule(1, c.sched);
    auto* card = Open<UITrophyStart>();
    ASSERT_NE(card, nullptr);
    Settle();
    EXPECT_EQ(Shown(card->DescribeText), c.describe);
    EXPECT_EQ(Shown(card->TimeText), c.sched == Sched::Running ? "开始" : "结束");
    if (c.close)
      card->OnClickClose();
    else
      card->OnClickStart();
    Settle();
    EXPECT_FALSE(Up("UITrophyStart"));
    EXPECT_EQ(Up("UITrophy"), c.ranking);
    // The ranking opened by an Ended case must be gone before the None cases, which expect it not
    // to be up.
    UIMananger::Instance().HideByName("UITrophy");
    Settle();
  }
}

TEST_F(RacePanels, TheRacesCardAfterTheEndHidesItsCloseAndOpensTheRace) {
  // For the race, a passed end and a set close flag must look the same: the close button is hidden
  // and the start button leads on.
  for (Sched s : {Sched::Ended, Sched::Closed}) {
    Schedule(2, s);
    auto* card = Open<UIActFlyStart>();
    ASSERT_NE(card, nullptr);
    Settle();
    EXPECT_EQ(Shown(card->TimeText), "结束");
    EXPECT_EQ(Shown(card->DescribeText), "活动已结束");
    EXPECT_FALSE(card->CloseBtn->gameObject()->activeSelf());
    card->OnClickStart();
    Settle();
    EXPECT_FALSE(Up("UIActFlyStart"));
    EXPECT_TRUE(Up("UIActFly")) << "the race opens and claims its end";
    UIMananger::Instance().HideByName("UIActFly");
    Settle();
  }
  // The passes above hid the close button, so this also checks that a running event shows it
  // again.
  Schedule(2, Sched::Running);
  auto* card = Open<UIActFlyStart>();
  Settle();
  EXPECT_TRUE(card->CloseBtn->gameObject()->activeSelf());
  EXPECT_EQ(Shown(card->BtnText), "开始");
}

TEST_F(RacePanels, ThePlantsCardAfterTheEndLeadsToThePlantWhoseCloseClaims) {
  // Closing the card leads to the plant in every state but Running. The Closed row with close set
  // calls the handler directly, although its button is hidden.
  struct {
    Sched sched;
    bool close;
    bool plant;  // the plant panel opens
    const char* describe;
    bool closeShown;
  } cases[] = {
      {Sched::Closed, false, true, "活动已结束", false},
      {Sched::Closed, true, true, "活动已结束", false},
      {Sched::Ended, true, true, "活动已结束", true},
      {Sched::Running, true, false, "通关收集水滴让植物生长并获得丰厚奖励！", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.sched)) + (c.close ? " close" : " start"));
    Schedule(5, c.sched);
    auto* card = Open<UIBrelmPlantStart>();
    ASSERT_NE(card, nullptr);
    Settle();
    EXPECT_EQ(Shown(card->DescribeText), c.describe);
    EXPECT_EQ(card->CloseBtn->gameObject()->activeSelf(), c.closeShown);
    if (c.sched == Sched::Closed) EXPECT_EQ(Shown(card->TimeText), "--:--") << "a closed entry has no countdown";
    if (c.close)
      card->OnClickClose();
    else
      card->OnClickStart();
    Settle();
    EXPECT_FALSE(Up("UIBrelmPlantStart"));
    EXPECT_EQ(Up("UIBrelmPlant"), c.plant);
    UIMananger::Instance().HideByName("UIBrelmPlant");
    Settle();
  }
  // Without an entry the card keeps its template's texts.
  Schedule(5, Sched::None);
  auto* card = Open<UIBrelmPlantStart>();
  Settle();
  EXPECT_EQ(Shown(card->BtnText), "开始");
}

TEST_F(RacePanels, TheBlockerOpensOnceAndOneHideRemovesIt) {
  int opened = 0;
  // Both requests are made before any frame runs, so the second arrives while the first may still
  // be opening.
  for (int i = 0; i < 2; ++i) UIMananger::Instance().ShowByName("UINull", [&](UIPanel*) { ++opened; });
  Settle();
  EXPECT_TRUE(Up("UINull"));
  int blockers = 0;
  // The list is walked because a lookup by name could not tell one blocker from two. Empty handles
  // count as 0.
  for (auto& h : UIMananger::Instance().ShowPanel) blockers += h && h->gameObject()->name() == "UINull" ? 1 : 0;
  EXPECT_EQ(blockers, 1);
  UIMananger::Instance().HideByName("UINull");
  Settle();
  EXPECT_FALSE(Up("UINull"));
  // Only a lower bound: whether the second request also calls back is left open.
  EXPECT_GE(opened, 1);
}

}  // namespace
}  // namespace brelm::paneltest
