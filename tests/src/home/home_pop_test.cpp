// The home screen's arrival pop-up chain and its buttons, through the real panel manager with
// stand-in panels: which offer pops up, in what order, and when nothing may pop.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "src/app/ClickUtil.h"
#include "src/data/service/ActivityService.h"
#include "src/home/HomeController.h"
#include "src/home/HomePopController.h"
#include "src/shop/HomeGiftController.h"
#include "src/ui/UITips.h"
#include "tests/src/data/data_fixture.h"
#include "tests/src/panels/panel_fixture.h"

namespace brelm {
namespace {

using paneltest::CountingPanel;

// Every stand-in offer panel writes its name here when it opens.
std::vector<std::string>& Opened() {
  // One list serves the whole test program, so SetUp empties it before each test, and ArriveAt
  // looks only at what was added since it began.
  static std::vector<std::string> list;
  return list;
}

class OfferPanel : public CountingPanel {
 public:
  void OnEnter(const Params& p) override {
    Opened().push_back(TypeName());
    CountingPanel::OnEnter(p);
  }
};

#define HOME_TEST_PANEL(Cls, Name)                          \
  class Cls : public OfferPanel {                           \
   public:                                                  \
    static constexpr const char* kName = Name;              \
    std::string TypeName() const override { return kName; } \
  }
HOME_TEST_PANEL(WeekPanel, "UIWeekGift");
HOME_TEST_PANEL(SpecialPanel, "UISpecialOffer");
HOME_TEST_PANEL(RookiePanel, "UIRookieGif");
HOME_TEST_PANEL(EnergyPanel, "UIFreeEnergyJoin");

constexpr int64_t kDay = 86400;
// A Friday, so one day later is Saturday 2 March and five days later Wednesday 6 March. Noon UTC
// is 20:00 at UTC+8, so the weekday is the same on both calendars.
constexpr int64_t kFriday = testing::kNow;  // 2024-03-01 12:00 UTC
constexpr int64_t kSaturday = kFriday + kDay;
constexpr int64_t kWednesday = kFriday + 5 * kDay;

const char* kOfferRegistry = R"({
  "UIWait": {"Path": "Assets/UIPrefab/UIWait.prefab", "LoadType": 1},
  "TestPopup": {"Path": "Assets/UIPrefab/TestPopup.prefab", "LoadType": 1},
  "UIMainControl": {"Path": "Assets/UIPrefab/UIMainControl.prefab", "LoadType": 1},
  "UIWeekGift": {"Path": "Assets/UIPrefab/UIWeekGift.prefab", "LoadType": 1},
  "UISpecialOffer": {"Path": "Assets/UIPrefab/UISpecialOffer.prefab", "LoadType": 1},
  "UIRookieGif": {"Path": "Assets/UIPrefab/UIRookieGif.prefab", "LoadType": 1},
  "UIFreeEnergyJoin": {"Path": "Assets/UIPrefab/UIFreeEnergyJoin.prefab", "LoadType": 1}
})";

// SetUp writes these same rows to all three offer tables. The names tell the rows apart: index 2,
// counted from zero, is "pack C", and the full list has four rows.
const char* kPacks = R"([
  {"Name": "pack A", "Discount": "0.5", "Price": 1.99, "PropsClass": [{"PropsId": 10000, "PropsNum": 500}]},
  {"Name": "pack B", "Discount": "0.6", "Price": 2.99, "PropsClass": [{"PropsId": 10001, "PropsNum": 2}]},
  {"Name": "pack C", "Discount": "0.7", "Price": 4.99, "PropsClass": [{"PropsId": 10006, "PropsNum": 5}]},
  {"Name": "all three", "Discount": "0.4", "Price": 7.99, "PropsClass": []}
])";

class HomePopTest : public paneltest::PanelEnv {
 protected:
  void SetUp() override {
    PanelEnv::SetUp();
    Opened().clear();
    // The controller is a singleton, so its rotation would otherwise carry over from the test
    // before, and the expected first offer would depend on test order.
    HomeGiftController::Instance().ResetForTests();
    ClickUtil::Instance().HomePage = true;
    // Reg is a static member template, so each instance is a plain function pointer. That gives
    // all four pairs one type, which the braced list needs.
    for (auto [cls, reg] : {std::pair{"UIWeekGift", &Reg<WeekPanel>},
                            std::pair{"UISpecialOffer", &Reg<SpecialPanel>},
                            std::pair{"UIRookieGif", &Reg<RookiePanel>},
                            std::pair{"UIFreeEnergyJoin", &Reg<EnergyPanel>}}) {
      reg();
      assets_.Write(std::string("Assets/UIPrefab/") + cls + ".prefab",
                    paneltest::PanelTemplate(cls, true));
    }
    for (const char* t : {"WeekGift", "SpecialOfferGift", "RookieGift"})
      assets_.Write(std::string("Assets/Config/JsonCnf/giftpop/") + t + ".json", kPacks);
  }
  void TearDown() override {
    DeviceClock::Override(nullptr);
    PanelEnv::TearDown();
  }
  template <class T>
  static void Reg() {
    engine::ComponentRegistry::Get().Register(T::kName, [] { return std::make_unique<T>(); });
  }

