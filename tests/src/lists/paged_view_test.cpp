// The home screen's five pages: swipes snap to a page or flick one further, tab taps select a
// page with their animation, both act only while swiping is allowed, and a list on a page hands
// drags across its direction to the pages view.
#include <cmath>
#include <string>

#include "engine/platform/log.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "src/ui/CustomScrollRect.h"
#include "src/ui/ItemWHSet.h"
#include "src/ui/ScrollItemBtn.h"
#include "src/ui/ScrollItemUpdata.h"
#include "src/ui/ScrollRectOver.h"
#include "src/ui/ScrollUpItem.h"
#include "src/ui/SrcollRectUpdata.h"
#include "tests/src/lists/list_fixture.h"

namespace brelm::liststest {
namespace {

using engine::EventSystem;
using engine::GameObject;
using engine::Vec2;

// Pages view (a horizontal CustomScrollRect over five 1080-wide pages with a vertical list in
// the upper half of page 2), the tab bar with five backgrounds and five buttons, the tuning
// field and the delta label.
std::string HomeTemplate() {
  std::string pages, bgs, tabs, down, btn, item;
  // Entry i of each fragment belongs to page i. Only page 2 gets a nested list, so the other four
  // pages offer nothing that could take a drag before the pages view.
  for (int i = 0; i < 5; ++i) {
    std::string n = std::to_string(i);
    std::string list = i != 2 ? "" : R"(, "children": [{"name": "List",
        "rect": {"anchorMin": [0, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Image", "color": "#FFFFFF"},
          {"type": "CustomScrollRect", "content": "ListContent", "horizontal": false, "vertical": true,
           "movementType": "Unrestricted", "inertia": false}],
        "children": [{"name": "ListContent", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1],
          "pivot": [0.5, 1], "sizeDelta": [0, 3000]}}]}])";
    pages += std::string(i ? "," : "") + R"({"name": "Page)" + n +
             R"(", "components": [{"type": "Image", "color": "#E8F4FF"}])" + list + "}";
    // The comma trails here, unlike in the other fragments, because bgs is joined directly in
    // front of tabs in one children array.
    bgs += R"({"name": "Bg)" + n + R"(", "rect": {"sizeDelta": [200, 200]},
        "components": [{"type": "Image"}, {"type": "ScrollItemUpdata"}]},)";
    tabs += std::string(i ? "," : "") + R"({"name": "Tab)" + n + R"(", "rect": {"sizeDelta": [200, 200]},
        "components": [{"type": "Image"}, {"type": "Button"},
                       {"type": "ScrollUpItem", "Icon": "Icon", "Name": "Name"}],
        "children": [{"name": "Icon", "components": [{"type": "Image"}]},
                     {"name": "Name", "components": [{"type": "Text", "text": "tab"}]}]})";
    // These three fragments are references by name in page order. Tab(i), BgWidth(i) and
    // ExpectSelected index the resulting arrays by page, so a change of order here would make them
    // check the wrong tab.
    down += std::string(i ? "," : "") + R"({"ref": "Bg)" + n + R"(", "component": "ScrollItemUpdata"})";
    btn += std::string(i ? "," : "") + R"({"ref": "Tab)" + n + R"(", "component": "ScrollUpItem"})";
    item += std::string(i ? "," : "") + R"({"ref": "Tab)" + n + R"(", "component": "Button"})";
  }
  // The content is 5400 wide, which is five pages of 1080, and its pivot is on the left edge. A
  // sixth page would need this width changed as well as the loop above.
  return R"({"name": "Home", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "children": [
      {"name": "Pages", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "components": [{"type": "Image", "color": "#FFFFFF"},
         {"type": "CustomScrollRect", "content": "Content", "horizontal": true, "vertical": false,
          "horizontalScrollbar": "/Bar"},
         {"type": "ScrollRectOver", "srcollRectUpdata": {"ref": "/TabBar", "component": "SrcollRectUpdata"},
          "_InputField": "/Tune", "DexText": "/Dex"}],
       "children": [{"name": "Content",
         "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [5400, 0]},
         "components": [{"type": "GridLayoutGroup", "constraint": "FixedRowCount", "constraintCount": 1},
                        {"type": "ItemWHSet"}],
         "children": [)" + pages + R"(]}]},
      {"name": "Bar", "components": [{"type": "Scrollbar"}]},
      {"name": "NowBar", "components": [{"type": "Scrollbar"}]},
      {"name": "BGImg", "components": [{"type": "Image"}]},
      {"name": "Tune", "components": [{"type": "InputField"}]},
      {"name": "Dex", "components": [{"type": "Text"}]},
      {"name": "TabBar", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                 "sizeDelta": [0, 200]},
       "components": [
         {"type": "SrcollRectUpdata", "_scrollRect": {"ref": "/Pages", "component": "CustomScrollRect"},
          "ReferToBar": {"ref": "/Bar", "component": "Scrollbar"},
          "NowBar": {"ref": "/NowBar", "component": "Scrollbar"},
          "DownArr": [)" + down + R"(], "BtnArr": [)" + btn + R"(], "BGImg": "/BGImg"},
         {"type": "ScrollItemBtn", "ItemBtn": [)" + item + R"(]}],
       "children": [)" + bgs + tabs + R"(]}]})";
}

