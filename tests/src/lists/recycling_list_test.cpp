// Recycling lists: a list of any length costs a screenful of row objects; the pool follows the
// scroll position, renders only rows whose index changed, and misuse is refused with its message.
#include <cmath>
#include <map>
#include <vector>

#include "engine/platform/log.h"
#include "engine/ui/graphic.h"
#include "src/ui/VirScroll.h"
#include "src/ui/VirtualScroll.h"
#include "tests/src/lists/list_fixture.h"

namespace brelm::liststest {
namespace {

using engine::GameObject;
using engine::RectOffset;
using engine::Vec2;

// These tests drive two lists that show many rows through a few reused objects: VirtualScroll,
// which follows changes of its content's position, and VirScroll, which looks at the position only
// every few frames. Each fixture assembles a list with a recording renderer, and SetNumItems then
// builds the pool and renders the first rows. A test moves the content, lets frames pass so that
// the list can rebind its rows, and compares pool, positions and recorded calls. Fields and
// margins have to be set before SetNumItems, which relies on them.
class RecyclingList : public ListEnv {
 protected:
  // A list of `view` size whose row template sits beside (not inside) the content.
  VirtualScroll* MakeList(bool horizontal, Vec2 view, Vec2 row, float spacing, RectOffset pad) {
    GameObject* go = GameObject::Create("List", canvas_);
    // The object stays inactive until every field is filled in, so the list component first
    // becomes active with its complete configuration.
    go->SetActive(false);
    go->transform()->sizeDelta = view;
    GameObject* content = GameObject::Create("Content", go);
    // The pivot sits on the edge where the rows begin. Scrolling forward therefore means a growing
    // y in a vertical list and a falling, negative x in a horizontal one.
    content->transform()->pivot = horizontal ? Vec2{0, 0.5f} : Vec2{0.5f, 1};
    content->transform()->sizeDelta = view;
    GameObject* tpl = GameObject::Create("Row", go);
    tpl->transform()->sizeDelta = row;
    // The template is a sibling of the content, so the child counts taken from the content include
    // only pooled rows.
    tpl->SetActive(false);
    auto* list = go->AddComponent<VirtualScroll>();
    list->horizontal = horizontal;
    list->vertical = !horizontal;
    // With no limits and no inertia the content stays exactly where a test puts it, even beyond
    // its ends.
    list->movementType = engine::ScrollRect::MovementType::Unrestricted;
    list->inertia = false;
    list->content = engine::Handle<engine::RectTransform>(content->transform());
    list->Item = engine::Handle<engine::RectTransform>(tpl->transform());
    list->ItemSize = row;
    list->Spacing = spacing;
    list->Padding = pad;
    // bound_ keeps the last index given to each row object, so a row that was moved without being
    // rendered again shows up as a mismatch in ExpectWindow.
    list->itemRenderer = [this](int index, GameObject* item) {
      bound_[item] = index;
      ++renders_;
    };
    go->SetActive(true);
    return list;
  }
  // 1,000 rows of 100 with 10 between and 20 above and below, in a 1000-high window.
  VirtualScroll* Thousand() {
    VirtualScroll* l = MakeList(false, {1080, 1000}, {1080, 100}, 10, {0, 0, 20, 20});
    l->SetNumItems(1000);
    return l;
  }
  // The position is written straight into the field, so MarkChanged has to announce it. The polled
  // list's test writes the same field without this call, since that list looks for itself.
  static void SetContentY(VirtualScroll* l, float y) {
    l->content->anchoredPosition.y = y;
    l->content->MarkChanged();
  }
  // Every pool entry k shows first + k, is bound to that index and stands where it belongs.
  void ExpectWindow(VirtualScroll* l, int first) {
    const auto& pool = l->Pool();
    // Stops at the last row, because at the end of a list the surplus pool entries keep old
    // indices. An empty pool passes without any check.
    for (size_t k = 0; k < pool.size() && first + int(k) < l->numItems(); ++k) {
      GameObject* row = pool[k].item->gameObject();
      EXPECT_EQ(pool[k].index, first + int(k)) << "entry " << k;
      EXPECT_EQ(bound_[row], first + int(k)) << "entry " << k;
      EXPECT_FLOAT_EQ(pool[k].item->anchoredPosition.y, -(20 + (first + int(k)) * 110.f));
      EXPECT_TRUE(row->activeSelf());
    }
  }

