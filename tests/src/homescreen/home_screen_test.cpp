// The main screen and its home page on a new player's first start, the whole game headless on
// the virtual clock: the loading progress the home page completes, the profile it shows, what a
// second entry does and does not redo, and the energy counter in its three states.
#include <regex>
#include <string>

#include "src/app/GameUtil.h"
#include "src/app/ObjectUtil.h"
#include "src/app/PosUtil.h"
#include "src/app/TimeUtil.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/GameUserService.h"
#include "src/home/HomeController.h"
#include "src/ui/LangController.h"
#include "src/ui/SCUtil.h"
#include "tests/src/homescreen/home_boot.h"

namespace brelm::hometest {
namespace {

int Count(const std::string& log, const std::string& needle) {
  int n = 0;
  for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
  return n;
}

TEST(HomeScreen, FirstStartLoadsToExactlyOneHundredAndShowsTheNewProfile) {
  std::string log;
  OnNewHomeScreen("first", [] {
    EXPECT_EQ(LoadController::Instance().LoadProgress(), 100.0f);
    UIHomepage* home = Home();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->EstateBuilt());
    EXPECT_TRUE(HomeController::Instance().MainPrefabFinish);
    EXPECT_EQ(TextUnder(home->GoldBtn.Get(), "NumText"), "200");
    EXPECT_EQ(TextUnder(home->LevelBtn->gameObject(), "Label"), LangController::Convert("关卡") + " 1");
    EXPECT_EQ(TextUnder(home->AreaBtn->gameObject(), "AreaText"), LangController::Convert("区域") + " 1");
    EXPECT_EQ(TextUnder(home->AreaBtn->gameObject(), "ProText"), "0/6");  // area 1 has six items
    // A new player starts with ten minutes of unlimited energy: the counter says so, with the
    // five energy on its badge and the time left, never a plain full counter with a clock.
    engine::GameObject* energy = Under(home->gameObject(), "Energy");
    // A tenth of a second after loading ended the energy timer has not ticked yet (it ticks
    // once a second): what the counter shows must not be the timer's placeholder count and clock.
    Seconds(0.1);
    EXPECT_TRUE(TimeUtil::IsFreePhy);
    EXPECT_TRUE(Under(energy, "NumDown")->activeInHierarchy());
    EXPECT_EQ(TextUnder(energy, "NumDownText"), "5");
    EXPECT_EQ(TextUnder(energy, "NumText"), "");
    EXPECT_TRUE(std::regex_match(TextUnder(energy, "EnergyTime"), std::regex("(9|10):[0-5][0-9]")))
        << TextUnder(energy, "EnergyTime");
    // Half a second after the page settled, the counters and buttons are handed to the controller
    // and their fly-to points measured.
    Seconds(0.5);
    HomeController& hc = HomeController::Instance();
    EXPECT_EQ(hc.LevelBtn.Get(), home->LevelBtn->gameObject());
    EXPECT_EQ(hc.GoldBtn.Get(), home->GoldBtn.Get());
    EXPECT_EQ(hc.HomeEnergyIcon.Get(), home->HomeEnergyIcon->gameObject());
    PosUtil& pos = PosUtil::Instance();
    EXPECT_NE(pos.HomeLevelPos.x, pos.HomeLevelPos.y);
    EXPECT_NE(pos.HomeGoldIconPos.x, pos.HomeGoldIconPos.y);
    EXPECT_NE(pos.HomeProps10006.x, pos.HomeProps10006.y);
    // Seen from the screen centre: the level button's point is its centre on screen, the
    // energy counter sits in the upper left quarter.
    const engine::Vec3 lv = home->LevelBtn->position();
    EXPECT_NEAR(pos.HomeLevelPos.x, lv.x - GameUtil::width() / 2, 1);
    EXPECT_NEAR(pos.HomeLevelPos.y, lv.y - GameUtil::height() / 2, 1);
    EXPECT_LT(pos.HomeProps10006.x, 0);
    EXPECT_GT(pos.HomeProps10006.y, 0);
    EXPECT_EQ(ObjectUtil::Instance().UIHomePage.Get(), home->gameObject());
    EXPECT_TRUE(testing::AdvanceUntil([] { return engine::World::Get().activeSceneName() == "GameMain"; }, 2));
  }, &log);
  EXPECT_EQ(Count(log, "隐私政策完成,添加:1,"), 1);
  EXPECT_EQ(Count(log, "主页预制体加载完成,添加:50,"), 1);
  EXPECT_EQ(Count(log, "刷新区域按钮完成,添加:49,"), 1);
  EXPECT_EQ(Count(log, "总进度:100"), 1);
  EXPECT_LT(log.find("总进度:100"), log.find("加载GameMain==========="));
}

TEST(HomeScreen, ShowingTheMainScreenAgainEntersItAgainWithoutRedoingTheLoadingSteps) {
  std::string log;
  OnNewHomeScreen("again", [] {
    UIMananger& ui = UIMananger::Instance();
    AchiService& achi = AchiService::Instance();
    const int entries = achi.EveryEnterNum();
    const engine::Vec2 level = PosUtil::Instance().HomeLevelPos;
    const size_t slides = SCUtil::SlideActionCount();
    for (int i = 1; i <= 2; ++i) {
      ui.Show<UIMainControl>();
      // Entering blocks the page's taps for one fixed step.
      Seconds(1.0 / 60);
      EXPECT_TRUE(testing::AdvanceUntil(Settled, 2));
      EXPECT_EQ(achi.EveryEnterNum(), entries + i);
    }
    EXPECT_EQ(SCUtil::SlideActionCount(), slides);
    EXPECT_EQ(LoadController::Instance().LoadProgress(), 100.0f);
    EXPECT_EQ(PosUtil::Instance().HomeLevelPos.x, level.x);
    EXPECT_EQ(PosUtil::Instance().HomeLevelPos.y, level.y);
    EXPECT_TRUE(HomeController::Instance().RefreshAreaBtn != nullptr);
  }, &log);
  EXPECT_EQ(Count(log, "预制体 加载完成"), 1);
  EXPECT_EQ(Count(log, "主页预制体加载完成"), 1);
}

TEST(HomeScreen, LeavingParksTheEstateUnderTheUiRootAndComingBackFadesIn) {
  OnNewHomeScreen("leave", [] {
    UIMananger& ui = UIMananger::Instance();
    ObjectUtil& objects = ObjectUtil::Instance();
    engine::GameObject* bg = objects.UIHomePageBG.Get();
    ASSERT_NE(bg, nullptr);
    ASSERT_EQ(bg->parent(), objects.UIHomePage.Get());
    ui.Hide<UIMainControl>();
    EXPECT_FALSE(SCUtil::IsSlide);
    EXPECT_EQ(bg->parent(), objects.UICanvas.Get());
    EXPECT_EQ(bg->GetSiblingIndex(), 0);
    // Still on screen for the 0.1 s fade, then gone; the estate stays behind every panel.
    EXPECT_TRUE(Main()->gameObject()->activeSelf());
    Seconds(0.15);
    EXPECT_FALSE(Main()->gameObject()->activeSelf());
    EXPECT_TRUE(bg->activeInHierarchy());

    ui.Show<UIMainControl>();
    ASSERT_TRUE(testing::AdvanceUntil([] { return SCUtil::IsSlide; }, 1));
    EXPECT_EQ(bg->parent(), objects.UIHomePage.Get());
    EXPECT_EQ(bg->GetSiblingIndex(), 0);
    const float early = Main()->UIGroup->alpha;
    EXPECT_LT(early, 0.5f);
    Seconds(0.35);
    EXPECT_FLOAT_EQ(Main()->UIGroup->alpha, 1.0f);
  });
}

// A language change re-localises the level and area labels through their refresh calls, and a
// won level shows on the level label without a new entry.
TEST(HomeScreen, LabelsFollowTheLanguageAndTheLevel) {
  OnNewHomeScreen("labels", [] {
    UIHomepage* home = Home();
    auto level = [&] { return TextUnder(home->LevelBtn->gameObject(), "Label"); };
    auto area = [&] { return TextUnder(home->AreaBtn->gameObject(), "AreaText"); };
    ASSERT_EQ(level(), "关卡 1");
    bool loaded = false;
    LangController::GetLangData(LangController::kArabic, [&] { loaded = true; });
    ASSERT_TRUE(testing::AdvanceUntil([&] { return loaded; }, 2));
    LangController::ExecuteRefreshCall();
    const std::string arLevel = LangController::Convert("关卡");
    ASSERT_NE(arLevel, "关卡");
    EXPECT_EQ(level(), arLevel + " 1");
    EXPECT_EQ(area(), LangController::Convert("区域") + " 1");
    GameUserService::Instance().SetLv(7);
    EXPECT_EQ(level(), arLevel + " 7");
    // The shadow copy under the label follows it.
    EXPECT_EQ(TextUnder(home->LevelBtn->gameObject(), "Shadow"), arLevel + " 7");
  });
}

// The counter polls the energy timer every half second; each case sets the state and waits.
TEST(HomeScreen, TheEnergyCounterShowsNormalFullAndUnlimitedEnergy) {
  OnNewHomeScreen("energy", [] {
    GameUserService& user = GameUserService::Instance();
    engine::GameObject* energy = Under(Home()->gameObject(), "Energy");
    ASSERT_NE(energy, nullptr);
    auto badge = [&] { return Under(energy, "NumDown")->activeInHierarchy(); };
    const std::string full = LangController::Convert("已满");

    // Unlimited energy ends: the plain counter, full.
    TimeUtil::SetFreeEnergyTime(TimeUtil::NowNetTime.AddSeconds(-1).ToString());
    Seconds(1.2);
    EXPECT_FALSE(TimeUtil::IsFreePhy);
    EXPECT_FALSE(badge());
    EXPECT_EQ(TextUnder(energy, "NumText"), "5");
    EXPECT_EQ(TextUnder(energy, "EnergyTime"), full);

    // Two spent: the count and the time to the next one.
    user.AddEnergy(-2, "test");
    Seconds(1.2);
    EXPECT_EQ(TextUnder(energy, "NumText"), "3");
    EXPECT_TRUE(std::regex_match(TextUnder(energy, "EnergyTime"), std::regex("(29|30):[0-5][0-9]")))
        << TextUnder(energy, "EnergyTime");

    // Unlimited again: the badge carries the real count, the count line the sign, the clock
    // the time left.
    TimeUtil::AddFreeEnergyTime(3600);
    Seconds(1.2);
    EXPECT_TRUE(badge());
    EXPECT_EQ(TextUnder(energy, "NumDownText"), "3");
    EXPECT_EQ(TextUnder(energy, "NumText"), "");
    EXPECT_TRUE(std::regex_match(TextUnder(energy, "EnergyTime"), std::regex("(59|60):[0-5][0-9]")))
        << TextUnder(energy, "EnergyTime");
  });
}

}  // namespace
}  // namespace brelm::hometest