class PagedView : public ListEnv {
 protected:
  // The base class must run first, since it resets the object tree and creates the canvas that
  // Build hangs the template under. The pointers taken afterwards belong to that tree and are of
  // no use once TearDown has reset it.
  void SetUp() override {
    ListEnv::SetUp();
    home_ = Build(HomeTemplate());
    ASSERT_NE(home_, nullptr);
    pages_ = home_->Find("Pages")->GetComponent<CustomScrollRect>();
    over_ = home_->Find("Pages")->GetComponent<ScrollRectOver>();
    bar_ = home_->Find("TabBar")->GetComponent<SrcollRectUpdata>();
    ASSERT_TRUE(pages_ && over_ && bar_);
    // No host here to run the layout each frame: lay the pages out once.
    engine::LayoutSystem::Rebuild(home_);
    // Registered before the first frame and before InitPageIndex, so that a notice raised while
    // opening would be counted and the opening test could see it.
    SCUtil::AddSlideAction(kSlideId, [this] { ++slides_; });
    Frames(1);  // starts: the tab bar is published, the buttons wired
    ASSERT_EQ(SCUtil::srcollRectUpdata.Get(), bar_);
    // Has to follow the frame above, because the tab bar is published and wired only when its
    // components start.
    bar_->InitPageIndex(SCUtil::PageIndex);
    Frames(1);
  }
  void TearDown() override {
    // The action captures this and is held outside the fixture, and the base TearDown does not
    // clear it. Left in place, it would point at a destroyed test object.
    SCUtil::RemoveSlideAction(kSlideId);
    ListEnv::TearDown();
  }

  // Runs from 0 at the first page to 1 at the last, so neighbouring pages are 0.25 apart.
  float Position() const { return pages_->horizontalNormalizedPosition(); }
  // A drag on the lower half of the current page: `moves` steps of `step` each after a first
  // move that passes the drag threshold; then the release without further movement.
  static void Drag(Vec2 step, int moves, Vec2 start = {540, 500}) {
    auto& es = EventSystem::Get();
    es.PointerDown(start);
    // Scales the step so that its longer axis is 25 while its direction stays the same: {-80, 10}
    // becomes {-25, 3.125}. A list that chooses a direction at the start of the drag thus sees the
    // same slant as in the later moves. A zero step would divide by zero.
    Vec2 at = start + step * (25.0f / std::max(std::fabs(step.x), std::fabs(step.y)));
    es.PointerMove(at);
    for (int i = 0; i < moves; ++i) {
      // Each of these moves differs from the one before by exactly `step`, so with at least one
      // move the last movement, which decides a flick, is `step` and not the shorter first move.
      at = at + step;
      es.PointerMove(at);
    }
    es.PointerUp(at);
  }
  // Longer than both the 0.3 s page move and the 0.2 s tab resize, so every check after it sees
  // the final state.
  void Settle() { Seconds(0.4); }
  ScrollUpItem* Tab(int i) const { return bar_->BtnArr[i].Get(); }
  float BgWidth(int i) const { return bar_->DownArr[i]->transform()->sizeDelta.x; }
  // Looks at all five tabs and not just the chosen one, so a tab that keeps its highlight after
  // losing the selection fails too.
  void ExpectSelected(int page) {
    EXPECT_EQ(SCUtil::PageIndex, page);
    EXPECT_NEAR(Position(), SCUtil::PosArray[page], 1e-3);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE("tab " + std::to_string(i));
      const bool on = i == page;
      EXPECT_FLOAT_EQ(BgWidth(i), on ? 280 : 200);
      EXPECT_FLOAT_EQ(Tab(i)->transform()->sizeDelta.x, on ? 280 : 200);
      EXPECT_EQ(Tab(i)->Name->gameObject()->activeSelf(), on);
      EXPECT_FLOAT_EQ(Tab(i)->Icon->localPosition().y, on ? 50 : -20);
      EXPECT_NEAR(Tab(i)->Icon->localScale.x, on ? 1 : 0.8f, 1e-4);
    }
  }

  static constexpr const char* kSlideId = "test.slides";
  GameObject* home_ = nullptr;
  CustomScrollRect* pages_ = nullptr;
  ScrollRectOver* over_ = nullptr;
  SrcollRectUpdata* bar_ = nullptr;
  // Counts slide notices. Tests that loop over cases set it back to 0 after positioning the view,
  // so that only the gesture is counted.
  int slides_ = 0;
};