  std::map<GameObject*, int> bound_;
  int renders_ = 0;
};

TEST_F(RecyclingList, AThousandRowsScrollWithAScreenfulOfRowObjects) {
  VirtualScroll* list = Thousand();
  Frames(1);
  // ceil((1000 - 40) / 110) = 9 rows fit, plus 2.
  ASSERT_EQ(list->Pool().size(), 11u);
  EXPECT_FLOAT_EQ(list->content->sizeDelta.y, 1000 * 100 + 999 * 10 + 40);
  ExpectWindow(list, 0);
  // The step is no multiple of the 110 row pitch, so the stops fall at different depths within a
  // row. The limit stays below 109030, the furthest offset that still fills the window.
  for (float y = 0; y < 109000; y += 7919) {
    SetContentY(list, y);
    Frames(1);
    EXPECT_EQ(list->content->gameObject()->childCount(), 11u) << "at y " << y;
    // The top padding comes off before dividing: y 7919 gives 7899 / 110 = 71.8, so row 71 is
    // first. At y 0 the result is -1, which is raised to 0.
    ExpectWindow(list, int(std::floor((y - 20) / 110)) < 0 ? 0 : int(std::floor((y - 20) / 110)));
  }
}

TEST_F(RecyclingList, ScrollsToAGivenRow) {
  VirtualScroll* list = Thousand();
  ASSERT_TRUE(list->ScrollToView(637, false));
  EXPECT_FLOAT_EQ(list->content->anchoredPosition.y, 637 * 110.f);
  Frames(1);
  // The offset leaves the top padding out, so the row before shows its last 20 units.
  ExpectWindow(list, 636);
  GameObject* row = list->GetListAt(637);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row, list->Pool()[1].item->gameObject());
  // The last row: the offset is capped at the content's end less the bottom padding.
  ASSERT_TRUE(list->ScrollToView(ScrollTo::Last, false));
  // Row 999 alone would ask for 999 * 110 = 109890. The content is 110030 high and the window
  // 1000, which leaves 109030, and the bottom padding of 20 comes off that.
  EXPECT_FLOAT_EQ(list->content->anchoredPosition.y, 109030.f - 20);
  Frames(1);
  EXPECT_NE(list->GetListAt(999), nullptr);
  EXPECT_EQ(list->GetListAt(637), nullptr);
}

TEST_F(RecyclingList, AnimatedScrollMovesInWholeUnitsAndTheTimedFormAddsItsExtra) {
  VirtualScroll* list = Thousand();
  ASSERT_TRUE(list->ScrollToView(10, true));
  Seconds(0.25);
  float mid = list->content->anchoredPosition.y;
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 1100);
  EXPECT_EQ(mid, std::round(mid));
  Seconds(0.3);
  EXPECT_FLOAT_EQ(list->content->anchoredPosition.y, 1100);
  // A set position stops a running move.
  ASSERT_TRUE(list->ScrollToView(40, true));
  Frames(2);
  // The move towards row 40 is still under way here. Had it only been overwritten and not stopped,
  // it would have carried the content on to 4400 by the time of the check.
  ASSERT_TRUE(list->ScrollToView(5, false));
  Seconds(0.6);
  EXPECT_FLOAT_EQ(list->content->anchoredPosition.y, 550);
  // Row 5 lies at 550 and the extra makes 583.4; the move ends on the whole unit 583.
  ASSERT_TRUE(list->ScrollToView(5, 0.4f, engine::Ease::InOutCubic, 33.4f));
  Seconds(0.5);
  EXPECT_FLOAT_EQ(list->content->anchoredPosition.y, 583);
}

