// The five pages on the real main screen: drags snap or flick, tab taps select with their
// animation, and both stop while swiping is forbidden; the page that becomes current is resumed
// once.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/events.h"
#include "engine/ui/widgets.h"
#include "src/app/ClickUtil.h"
#include "src/ui/ScrollItemUpdata.h"
#include "src/ui/SCUtil.h"
#include "src/ui/SrcollRectUpdata.h"
#include "tests/src/homescreen/home_boot.h"

namespace brelm::hometest {
namespace {

using engine::EventSystem;
using engine::Vec2;

// A drag across the open sky of the current page: a first move past the drag threshold, then
// `moves` steps of `step`, then the release where it stands.
void Drag(float step, int moves) {
  EventSystem& es = EventSystem::Get();
  Vec2 at{540, 1350};
  es.PointerDown(at);
  at.x += step > 0 ? 25 : -25;
  es.PointerMove(at);
  for (int i = 0; i < moves; ++i) {
    at.x += step;
    es.PointerMove(at);
  }
  es.PointerUp(at);
}

// A tap in the middle of the tab of `page`, where the player's finger lands.
void TapTab(int page) {
  engine::GameObject* tab = engine::FindObject("Tab" + std::to_string(page));
  ASSERT_NE(tab, nullptr);
  engine::Vec3 p = tab->transform()->position();
  engine::Rect r = tab->transform()->rect();
  Vec2 at{p.x + r.x + r.width / 2, p.y + r.y + r.height / 2};
  EventSystem::Get().PointerDown(at);
  EventSystem::Get().PointerUp(at);
}

float ViewPosition() {
  return SCUtil::srcollRectUpdata->_scrollRect->horizontalNormalizedPosition();
}

void ExpectOnPage(int page) {
  EXPECT_EQ(SCUtil::PageIndex, page);
  EXPECT_NEAR(ViewPosition(), SCUtil::PosArray[page], 1e-3);
  SrcollRectUpdata* bar = SCUtil::srcollRectUpdata.Get();
  for (int i = 0; i < SCUtil::PageAllNum; ++i)
    EXPECT_FLOAT_EQ(bar->DownArr[i]->rect()->sizeDelta.x, i == page ? 280 : 200) << "tab " << i;
}

TEST(HomePager, SwipesAndTabTapsTurnTheRealMainScreen) {
  OnNewHomeScreen("pager", [] {
    UIMainControl* main = Main();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(SCUtil::srcollRectUpdata);
    ExpectOnPage(2);
    // Nothing was resumed yet: the first selection of the current page resumes it.
    EXPECT_EQ(main->NowPageIndex, -1);
    TapTab(2);
    Seconds(0.4);
    EXPECT_EQ(main->NowPageIndex, 2);

    // The window is 540 pixels wide, half the design width: the flick threshold of 50 screen
    // pixels is 100 design units of finger movement.
    struct Case {
      const char* what;
      float step;
      int moves;
      int page;
    } cases[] = {
        {"flick left to the team page", -160, 1, 3},
        {"flick left to the ranking page", -160, 1, 4},
        {"flick left on the last page stays", -160, 1, 4},
        {"slow drag back past the midpoint", 20, 29, 3},
        {"slow drag short of the midpoint springs back", 20, 20, 3},
        {"a last movement of exactly the threshold is no flick", 100, 1, 3},
        {"just over the threshold is", 102, 1, 2},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Drag(c.step, c.moves);
      Seconds(0.5);
      ExpectOnPage(c.page);
      EXPECT_EQ(main->NowPageIndex, c.page);
    }

    // Tabs, with their animation: half way through, the shop tab is still growing.
    TapTab(0);
    Seconds(0.1);
    float growing = SCUtil::srcollRectUpdata->DownArr[0]->rect()->sizeDelta.x;
    EXPECT_GT(growing, 200);
    EXPECT_LT(growing, 280);
    Seconds(0.4);
    ExpectOnPage(0);
    EXPECT_EQ(main->NowPageIndex, 0);
    // The selected tab shows its name; the others hide theirs.
    EXPECT_TRUE(engine::FindObject("Tab0")->Find("Name")->activeSelf());
    EXPECT_FALSE(engine::FindObject("Tab2")->Find("Name")->activeSelf());
  });
}

TEST(HomePager, NothingTurnsWhileSwipingIsForbidden) {
  OnNewHomeScreen("locked", [] {
    SCUtil::IsSlide = false;
    Seconds(1.0 / 30);  // the tab bar mirrors the flag onto the view
    EXPECT_FALSE(SCUtil::srcollRectUpdata->_scrollRect->horizontal);
    Drag(-160, 1);
    Seconds(0.5);
    ExpectOnPage(2);
    TapTab(4);
    Seconds(0.5);
    ExpectOnPage(2);
    EXPECT_EQ(Main()->NowPageIndex, -1);

    SCUtil::IsSlide = true;
    Seconds(1.0 / 30);
    TapTab(4);
    Seconds(0.5);
    ExpectOnPage(4);
  });
}

// The coin counter turns the pager to the shop, as a tap would; not while an estate animation
// holds the home taps.
TEST(HomePager, TheCoinCounterTurnsToTheShopOnlyWhileHomeTapsAreOn) {
  OnNewHomeScreen("coin", [] {
    engine::Button* coin = Home()->GoldBtn->GetComponent<engine::Button>();
    ASSERT_NE(coin, nullptr);
    ClickUtil::Instance().HomePage = false;
    coin->onClick.Invoke();
    Seconds(0.5);
    ExpectOnPage(2);
    ClickUtil::Instance().HomePage = true;
    coin->onClick.Invoke();
    Seconds(0.5);
    ExpectOnPage(0);
    EXPECT_EQ(Main()->NowPageIndex, 0);
  });
}

}  // namespace
}  // namespace brelm::hometest