TEST_F(PagedView, OpensOnTheMiddlePageWithoutMotionOrNotice) {
  ExpectSelected(2);
  EXPECT_EQ(slides_, 0);
  // One cell is one screen; the inset is not measured yet (-1), so a unit taller.
  auto* grid = home_->Find("Pages/Content")->GetComponent<engine::GridLayoutGroup>();
  EXPECT_FLOAT_EQ(grid->cellSize.x, 1080);
  EXPECT_FLOAT_EQ(grid->cellSize.y, 1921);
}

// Swipes on a pages view that rests on `from`: each drag's last movement decides a flick.
TEST_F(PagedView, SwipesSnapToThePageTheyEndNearOrFlickOneFurther) {
  // The halfway point is 540. Steps of 20 are below the flick threshold of 50, so distance
  // decides: 29 of them make 580 and reach page 3, while 20 make 400, or 425 with the first move,
  // and spring back. Eight steps of 80 make 640, where the nearest page is already 3, and the
  // flick must not add another.
  struct Case {
    const char* what;
    int from;
    Vec2 step;
    int moves;
    int page;
  } cases[] = {
      {"slow drag past the midpoint snaps to the nearer page", 2, {-20, 0}, 29, 3},
      {"slow drag short of the midpoint springs back", 2, {-20, 0}, 20, 2},
      {"flick left turns one page", 2, {-80, 0}, 1, 3},
      {"flick right turns one page back", 2, {80, 0}, 1, 1},
      {"fast flick already past the midpoint does not skip a page", 2, {-80, 0}, 8, 3},
      {"a last movement of exactly the threshold is no flick", 2, {-50, 0}, 1, 2},
      {"just over the threshold is", 2, {-50.5f, 0}, 1, 3},
      {"flick left on the last page stays", 4, {-80, 0}, 1, 4},
      {"flick right on the first page stays", 0, {80, 0}, 1, 0},
      {"flick from page 0 to page 1", 0, {-80, 0}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bar_->InitPageIndex(c.from);
    Frames(1);
    slides_ = 0;
    Drag(c.step, c.moves);
    Settle();
    ExpectSelected(c.page);
    // One notice is expected even when the view springs back or is already at an end page: it
    // marks a finished swipe, not a change of page.
    EXPECT_EQ(slides_, 1);
  }
}

TEST_F(PagedView, FlicksTurnThroughAllFivePagesAndTheBackdropShowsNearTheEnds) {
  auto* backdrop = home_->Find("BGImg");
  // Starts from page 2. The third flick finds no page to the right and must leave the view on page
  // 4.
  for (int page : {3, 4, 4}) {
    Drag({-80, 0}, 1);
    Settle();
    ExpectSelected(page);
  }
  EXPECT_TRUE(backdrop->activeSelf());
  EXPECT_NEAR(home_->Find("NowBar")->GetComponent<engine::Scrollbar>()->value(), 1, 1e-3);
  for (int page : {3, 2, 1, 0}) {
    Drag({80, 0}, 1);
    Settle();
    ExpectSelected(page);
    EXPECT_EQ(backdrop->activeSelf(), page == 0 || page == 4) << page;
  }
}

TEST_F(PagedView, APositionExactlyHalfwaySnapsToTheLowerPage) {
  // Multiplying by 4 gives the page scale: 0.625 is 2.5 and goes down to 2, 0.6251 is 2.5004 and
  // goes up to 3, 0.37 is 1.48 and gives 1. Positions outside 0 to 1, which an overdrag can
  // produce, are held to the first or last page. The halfway values are exact in binary, so the
  // ties are real ones.
  struct Case {
    float position;
    int page;
  } cases[] = {{0.625f, 2}, {0.6251f, 3}, {0.125f, 0}, {0.875f, 3}, {1.3f, 4}, {-0.2f, 0}, {0.37f, 1}};
  for (const Case& c : cases) EXPECT_EQ(ScrollRectOver::NearestPage(c.position), c.page) << c.position;
}

TEST_F(PagedView, TheTuningFieldSetsTheFlickThresholdAndTheLabelShowsTheLastMove) {
  auto* tune = home_->Find("Tune")->GetComponent<engine::InputField>();
  auto* dex = home_->Find("Dex")->GetComponent<engine::Text>();
  tune->SetText("100");
  Drag({-80, 0}, 1);
  Settle();
  EXPECT_FLOAT_EQ(SCUtil::RollDistance, 100);
  // The label holds the last movement alone; the whole drag, with its first move of 25, came to
  // 105.
  EXPECT_EQ(dex->text(), "-80");
  ExpectSelected(2);  // 80 is no flick any more
  // Text that is not a number leaves the earlier threshold of 100 in force, so the drag of 120
  // below still counts as a flick.
  tune->SetText("fast");
  Drag({-120, 0}, 1);
  Settle();
  EXPECT_FLOAT_EQ(SCUtil::RollDistance, 100);
  ExpectSelected(3);
}

TEST_F(PagedView, TabTapsSelectWithAnimationAndNotify) {
  auto* tab4 = home_->Find("TabBar/Tab4")->GetComponent<engine::Button>();
  tab4->Press();
  Seconds(0.1);
  // Halfway through the 0.3 s move and the 0.2 s resize.
  EXPECT_GT(Position(), 0.5f);
  EXPECT_LT(Position(), 0.99f);
  EXPECT_GT(BgWidth(4), 200);
  EXPECT_LT(BgWidth(4), 280);
  EXPECT_TRUE(engine::Tweens::IsTweening(Tab(4)->Name.Get()));
  Settle();
  ExpectSelected(4);
  EXPECT_EQ(slides_, 1);
  // The selected tab again: no new pop, but the view still moves and the notice runs.
  pages_->SetHorizontalNormalizedPosition(0.9f);
  tab4->Press();
  // Checked before any frame has passed, while a newly started tween would still be running.
  EXPECT_FALSE(engine::Tweens::IsTweening(Tab(4)->Name.Get()));
  Settle();
  ExpectSelected(4);
  EXPECT_EQ(slides_, 2);
}

TEST_F(PagedView, NothingActsWhileSwipingIsOff) {
  SCUtil::IsSlide = false;
  // The pages view picks up the switch during a frame, so `horizontal` can be checked only after
  // one has run.
  Frames(1);
  EXPECT_FALSE(pages_->horizontal);
  home_->Find("TabBar/Tab0")->GetComponent<engine::Button>()->Press();
  Drag({-80, 0}, 3);
  // Calls the handler directly, without the button, to show that a call from code is held back as
  // well.
  bar_->gameObject()->GetComponent<ScrollItemBtn>()->OnClickItem(1);
  Settle();
  ExpectSelected(2);
  EXPECT_EQ(slides_, 0);
  // Back on: the very same gestures act again.
  SCUtil::IsSlide = true;
  Frames(1);
  EXPECT_TRUE(pages_->horizontal);
  home_->Find("TabBar/Tab0")->GetComponent<engine::Button>()->Press();
  Settle();
  ExpectSelected(0);
  Drag({-80, 0}, 1);
  Settle();
  ExpectSelected(1);
  // One notice for the tap and one for the flick; the three blocked attempts further up added
  // none.
  EXPECT_EQ(slides_, 2);
}

TEST_F(PagedView, AListOnAPageHandsCrossDragsToThePagesView) {
  auto* list = home_->Find("Pages/Content/Page2/List")->GetComponent<CustomScrollRect>();
  ASSERT_EQ(list->enclosing(), pages_);
  ASSERT_EQ(pages_->enclosing(), nullptr);
  // The list is unrestricted and has no inertia, so a vertical drag leaves an offset that stays.
  // This is what lets the test tell from the content position alone whether the list took the
  // drag.
  auto* list_content = list->content.Get();
  struct Case {
    const char* what;
    Vec2 step;
    bool listMoves;
    int page;
  } cases[] = {
      {"mostly horizontal goes to the pages", {-80, 10}, false, 3},
      {"mostly vertical scrolls the list", {10, 80}, true, 2},
      {"exactly diagonal counts as vertical", {60, 60}, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bar_->InitPageIndex(2);
    list_content->anchoredPosition = {0, 0};
    Frames(1);
    slides_ = 0;
    // Starts at height 1500, in the upper half of the 1920-high screen where the list lies. The
    // default start at 500 would miss it and reach the page directly.
    Drag(c.step, 1, {540, 1500});
    Settle();
    EXPECT_EQ(list_content->anchoredPosition.y != 0, c.listMoves);
    EXPECT_FLOAT_EQ(list_content->anchoredPosition.x, 0);
    ExpectSelected(c.page);
    // A drag that the list keeps must not raise a page notice.
    EXPECT_EQ(slides_, c.listMoves ? 0 : 1);
  }
}

TEST_F(PagedView, OtherScreensSwitchPagesThroughThePublishedTabBar) {
  SCUtil::srcollRectUpdata->SetPageIndex(0);
  Settle();
  ExpectSelected(0);
  engine::ScopedLogCapture log;
  // 5 is one past the last page and -1 one before the first. Both entry points refuse such an
  // index with one warning each, and the view stays on page 0.
  SCUtil::srcollRectUpdata->SetPageIndex(5);
  SCUtil::srcollRectUpdata->InitPageIndex(-1);
  Settle();
  ExpectSelected(0);
  EXPECT_EQ(log.Count("is not 0 to 4", engine::LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace brelm::liststest