// Renders after a move of the first visible row from one index to another: only rows whose
// index changed, and at most one per pool entry however far the jump.
TEST_F(RecyclingList, AScrollRendersOnlyTheRowsWhoseIndexChanged) {
  // The pool has 11 entries. Going from 0 to 3 changes the window from rows 0-10 to rows 3-13, so
  // only 11, 12 and 13 are new. From a jump of 11 on, the windows share no row and all 11 entries
  // render once.
  struct Case {
    int from, to, renders;
  } cases[] = {{0, 1, 1}, {0, 3, 3}, {5, 2, 3}, {0, 10, 10}, {0, 11, 11}, {0, 500, 11}, {500, 0, 11}, {4, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    VirtualScroll* list = Thousand();
    // The extra 5 puts the window's edge just inside the wanted row, clear of the boundary where
    // the division could fall to either side. For row 3 this is 355, and 335 / 110 gives 3.
    SetContentY(list, 20 + c.from * 110 + 5);
    Frames(1);
    renders_ = 0;
    SetContentY(list, 20 + c.to * 110 + 5);
    Frames(1);
    EXPECT_EQ(renders_, c.renders);
    ExpectWindow(list, c.to);
    engine::DestroyImmediate(list->gameObject());
  }
}

TEST_F(RecyclingList, PoolSizeIsWhatFitsPlusTheMarginButNeverMoreThanTheRows) {
  // Nine rows fit, since (1000 - 40) / 110 = 8.7 is rounded up. The pool is the smaller of the row
  // count and 9 plus the margin: 10 rows stay at 10 although 11 would be allowed, and 1000 rows
  // with a margin of 5 give 14.
  struct Case {
    int rows, add;
    size_t pool;
  } cases[] = {{3, 2, 3}, {0, 2, 0}, {10, 2, 10}, {11, 2, 11}, {1000, 2, 11}, {1000, 0, 9}, {1000, 5, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, add " + std::to_string(c.add));
    VirtualScroll* list = MakeList(false, {1080, 1000}, {1080, 100}, 10, {0, 0, 20, 20});
    // Set before SetNumItems, which sizes the pool.
    list->SetAddItemNum(c.add);
    ASSERT_TRUE(list->SetNumItems(c.rows));
    Frames(1);
    EXPECT_EQ(list->Pool().size(), c.pool);
    EXPECT_EQ(list->content->gameObject()->childCount(), c.pool);
    engine::DestroyImmediate(list->gameObject());
  }
}

TEST_F(RecyclingList, AtTheEndTheSpareRowsKeepTheirOldIndexOutOfView) {
  VirtualScroll* list = MakeList(false, {1080, 1000}, {1080, 100}, 0, {});
  ASSERT_TRUE(list->SetNumItems(20));
  ASSERT_EQ(list->Pool().size(), 12u);
  ASSERT_TRUE(list->ScrollToView(ScrollTo::Last, false));
  EXPECT_FLOAT_EQ(list->content->anchoredPosition.y, 1000);
  Frames(1);
  const auto& pool = list->Pool();
  // The window now starts at row 10 and only ten rows are left for twelve entries. Objects showing
  // 10 and 11 stay as they are and those of rows 0 to 7 take 12 to 19. That leaves the objects of
  // rows 8 and 9 over, with no row 20 or 21 to move to.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(pool[k].index, 10 + k);
  EXPECT_EQ(pool[10].index, 8);
  EXPECT_EQ(pool[11].index, 9);
  // GetListAt searches the whole pool, so it also returns a spare row that is out of view. A
  // non-null result does not mean that the row can be seen.
  GameObject* spare = list->GetListAt(8);
  ASSERT_NE(spare, nullptr);
  EXPECT_FLOAT_EQ(spare->transform()->anchoredPosition.y, -800);
  EXPECT_EQ(list->GetListAt(7), nullptr);
}

TEST_F(RecyclingList, ZeroRowsDestroysEveryRowAndLaterScrollingDoesNothing) {
  VirtualScroll* list = Thousand();
  Frames(1);
  ASSERT_TRUE(list->SetNumItems(0));
  Frames(1);
  EXPECT_TRUE(list->Pool().empty());
  EXPECT_EQ(list->content->gameObject()->childCount(), 0u);
  renders_ = 0;
  SetContentY(list, 5000);
  Frames(2);
  EXPECT_EQ(renders_, 0);
  engine::ScopedLogCapture log;
  // With no rows even the first one is past the end, so the call is refused in the same way as an
  // index that is too large.
  EXPECT_FALSE(list->ScrollToView(ScrollTo::First, false));
  EXPECT_TRUE(log.Contains("ScrollToView: index > Max Value!"));
}

TEST_F(RecyclingList, ScrollingToTheEndOfAShortListMovesByTheNegativeDifference) {
  VirtualScroll* list = MakeList(false, {1080, 1000}, {1080, 100}, 0, {});
  ASSERT_TRUE(list->SetNumItems(3));
  ASSERT_TRUE(list->ScrollToView(ScrollTo::Last, false));
  // The content is shorter than the window and the offset is not held at 0, so it comes out as
  // -700.
  EXPECT_FLOAT_EQ(list->content->anchoredPosition.y, 300 - 1000);
}

TEST_F(RecyclingList, MisuseIsRefusedWithItsMessageAndChangesNothing) {
  VirtualScroll* list = Thousand();
  ASSERT_TRUE(list->ScrollToView(500, false));
  Frames(1);
  // Each call must return false and log its message exactly once. Some of them also damage the
  // list on purpose, by clearing its padding or renderer, and the loop has to undo that.
  struct Case {
    const char* what;
    std::function<bool(VirtualScroll*)> call;
    const char* message;
  } cases[] = {
      {"padding", [](VirtualScroll* l) { l->Padding.reset(); return l->SetNumItems(5); }, "VirtualScroll: Set Padding first!"},
      {"renderer", [](VirtualScroll* l) { l->itemRenderer = nullptr; return l->SetNumItems(5); }, "VirtualScroll: Set itemRenderer first!"},
      {"below 0", [](VirtualScroll* l) { return l->ScrollToView(-1, true); }, "ScrollToView: index < 0!"},
      {"past the end", [](VirtualScroll* l) { return l->ScrollToView(1000, 0.2f, engine::Ease::Linear, 0); }, "ScrollToView: index > Max Value!"},
      {"bad end", [](VirtualScroll* l) { return l->ScrollToView(static_cast<ScrollTo>(7), false); }, "ScrollToView: ScrollTo is null!"},
      {"row out of view", [](VirtualScroll* l) { return l->RefreshListIndex(3); }, "RefreshListIndex: index out:3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Copies are taken before the call, because the calls share one list and a cleared field would
    // make later cases fail for the wrong reason.
    auto renderer = list->itemRenderer;
    auto padding = list->Padding;
    engine::ScopedLogCapture log;
    renders_ = 0;
    EXPECT_FALSE(c.call(list));
    EXPECT_EQ(log.Count(c.message, engine::LogLevel::Error), 1u);
    // The frame gives a wrongly accepted call the chance to show its effect before the row count,
    // pool, position and renders are compared.
    Frames(1);
    EXPECT_EQ(list->numItems(), 1000);
    EXPECT_EQ(list->Pool().size(), 11u);
    EXPECT_FLOAT_EQ(list->content->anchoredPosition.y, 500 * 110.f);
    EXPECT_EQ(renders_, 0);
    list->itemRenderer = renderer;
    list->Padding = padding;
  }
  // A row in view re-renders alone.
  EXPECT_TRUE(list->RefreshListIndex(502));
  EXPECT_EQ(renders_, 1);
}

TEST_F(RecyclingList, AHorizontalListPlacesRowsLeftToRight) {
  VirtualScroll* list = MakeList(true, {1000, 300}, {200, 300}, 5, {10, 10, 0, 0});
  ASSERT_EQ(list->direction(), VirtualScroll::Direction::Horizontal);
  ASSERT_TRUE(list->SetNumItems(50));
  // ceil((1000 - 20) / 205) = 5 fit.
  ASSERT_EQ(list->Pool().size(), 7u);
  EXPECT_FLOAT_EQ(list->content->sizeDelta.x, 50 * 200 + 49 * 5 + 20);
  // The content moves left, so the offset is negative: 675 less the padding of 10 is 665, and 665
  // / 205 = 3.2 makes row 3 the first one.
  list->content->anchoredPosition.x = -(10 + 205 * 3 + 50);
  list->content->MarkChanged();
  Frames(1);
  const auto& pool = list->Pool();
  for (size_t k = 0; k < pool.size(); ++k) {
    EXPECT_EQ(pool[k].index, 3 + int(k));
    EXPECT_FLOAT_EQ(pool[k].item->anchoredPosition.x, 10 + (3 + k) * 205.f);
  }
  ASSERT_TRUE(list->ScrollToView(20, false));
  // As in a vertical list, the leading padding is left out of the target.
  EXPECT_FLOAT_EQ(list->content->anchoredPosition.x, -20 * 205.f);
}

TEST_F(RecyclingList, TemplateFieldsConfigureTheList) {
  GameObject* root = Build(R"({"name": "L", "rect": {"sizeDelta": [1080, 800]},
    "components": [{"type": "VirtualScroll", "content": "Content", "Item": "Row",
                    "horizontal": false, "vertical": true, "ItemSize": [1000, 160], "Spacing": 12,
                    "Padding": {"left": 0, "right": 0, "top": 30, "bottom": 40}, "addItemNum": 1}],
    "children": [{"name": "Content", "rect": {"pivot": [0.5, 1]}},
                 {"name": "Row", "active": false, "rect": {"sizeDelta": [1000, 160]}}]})");
  ASSERT_NE(root, nullptr);
  auto* list = root->GetComponent<VirtualScroll>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->direction(), VirtualScroll::Direction::Vertical);
  ASSERT_TRUE(list->Padding.has_value());
  EXPECT_EQ(list->Padding->top, 30);
  EXPECT_EQ(list->Padding->bottom, 40);
  std::vector<int> seen;
  list->itemRenderer = [&](int i, GameObject*) { seen.push_back(i); };
  // No frame runs before the check below, which shows that SetNumItems renders the first rows
  // itself, in order, before it returns.
  ASSERT_TRUE(list->SetNumItems(100));
  // ceil((800 - 70) / 172) = 5 fit, plus 1.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_FLOAT_EQ(list->Pool()[2].item->anchoredPosition.y, -(30 + 2 * 172.f));
}

// ---- the polled list ----

class PolledList : public ListEnv {
 protected:
  // A vertical list whose content holds `children` ready-made rows, each with an icon child.
  VirScroll* Make(int children) {
    GameObject* go = GameObject::Create("Reel", canvas_);
    go->SetActive(false);
    go->transform()->sizeDelta = {200, 600};
    GameObject* content = GameObject::Create("Content", go);
    content->transform()->pivot = {0.5f, 1};
    GameObject* tpl = GameObject::Create("Row", go);
    tpl->SetActive(false);
    GameObject::Create("Icon", tpl)->AddComponent<engine::Image>();
    for (int i = 0; i < children; ++i) {
      GameObject* row = GameObject::Create("Row" + std::to_string(i), content);
      GameObject::Create("Icon", row)->AddComponent<engine::Image>();
    }
    auto* reel = go->AddComponent<VirScroll>();
    reel->content = engine::Handle<engine::RectTransform>(content->transform());
    reel->Item = engine::Handle<engine::RectTransform>(tpl->transform());
    reel->ItemSize = {200, 200};
    reel->Padding = RectOffset{};
    reel->itemRenderer = [this](int index, engine::Image* icon, engine::RectTransform* rect) {
      calls_.push_back(index);
      // The renderer receives the icon and not the row, so the row is found as the icon's parent.
      if (icon) icons_[index] = icon->gameObject()->parent();
      EXPECT_EQ(icon ? icon->transform() : nullptr, rect);
    };
    go->SetActive(true);
    return reel;
  }
  std::vector<int> calls_;
  std::map<int, GameObject*> icons_;
};

TEST_F(PolledList, ContentChildrenAreAllRecycledEvenBeyondTheCount) {
  // Six ready-made rows against a count of 3: all six join the pool and are rendered, so a
  // renderer for this list must cope with indices at or above the count.
  VirScroll* reel = Make(6);
  ASSERT_TRUE(reel->SetNumItems(3));
  ASSERT_EQ(reel->Pool().size(), 6u);
  EXPECT_EQ(calls_, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(icons_[5], reel->content->gameObject()->GetChild(5));
}

TEST_F(PolledList, WithoutChildrenItBuildsFromTheTemplate) {
  VirScroll* reel = Make(0);
  reel->SetAddItemNum(1);
  ASSERT_TRUE(reel->SetNumItems(20));
  // ceil(600 / 200) = 3 fit, plus 1.
  EXPECT_EQ(reel->Pool().size(), 4u);
  // Jumps to 20 * 200 - 600 = 3400 first, so that the timed move below really has to travel back
  // to reach 400, the offset of row 2.
  ASSERT_TRUE(reel->ScrollToView(ScrollTo::Last, false));
  ASSERT_TRUE(reel->ScrollToView(2, 0.8f, engine::Ease::InOutCubic, 0));
  Seconds(0.9);
  EXPECT_FLOAT_EQ(reel->content->anchoredPosition.y, 400);
  EXPECT_EQ(reel->Pool().front().index, 2);
}

// Frames after a scroll before the poll notices it, by frames skipped between polls.
TEST_F(PolledList, PollsEveryUpdataNumPlusOneFrames) {
  struct Case {
    int updataNum, framesUntilRender;
  } cases[] = {{0, 1}, {2, 3}, {4, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("updataNum " + std::to_string(c.updataNum));
    VirScroll* reel = Make(0);
    reel->SetUpdataNum(c.updataNum);
    ASSERT_TRUE(reel->SetNumItems(50));
    Frames(2 * (c.updataNum + 1));  // settle on a poll boundary
    // Puts the frame counter at a known value, so that the number of frames counted below does not
    // depend on what ran before.
    reel->NowUpdata = 0;
    calls_.clear();
    // Nothing announces this write, so the list can notice it only at its next poll. Row 10 is
    // then first, as 2000 / 200 = 10.
    reel->content->anchoredPosition.y = 2000;
    int frames = 0;
    // The limit of 20 ends the loop if the list never polls, which then shows as a wrong frame
    // count and not as a test that hangs.
    while (calls_.empty() && frames < 20) {
      Frames(1);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesUntilRender);
    EXPECT_EQ(reel->Pool().front().index, 10);
    engine::DestroyImmediate(reel->gameObject());
  }
}

TEST_F(PolledList, ASetPositionLeavesARunningMoveAlone) {
  VirScroll* reel = Make(0);
  ASSERT_TRUE(reel->SetNumItems(50));
  ASSERT_TRUE(reel->ScrollToView(30, true));
  Frames(2);
  // Unlike VirtualScroll, this list does not stop the running move, which overrides the jump to
  // 200 and finishes at row 30, 30 * 200 = 6000.
  ASSERT_TRUE(reel->ScrollToView(1, false));
  Seconds(0.6);
  EXPECT_FLOAT_EQ(reel->content->anchoredPosition.y, 6000);
}

}  // namespace
}  // namespace brelm::liststest