  // A new player at `level`, both clocks at `device`.
  void Player(int level, int64_t device) {
    // The reset comes first, then the clocks, then the records, so anything that reads the time
    // while loading sees `device`. The level goes in last, on top of the loaded user record.
    // DeviceClock counts milliseconds, hence the factor of 1000.
    testing::ResetWorld();
    DeviceClock::Override([device] { return device * 1000; });
    TimeUtil::SetInitUtil(DateTime::FromUnixToLocal(device));
    testing::LoadAllRecords();
    GameUserService::Instance().SetLv(level);
  }
  // With `offersListed` false the offer registry is not written, so the offers have tables and
  // prefabs but no registry entry. The registry has to be in place before InitManager. A failed
  // ASSERT here ends only this helper, not the test that called it.
  void StartHome(bool offersListed = true) {
    if (offersListed) assets_.Write("Resources/UIPathInfo.json", kOfferRegistry);
    ASSERT_TRUE(InitManager());
    ASSERT_NE(Open<paneltest::MainPanel>(), nullptr);
  }
  // One arrival at the home screen at game time `t`; the offers it opened.
  std::vector<std::string> ArriveAt(int64_t t) {
    // Only the game time moves; the device clock stays where Player put it. A test can therefore
    // step past the pop-up spacing without changing the device's weekday.
    TimeUtil::NowTime = t;
    size_t before = Opened().size();
    HomePopController::Instance().JudgePop();
    Frames(30);
    // Copies just the names added by this arrival: with one entry before and two after, it takes
    // the entry at index 1.
    std::vector<std::string> got(Opened().begin() + static_cast<long>(before), Opened().end());
    // The player closes whatever offer popped, back to the main screen.
    for (const auto& name : got) UIMananger::Instance().HideByName(name);
    // Gives the closing panels time to go. An offer still on top would keep the next arrival from
    // popping anything.
    Frames(5);
    return got;
  }
  using Names = std::vector<std::string>;
};

TEST_F(HomePopTest, OffersPopInRotationAndNotTooOften) {
  Player(20, kSaturday);  // every offer is on offer on a Saturday at level 20
  StartHome();
  int64_t t = kSaturday;
  // The first arrival of a run pops at once; the rotation starts after a starter pack.
  EXPECT_EQ(ArriveAt(t), Names{"UISpecialOffer"});
  // This line and the next leave `t` alone, so both measure from the first pop. The pop at 181
  // seconds, one second after a refused arrival, shows that a refusal does not restart the
  // spacing.
  EXPECT_EQ(ArriveAt(t + 100), Names{});  // within the spacing
  EXPECT_EQ(ArriveAt(t + 180), Names{});  // spacing must be exceeded
  EXPECT_EQ(ArriveAt(t += 181), Names{"UIWeekGift"});
  EXPECT_EQ(ArriveAt(t += 181), Names{"UIRookieGif"});
  EXPECT_EQ(ArriveAt(t += 181), Names{"UISpecialOffer"});
  // Four pops went once round the three offers and one step further, so the rotation stands where
  // it did after the first special offer.
  EXPECT_EQ(HomeGiftController::Instance().Rotation(), 1);
}

TEST_F(HomePopTest, NothingPopsWhileAnotherPanelIsOnTopOrOpening) {
  Player(20, kSaturday);
  StartHome();
  // A panel above the main screen.
  ASSERT_NE(Open<paneltest::PopupPanel>(), nullptr);
  EXPECT_EQ(ArriveAt(kSaturday), Names{});
  UIMananger::Instance().HideByName("TestPopup");
  Frames(5);
  // A panel still opening counts as on top, in the very step it was asked for.
  UIMananger::Instance().ShowByName("TestPopup");
  // No frame runs between ShowByName and this arrival. With frames in between, the panel could
  // finish opening and the test would only repeat the case above.
  TimeUtil::NowTime = kSaturday + 1;
  HomePopController::Instance().JudgePop();
  Frames(30);
  EXPECT_TRUE(Opened().empty());
  UIMananger::Instance().HideByName("TestPopup");
  Frames(5);
  // Skipped arrivals did not move the rotation: the first pop is still the special offer.
  EXPECT_EQ(ArriveAt(kSaturday + 2), Names{"UISpecialOffer"});
}

