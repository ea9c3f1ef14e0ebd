// A whole area furnished through the real panels on the virtual clock: the area button, every
// item of area 1 bought (stars fly, each piece builds), the chest opened and flown home, the
// new-area pop-up, area 2 on the home page; then a restart on the same data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/widgets.h"
#include "src/Script/UIScript/home/UIAreaItem.h"
#include "src/Script/UIScript/home/UIHomepage.h"
#include "src/Script/UIScript/home/UILockArea.h"
#include "src/app/GameObjectSp.h"
#include "engine/ui/text.h"
#include "src/Script/UIScript/home/UILockAreaBox.h"
#include "src/app/ClickUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AreaService.h"
#include "src/data/service/GameUserService.h"
#include "src/home/estate/AreaCnfController.h"
#include "src/home/estate/AreaController.h"
#include "src/home/estate/AreaHouse.h"
#include "src/home/estate/LockAreaController.h"
#include "src/ui/SCUtil.h"
#include "tests/src/estate/estate_boot.h"

namespace brelm {
namespace {

// The panel is on top and built (its template loads on later frames).
bool Top(const char* panel) {
  UIPanel* p = UIMananger::Instance().Created(panel);
  return UIMananger::Instance().GetPeekUIPanel() == panel && p && p->gameObject()->activeInHierarchy();
}

bool Masked(UIPanel* p) {
  engine::GameObject* m = p ? p->gameObject()->FindDeep("UpMaskBtn") : nullptr;
  return m && m->activeInHierarchy();
}

// The first row of the unlock panel whose buy button is showing, tapped.
bool TapFirstRow() {
  auto* panel = UIMananger::Instance().GetUIPanle<UILockArea>();
  if (!Top("UILockArea") || !panel || Masked(panel) || !panel->Grid) return false;
  for (engine::GameObject* row : panel->Grid->children()) {
    engine::GameObject* btn = row->FindDeep("GetBtn");
    auto* b = btn ? btn->GetComponent<engine::Button>() : nullptr;
    if (b && btn->activeInHierarchy() && btn->transform()->localScale.x > 0.99f) {
      b->onClick.Invoke();
      return true;
    }
  }
  return false;
}

bool HomeOpen() { return ClickUtil::Instance().HomePage && SCUtil::IsSlide && testing::HomeSettled(); }

// Area 1's row in the area list, finished, offers its view button: tapped.
bool TapViewOfArea1() {
  for (UIAreaItem* row : engine::FindObjectsOfType<UIAreaItem>()) {
    engine::GameObject* btn = row->NowIndex == 1 ? row->gameObject()->FindDeep("ViewBtn") : nullptr;
    if (btn && btn->activeInHierarchy()) {
      btn->GetComponent<engine::Button>()->onClick.Invoke();
      return true;
    }
  }
  return false;
}

int PiecesOf(int area) {
  AreaHouse* h = AreaController::Instance().House(area);
  return h ? int(h->gameObject()->childCount()) - 1 : -1;  // less the default look
}

TEST(EstateFlow, AreaOneFurnishedChestTakenAreaTwoShownAndKeptOverARestart) {
  const auto dir = estatetest::DataDir("flow");
  std::filesystem::remove_all(dir);
  estatetest::OnHomeScreen(dir, [] {
    AreaService& area = AreaService::Instance();
    GameUserService& user = GameUserService::Instance();
    ASSERT_EQ(area.AreaIndex(), 1);
    ASSERT_TRUE(AreaController::Instance().House(1)) << "the home page shows house 1";
    const int items = int(AreaCnfController::Instance().AreaCnfs->size());
    int cost = 0;
    for (const AreaCnf& r : *AreaCnfController::Instance().AreaCnfs) cost += r.Cost;
    user.AddStar(cost, "");
    const int coins = user.Coin();

    for (int bought = 0; bought < items; ++bought) {
      if (!Top("UILockArea")) {
        ASSERT_TRUE(testing::AdvanceUntil([] { return testing::TapWhenReady("AreaBtn", "UIMainControl"); }, 5))
            << bought;
      }
      ASSERT_TRUE(testing::AdvanceUntil(TapFirstRow, 5)) << "row " << bought << " could not be bought";
      const int stars = user.Star();
      // Stars fly, the panel closes and the piece builds on the home page's house.
      ASSERT_TRUE(testing::AdvanceUntil([&] { return int(area.AreaOld().size()) == bought + 1; }, 5));
      EXPECT_LT(user.Star(), stars);
      ASSERT_TRUE(testing::AdvanceUntil([&] { return PiecesOf(1) == bought + 1; }, 5));
      if (bought + 1 < items) {
        ASSERT_TRUE(testing::AdvanceUntil([] { return Top("UILockArea") || HomeOpen(); }, 10));
      }
    }
    EXPECT_EQ(user.Star(), 0);
    // After the last piece the unlock panel stamps its row and the chest opens.
    ASSERT_TRUE(testing::AdvanceUntil([] { return Top("UILockAreaBox"); }, 15));
    EXPECT_EQ(area.BoxIndex(), std::vector<int32_t>{1}) << "the chest is in the records before it opens";
    EXPECT_GT(user.Coin(), coins);
    auto boxes = engine::FindObjectsOfType<UILockAreaBox>();
    ASSERT_EQ(boxes.size(), 1u);
    UILockAreaBox* box = boxes.front();
    EXPECT_EQ(box->ShownSlots(), 5);
    box->OnClickBox();
    box->OnClickBox();  // ignored while the chest opens
    ASSERT_TRUE(testing::AdvanceUntil([&] { return box->ClickIndex == 1 && box->IsClick; }, 5));
    box->OnClickBox();
    // The rewards fly home, the panel closes, the whole house builds and the home comes back.
    ASSERT_TRUE(testing::AdvanceUntil([] { return !Top("UILockAreaBox"); }, 5));
    ASSERT_TRUE(testing::AdvanceUntil(HomeOpen, 20));

    ASSERT_TRUE(testing::TapWhenReady("AreaBtn", "UIMainControl"));
    ASSERT_TRUE(testing::AdvanceUntil([] { return Top("UINewArea"); }, 5));
    ASSERT_TRUE(testing::AdvanceUntil([] { return testing::TapWhenReady("UnlockBtn", "UINewArea"); }, 5));
    ASSERT_TRUE(testing::AdvanceUntil([] { return AreaController::Instance().House(2) != nullptr; }, 10));
    testing::AdvanceUntil([] { return false; }, 2.5);
    EXPECT_EQ(area.AreaIndex(), 2);
    EXPECT_FALSE(AreaController::Instance().House(1)) << "house 1 makes way for house 2";
    auto pages = engine::FindObjectsOfType<UIHomepage>();
    ASSERT_FALSE(pages.empty());
    auto* label = GameObjectSp::Find<engine::Text>(pages.front()->AreaBtn->gameObject(), "AreaText");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "区域 2");
  });
  estatetest::OnHomeScreen(dir, [] {
    EXPECT_EQ(AreaService::Instance().AreaIndex(), 2);
    EXPECT_TRUE(AreaService::Instance().AreaOld().empty());
    EXPECT_EQ(AreaService::Instance().BoxIndex(), std::vector<int32_t>{1});
    EXPECT_TRUE(AreaController::Instance().House(2));
    // The area list still holds area 1, finished: its viewer builds every piece of it.
    UIMananger::Instance().ShowByName("UIArea");
    ASSERT_TRUE(testing::AdvanceUntil([] { return Top("UIArea"); }, 5));
    ASSERT_TRUE(testing::AdvanceUntil(TapViewOfArea1, 5));
    ASSERT_TRUE(testing::AdvanceUntil([] { return AreaController::Instance().ViewHouse(1) != nullptr; }, 5));
    testing::AdvanceUntil([] { return false; }, 12);
    AreaHouse* viewed = AreaController::Instance().ViewHouse(1);
    ASSERT_TRUE(viewed);
    EXPECT_EQ(int(viewed->gameObject()->childCount()) - 1, 6) << "area 1's six pieces";
  });
  std::filesystem::remove_all(dir);
}

// Active houses on the home page's background (the area viewer's copies live elsewhere).
int HomeHouses() {
  engine::GameObject* bg = AreaController::Instance().HomeBG.Get();
  int n = 0;
  for (AreaHouse* h : engine::FindObjectsOfType<AreaHouse>())
    n += bg && h->gameObject()->activeInHierarchy() && h->gameObject()->parent() == bg;
  return n;
}

std::string AreaButtonProgress() {
  engine::GameObject* btn = engine::FindObject("AreaBtn");
  engine::GameObject* pro = btn ? btn->FindDeep("ProText") : nullptr;
  auto* t = pro ? pro->GetComponent<engine::Text>() : nullptr;
  return t ? t->text() : "";
}

// The developer panel's area row: the record is set to an area, then SetArea shows that area's
// house with the pieces its record holds in place of the previous one, recomputes the offer and
// refreshes the area button. The same area twice, and the last area (whose house is kept when
// it is finished), must still leave one house.
TEST(EstateFlow, SetAreaShowsTheStoredAreaInPlaceOfThePreviousOne) {
  const auto dir = estatetest::DataDir("setarea");
  std::filesystem::remove_all(dir);
  estatetest::OnHomeScreen(dir, [] {
    AreaService& area = AreaService::Instance();
    AreaCnfController& cnf = AreaCnfController::Instance();
    const int last = cnf.MaxIndex();
    ASSERT_GT(last, 3);
    struct Step {
      int to;
      std::vector<int32_t> bought;
    };
    const Step steps[] = {{3, {1, 2}}, {3, {1, 2}}, {last, {}}, {last, {1}}, {1, {}}};
    for (const Step& s : steps) {
      const int previous = area.AreaIndex();
      SCOPED_TRACE("area " + std::to_string(previous) + " -> " + std::to_string(s.to));
      area.SetAreaIndex(s.to);
      area.ClearAreaNow();
      area.ClearAreaOld();
      area.ClearAreaBoxIndex();
      for (int32_t id : s.bought) area.AddAreaOld(id);
      LockAreaController::Instance().SetArea(previous);
      const AreaNameCnf* name = cnf.FindAreaName(s.to);
      ASSERT_TRUE(name);
      const std::string progress = std::to_string(s.bought.size()) + "/" + std::to_string(name->UnlockNum);
      ASSERT_TRUE(testing::AdvanceUntil([&] {
        return AreaController::Instance().House(s.to) && AreaButtonProgress() == progress;
      }, 5)) << "area button: " << AreaButtonProgress();
      testing::AdvanceUntil([] { return false; }, 1);
      EXPECT_EQ(HomeHouses(), 1);
      EXPECT_EQ(PiecesOf(s.to), int(s.bought.size()));
      if (previous != s.to) {
        EXPECT_FALSE(AreaController::Instance().House(previous));
      }
      ASSERT_FALSE(area.AreaNow().empty()) << "something is on offer";
      for (int32_t id : s.bought)
        EXPECT_EQ(std::count(area.AreaNow().begin(), area.AreaNow().end(), id), 0) << "bought item " << id;
    }
  });
  std::filesystem::remove_all(dir);
}

TEST(EstateFlow, AChestLeftPendingByAnEndedRunIsGrantedFromTheAreaButton) {
  const auto dir = estatetest::DataDir("pending");
  std::filesystem::remove_all(dir);
  estatetest::OnHomeScreen(dir, [] {
    AreaService& area = AreaService::Instance();
    area.ClearAreaNow();
    for (int i = 1; i <= int(AreaCnfController::Instance().AreaCnfs->size()); ++i) area.AddAreaOld(i);
    const int coins = GameUserService::Instance().Coin();
    ASSERT_TRUE(testing::TapWhenReady("AreaBtn", "UIMainControl"));
    ASSERT_TRUE(testing::AdvanceUntil([] { return Top("UILockAreaBox"); }, 5));
    EXPECT_GT(GameUserService::Instance().Coin(), coins);
    EXPECT_EQ(area.BoxIndex(), std::vector<int32_t>{1});
  });
  std::filesystem::remove_all(dir);
}

TEST(EstateFlow, ARecordBeyondTheLastAreaLeavesAWorkingHomePageAndKeepsTheProgress) {
  const auto dir = estatetest::DataDir("beyond");
  std::filesystem::remove_all(dir);
  estatetest::OnHomeScreen(dir, [] {
    AreaService::Instance().SetAreaIndex(99);
    AreaService::Instance().AddAreaOld(2);
    GameUserService::Instance().AddStar(7, "");
  });
  estatetest::OnHomeScreen(dir, [] {
    // Settled (the boot asserts it), no house, and the button taps do nothing harmful.
    EXPECT_FALSE(AreaController::Instance().House(99));
    ASSERT_TRUE(testing::TapWhenReady("AreaBtn", "UIMainControl"));
    testing::AdvanceUntil([] { return false; }, 1);
    EXPECT_EQ(UIMananger::Instance().GetPeekUIPanel(), "UIMainControl");
    EXPECT_EQ(AreaService::Instance().AreaIndex(), 99);
    EXPECT_EQ(AreaService::Instance().AreaOld(), std::vector<int32_t>{2});
    EXPECT_EQ(GameUserService::Instance().Star(), 7);
  });
  std::filesystem::remove_all(dir);
}

TEST(EstateFlow, ViewingTheFinishedCurrentAreaLeavesTheHomePagesHouseInPlace) {
  const auto dir = estatetest::DataDir("viewer");
  std::filesystem::remove_all(dir);
  estatetest::OnHomeScreen(dir, [] {
    AreaService& area = AreaService::Instance();
    area.ClearAreaNow();
    for (int i = 1; i <= int(AreaCnfController::Instance().AreaCnfs->size()); ++i) area.AddAreaOld(i);
    area.AddAreaBoxIndex(1);
    AreaHouse* home = AreaController::Instance().House(1);
    ASSERT_TRUE(home);
    UIMananger::Instance().ShowByName("UIArea");
    ASSERT_TRUE(testing::AdvanceUntil([] { return Top("UIArea"); }, 5));
    ASSERT_TRUE(testing::AdvanceUntil(TapViewOfArea1, 5));
    ASSERT_TRUE(testing::AdvanceUntil([] { return AreaController::Instance().ViewHouse(1) != nullptr; }, 5));
    EXPECT_NE(AreaController::Instance().ViewHouse(1), home);
    // Past the viewer's whole build, then back to the list.
    testing::AdvanceUntil([] { return false; }, 12);
    ASSERT_TRUE(testing::TapWhenReady("CloseBtn", "UIAreaShow"));
    ASSERT_TRUE(testing::AdvanceUntil([] { return AreaController::Instance().ViewHouse(1) == nullptr; }, 5));
    EXPECT_EQ(AreaController::Instance().House(1), home);
    EXPECT_TRUE(home->gameObject()->activeInHierarchy()) << "the home background is shown again";
  });
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace brelm