TEST_F(HomePopTest, UnavailableOffersFallBackToTheStarterPack) {
  struct Case {
    const char* what;
    int level;
    int64_t device;
    // Offers expected from the first arrival and from a second one 200 seconds later, which is
    // beyond the 180-second spacing.
    Names first, second;
  };
  const Case cases[] = {
      // Level 9: no special offer yet, so the starter pack pops and the rotation stays put.
      {"level 9", 9, kWednesday, {"UIRookieGif"}, {"UIRookieGif"}},
      // Midweek: no weekly pack, so after the special offer comes the starter pack.
      {"Wednesday", 20, kWednesday, {"UISpecialOffer"}, {"UIRookieGif"}},
      // Level 8 has no offer at all.
      {"level 8", 8, kSaturday, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Game time does not run forward from case to case: the second starts 200 seconds before the
    // first one's last arrival, and the third goes back from Wednesday to Saturday. The rotation,
    // the panel manager and the player therefore all start afresh.
    HomeGiftController::Instance().ResetForTests();
    UIMananger::Instance().Reset();
    Player(c.level, c.device);
    StartHome();
    EXPECT_EQ(ArriveAt(c.device), c.first);
    EXPECT_EQ(ArriveAt(c.device + 200), c.second);
  }
}

TEST_F(HomePopTest, OfferPanelsOpenWithTheirRows) {
  Player(20, kSaturday);
  StartHome();
  HomeGiftService::Instance().SetRookieIndex(2);
  UIPanel* rookie = nullptr;
  // The panel arrives through the callback, so the test runs frames until the pointer is set
  // before it looks at the parameters.
  HomeGiftController::Instance().OpenRookieGift([&](UIPanel* p) { rookie = p; });
  ASSERT_TRUE(RunUntil([&] { return rookie != nullptr; }));
  auto* r = dynamic_cast<RookiePanel*>(rookie);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->lastParam.size(), 1u);
  // any_cast throws unless the stored type matches exactly, so this also checks that the panel
  // receives one row by value. The special offer below receives the whole table as a vector
  // instead.
  EXPECT_EQ(std::any_cast<GiftPopClass>(r->lastParam[0]).Name, "pack C");
  UIPanel* special = nullptr;
  HomeGiftController::Instance().OpenSpecialOffer([&](UIPanel* p) { special = p; });
  ASSERT_TRUE(RunUntil([&] { return special != nullptr; }));
  auto* s = dynamic_cast<SpecialPanel*>(special);
  ASSERT_EQ(s->lastParam.size(), 1u);
  EXPECT_EQ(std::any_cast<std::vector<GiftPopClass>>(s->lastParam[0]).size(), 4u);
}

TEST_F(HomePopTest, OffersWithoutPanelsAreNeverOnOfferAndSayItOnce) {
  Player(20, kSaturday);
  StartHome(/*offersListed=*/false);
  engine::ScopedLogCapture log;
  // Arrivals at 0, 200 and 400 seconds are each beyond the spacing, so it cannot be what keeps the
  // offers away.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ArriveAt(kSaturday + i * 200), Names{});
  HomeGiftController& gift = HomeGiftController::Instance();
  EXPECT_FALSE(gift.CheckWeek());
  EXPECT_FALSE(gift.CheckSpecialOffer());
  EXPECT_FALSE(gift.CheckRookie());
  // Three arrivals and the direct checks above all ask about these panels, yet each may log its
  // missing entry only once.
  for (const char* panel : {"UIWeekGift", "UISpecialOffer", "UIRookieGif"})
    EXPECT_EQ(log.Count(std::string(panel) + " is not in the panel registry"), 1u) << panel;
  EXPECT_EQ(HomeGiftService::Instance().SpecialOfferTime(), 0);  // no window was started
}

TEST_F(HomePopTest, AMissingOfferTableOpensNothing) {
  Player(20, kSaturday);
  std::filesystem::remove(assets_.path() / "Assets/Config/JsonCnf/giftpop/WeekGift.json");
  StartHome();
  engine::ScopedLogCapture log;
  // Calls the opener directly, past the rotation and spacing of JudgePop, so only the missing
  // table can stop the panel.
  HomeGiftController::Instance().OpenWeek();
  Frames(30);
  EXPECT_TRUE(Opened().empty());
  EXPECT_TRUE(log.Contains("Assets/Config/JsonCnf/giftpop/WeekGift.json"));
}

TEST_F(HomePopTest, EnergyButtonTipsOrOffers) {
  struct Case {
    bool unlimited;
    int energy;
    int cap;
    const char* tip;  // nullptr: the free-energy panel opens instead
  };
  // The 8/8 row shows that full is measured against MaxPhyNum and not against a fixed five.
  const Case cases[] = {
      {true, 5, 5, "无限体力中"},  // unlimited is checked before full
      {true, 2, 5, "无限体力中"},
      {false, 5, 5, "体力已满"},
      {false, 8, 8, "体力已满"},
      {false, 4, 5, nullptr},
  };
  Player(20, kSaturday);
  StartHome();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.energy) + "/" + std::to_string(c.cap));
    Opened().clear();
    // The first two cases expect the same words, as do the next two. Without clearing the text, a
    // tip left from the case before would pass for a new one.
    if (ComUtil::UITipsRef) ComUtil::UITipsRef->TipsText->SetText("");
    TimeUtil::IsFreePhy = c.unlimited;
    TimeUtil::MaxPhyNum = c.cap;
    GameUserService::Instance().SetEnergy(c.energy, "test");
    HomeController::Instance().OnClickEnergy();
    Frames(10);
    if (c.tip) {
      ASSERT_TRUE(ComUtil::UITipsRef);
      EXPECT_EQ(ComUtil::UITipsRef->TipsText->text(), c.tip);
      EXPECT_TRUE(Opened().empty());
    } else {
      EXPECT_EQ(Opened(), Names{"UIFreeEnergyJoin"});
      UIMananger::Instance().HideByName("UIFreeEnergyJoin");
      Frames(5);
    }
  }
  // These are static members and outlast the test, so they are set back for the tests that follow.
  TimeUtil::IsFreePhy = false;
  TimeUtil::MaxPhyNum = 5;
}

TEST_F(HomePopTest, UnbuiltPanelsAreSkippedWithALogLine) {
  Player(20, kSaturday);
  StartHome();
  engine::ScopedLogCapture log;
  HomeController& home = HomeController::Instance();
  home.OnClickSet();
  home.OnClickTrophy();
  home.OnClickCollect();
  Frames(10);
  for (const char* panel : {"UISet", "UITrophy", "UICollect"})
    EXPECT_EQ(log.Count(std::string("panel ") + panel + " is not in the panel registry"), 1u)
        << panel;
  // A skipped panel must leave nothing on the stack, or the home screen would no longer count as
  // being on top.
  EXPECT_EQ(Stack(), Names{"UIMainControl"});
}

TEST_F(HomePopTest, GuideCallbacksAreMulticastAndTheAreaStepContinuesThem) {
  Player(20, kSaturday);
  HomeController& home = HomeController::Instance();
  // Subscribers live for the run, so they hold their counters themselves.
  auto a = std::make_shared<int>(0), b = std::make_shared<int>(0);
  home.SetHomeGuideCall([a] { ++*a; });
  home.SetHomeGuideCall([b] { ++*b; });
  home.ExecuteGuideCall();
  EXPECT_EQ(*a, 1);
  EXPECT_EQ(*b, 1);
  // Any step other than kGuideLockArea must leave the callbacks alone, so the counter stays at 1
  // here and reaches 2 only after the step is set to that constant.
  ActivityService::Instance().SetGuideID(110);
  home.JudgeLockArea();
  EXPECT_EQ(*a, 1);
  ActivityService::Instance().SetGuideID(HomeController::kGuideLockArea);
  home.JudgeLockArea();
  EXPECT_EQ(*a, 2);
  EXPECT_EQ(*b, 2);
}

TEST_F(HomePopTest, LevelButtonIsIgnoredWhileHomeTapsAreOff) {
  Player(20, kSaturday);
  engine::ScopedLogCapture log;
  ClickUtil::Instance().HomePage = false;
  HomeController::Instance().OnClickLevel();
  // Despite its wording this is a trace line, expected even for an ignored tap. Seeing the first
  // mark without the second shows that the handler ran and stopped between the two.
  EXPECT_TRUE(log.Contains("OnClickLevel Crash 1"));
  EXPECT_FALSE(log.Contains("OnClickLevel Crash 2"));
  ClickUtil::Instance().HomePage = true;
}

}  // namespace
}  // namespace brelm
