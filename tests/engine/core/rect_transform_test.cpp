/*
 * Checks the geometry of RectTransform: sizes and positions derived from anchors, pivot and
 * offsets, conversion between local and world space, the setters that work backwards from a wanted
 * result, and the version counters and scopes built around repeated reads. The tests write the
 * public fields directly and compare derived values with numbers worked out by hand, with a round
 * trip, or with an earlier reading. Plain writes must be noticed without any call, except inside a
 * SettersOnlyScope, where the test follows them with MarkChanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/core.h"

namespace brelm::engine {
namespace {

// Gives each test a fresh World with one 200 by 100 root. The World owns the canvas, so the
// pointer is valid only until TearDown resets it.
class RectLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    canvas = GameObject::Create("Canvas");
    canvas->transform()->sizeDelta = {200, 100};  // a root's size is its sizeDelta
  }
  void TearDown() override { World::Get().Reset(); }
  GameObject* canvas = nullptr;
};

// Compares the axes separately, so a failure names the one that is off. The default tolerance of
// 0.001 leaves room for float rounding.
void ExpectNear(Vec2 got, Vec2 want, const std::string& what, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
}

TEST_F(RectLayout, AnchorsPivotAndOffsetsGiveSizeAndPosition) {
  // The first row of vectors is input, the second the expected result. Size is the anchor span
  // times the parent's size plus sizeDelta; localPosition is the child's pivot measured from the
  // parent's. For the inset case, 200-20 and 100-10 give (180,90), and the parent's corner
  // (-100,-50) plus (10,5) gives (-90,-45).
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 size, localPosition;
  };
  // Parent: 200 x 100 with its pivot in the middle, so its rect runs from (-100,-50) to (100,50).
  const Case cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {50, 40}, {50, 40}, {10, 20}},
      {"stretched fill", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {200, 100}, {0, 0}},
      {"stretched inset, pivot at the corner",
       {0, 0},
       {1, 1},
       {0, 0},
       {10, 5},
       {-20, -10},
       {180, 90},
       {-90, -45}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {30, 20}, {30, 20}, {-95, 45}},
      {"horizontal stretch",
       {0, .5f},
       {1, .5f},
       {.5f, .5f},
       {0, 10},
       {-40, 30},
       {160, 30},
       {0, 10}},
      {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {20, 20}, {20, 20}, {90, -40}},
      {"stretch with pivot off centre",
       {0, 0},
       {1, 1},
       {1, 0.5f},
       {0, 0},
       {0, 0},
       {200, 100},
       {100, 0}},
  };
  // One child serves all cases. Each case writes all five inputs, so nothing is left over from the
  // case before, not even the move made at its end.
  GameObject* child = GameObject::Create("Child", canvas);
  RectTransform* t = child->transform();
  for (const Case& c : cases) {
    t->anchorMin = c.anchorMin;
    t->anchorMax = c.anchorMax;
    t->pivot = c.pivot;
    t->anchoredPosition = c.anchoredPosition;
    t->sizeDelta = c.sizeDelta;
    ExpectNear(t->size(), c.size, c.what);
    Vec3 lp = t->localPosition();
    ExpectNear({lp.x, lp.y}, c.localPosition, c.what);
    // The rect is measured from the transform's own pivot: with pivot (1,0.5) and size (200,100)
    // its lower-left corner is (-200,-50).
    Rect r = t->rect();
    ExpectNear({r.x, r.y}, {-c.pivot.x * c.size.x, -c.pivot.y * c.size.y}, c.what);

    // SetLocalPosition is the inverse of localPosition.
    t->SetLocalPosition({lp.x + 7, lp.y - 3, 0});
    // The anchors and size have not changed, so the shift by (7,-3) must appear unaltered in
    // anchoredPosition.
    ExpectNear(t->anchoredPosition, c.anchoredPosition + Vec2{7, -3}, c.what);
  }
}

TEST_F(RectLayout, WorldAndLocalAreInversesThroughRotationAndScale) {
  RectTransform* root = canvas->transform();
  root->anchoredPosition = {30, -20};
  root->localScale = {2, 2, 1};
  root->localRotationZ = 30;
  // Mid scales its axes unevenly and Leaf is turned inside it, which shears Leaf's space. One
  // angle and one scale cannot describe that, so the round trips hold only if each level is undone
  // in turn.
  GameObject* mid = GameObject::Create("Mid", canvas);
  mid->transform()->anchoredPosition = {15, 5};
  mid->transform()->localScale = {0.5f, 1.5f, 1};
  mid->transform()->localRotationZ = -75;
  mid->transform()->pivot = {0.2f, 0.9f};
  GameObject* leaf = GameObject::Create("Leaf", mid);
  leaf->transform()->anchorMin = {0, 0};
  leaf->transform()->anchorMax = {1, 0};
  leaf->transform()->anchoredPosition = {-4, 12};
  leaf->transform()->localRotationZ = 200;

  RectTransform* t = leaf->transform();
  for (Vec2 p : {Vec2{0, 0}, Vec2{10, -3}, Vec2{-250, 400}, Vec2{0.5f, 0.25f}}) {
    ExpectNear(t->WorldToLocal(t->LocalToWorld(p)), p, "local round trip");
    ExpectNear(t->LocalToWorld(t->WorldToLocal(p)), p, "world round trip");
  }
  Vec3 pos = t->position();
  ExpectNear(t->LocalToWorld({0, 0}), {pos.x, pos.y}, "position is the pivot in world space");
  // The scale is multiplied per axis down the chain without regard to rotation: 2 x 0.5 x 1 = 1
  // for x and 2 x 1.5 x 1 = 3 for y.
  Vec3 s = t->lossyScale();
  EXPECT_NEAR(s.x, 1.0f, 1e-6);
  EXPECT_NEAR(s.y, 3.0f, 1e-6);

  // SetPosition lands the pivot where asked, whatever lies above.
  t->SetPosition({123, -45, 0});
  ExpectNear({t->position().x, t->position().y}, {123, -45}, "SetPosition");
}

TEST_F(RectLayout, KnownValuesOfRotationAndScale) {
  canvas->transform()->localRotationZ = 90;  // counter-clockwise
  canvas->transform()->localScale = {2, 2, 1};
  GameObject* child = GameObject::Create("Child", canvas);
  child->transform()->anchoredPosition = {10, 0};
  // The child's (10,0) is doubled to (20,0) and then turned by 90 degrees to (0,20).
  ExpectNear({child->transform()->position().x, child->transform()->position().y}, {0, 20},
             "x axis turns onto y and doubles");
  // The point is (10,1) in the canvas, (20,2) after scaling and (-2,20) after the turn.
  ExpectNear(child->transform()->LocalToWorld({0, 1}), {-2, 20}, "local up points to world left");

  // A zero scale cannot be inverted; the axis reads 0 instead of a division by zero.
  canvas->transform()->localScale = {0, 1, 1};
  Vec2 back = child->transform()->WorldToLocal({5, 5});
  EXPECT_TRUE(std::isfinite(back.x) && std::isfinite(back.y));
}

TEST_F(RectLayout, SizeHelpersAndStretch) {
  GameObject* child = GameObject::Create("Child", canvas);
  RectTransform* t = child->transform();
  t->anchorMin = {0, 0};
  t->anchorMax = {1, 1};
  // True picks the width and false the height. Under stretched anchors the setter has to store the
  // difference: 150-200 = -50 and 20-100 = -80.
  t->SetSizeWithCurrentAnchors(true, 150);
  t->SetSizeWithCurrentAnchors(false, 20);
  ExpectNear(t->size(), {150, 20}, "sizes under stretched anchors");
  ExpectNear(t->sizeDelta, {-50, -80}, "sizeDelta holds the difference to the parent");
  // An offset is put in first, so the checks below show that StretchToParent clears the position
  // as well as the size difference.
  t->anchoredPosition = {3, 3};
  t->StretchToParent();
  ExpectNear(t->size(), {200, 100}, "stretched");
  ExpectNear({t->localPosition().x, t->localPosition().y}, {0, 0}, "stretched");
}

TEST_F(RectLayout, OffsetMinMovesTheLowerLeftCornerOnly) {
  GameObject* child = GameObject::Create("Child", canvas);
  RectTransform* t = child->transform();
  t->StretchToParent();
  t->pivot = {0.3f, 0.8f};
  // With the pivot off centre, both fields must change to hold the upper-right corner still.
  // sizeDelta becomes (-10,-30), and anchoredPosition becomes (10,30) plus pivot times sizeDelta,
  // which is (7,6).
  t->SetOffsetMin({10, 30});
  ExpectNear(t->offsetMin(), {10, 30}, "the corner moved");
  ExpectNear(t->size(), {190, 70}, "the upper-right corner stayed");
  const Rect r = t->rect();
  const Vec3 p = t->localPosition();
  // Adding localPosition to the rect's corner turns a pivot-relative point into one in the
  // parent's space: (-33,36) + (-57,-56) = (-90,-20).
  ExpectNear({p.x + r.x, p.y + r.y}, {-90, -20}, "lower left in the parent's space");
  ExpectNear({p.x + r.x + r.width, p.y + r.y + r.height}, {100, 50}, "upper right unchanged");
}

TEST_F(RectLayout, VersionSeesDirectWritesSettersAndReparenting) {
  GameObject* child = GameObject::Create("Child", canvas);
  RectTransform* t = child->transform();
  uint64_t v0 = t->version();
  EXPECT_EQ(t->version(), v0) << "no change, no bump";
  t->anchoredPosition.x += 1;  // a plain field write
  uint64_t v1 = t->version();
  EXPECT_GT(v1, v0);
  // The version follows values, not the act of writing, so storing an equal value must leave it
  // alone.
  t->sizeDelta = t->sizeDelta;  // same values
  EXPECT_EQ(t->version(), v1);
  t->SetPosition({0, 0, 0});
  uint64_t v2 = t->version();
  EXPECT_GT(v2, v1);
  GameObject* other = GameObject::Create("Other");
  // No field is written here, yet the version must rise, because a new parent changes what the
  // same fields amount to.
  child->SetParent(other);
  EXPECT_GT(t->version(), v2);
}

TEST_F(RectLayout, ReparentingKeepsTheWorldPoseWhenAsked) {
  GameObject* a = GameObject::Create("A");
  a->transform()->anchoredPosition = {50, 60};
  a->transform()->localRotationZ = 20;
  // Both parents scale evenly. With uneven scales under rotation, a local angle and scale could
  // not in general reproduce the old world pose.
  a->transform()->localScale = {1.5f, 1.5f, 1};
  GameObject* b = GameObject::Create("B");
  b->transform()->anchoredPosition = {-30, 10};
  b->transform()->localRotationZ = 45;
  b->transform()->localScale = {3, 3, 1};
  GameObject* child = GameObject::Create("Child", a);
  child->transform()->anchoredPosition = {7, -8};
  child->transform()->localRotationZ = 10;

  RectTransform* t = child->transform();
  // A point away from the pivot, since the position alone would miss a wrong angle or size.
  // Keeping it takes a local rotation of 20+10-45 = -15 degrees and a local scale of 1.5/3 = 0.5.
  Vec2 corner = t->LocalToWorld({20, 30});
  Vec3 before = t->position();
  child->SetParent(b, true);
  ExpectNear({t->position().x, t->position().y}, {before.x, before.y}, "position kept");
  ExpectNear(t->LocalToWorld({20, 30}), corner, "rotation and scale kept");

  Vec2 local = t->anchoredPosition;
  child->SetParent(a, false);
  ExpectNear(t->anchoredPosition, local, "local values kept without worldPositionStays");
}

// A read-only scope gives the values worked out without it, and a later scope sees what changed
// between the two, also through an ancestor.
TEST_F(RectLayout, ReadOnlyScopesKeepValuesOnlyWhileTheyLast) {
  GameObject* panel = GameObject::Create("Panel", canvas);
  panel->transform()->anchorMin = {0, 0};
  panel->transform()->anchorMax = {1, 1};
  panel->transform()->sizeDelta = {0, 0};
  panel->transform()->localRotationZ = 30;
  // The tile hangs on the panel's upper-right corner, and the panel stretches over the canvas.
  // Resizing the canvas therefore moves the tile through two levels without a write to either.
  GameObject* tile = GameObject::Create("Tile", panel);
  tile->transform()->anchorMin = {1, 1};
  tile->transform()->anchorMax = {1, 1};
  tile->transform()->sizeDelta = {20, 10};
  const Vec2 plain = tile->transform()->LocalToWorld({3, 4});
  const Vec2 size = panel->transform()->size();
  Vec2 kept;
  {
    RectTransform::ReadOnlyScope scope;
    kept = tile->transform()->LocalToWorld({3, 4});
    EXPECT_EQ(tile->transform()->LocalToWorld({3, 4}), kept);
    EXPECT_EQ(panel->transform()->size(), size);
  }
  EXPECT_EQ(kept, plain);  // bit for bit: drawing by it must not move a pixel
  // Changed between the scopes, so the next one must not reuse anything kept by the first.
  canvas->transform()->sizeDelta = {400, 300};
  const Vec2 moved = tile->transform()->LocalToWorld({3, 4});
  {
    RectTransform::ReadOnlyScope scope;
    {
      // Ending the inner scope must leave the outer one usable, which the size check after it
      // covers.
      RectTransform::ReadOnlyScope nested;
      EXPECT_EQ(tile->transform()->LocalToWorld({3, 4}), moved);
    }
    EXPECT_EQ(panel->transform()->size(), (Vec2{400, 300}));
  }
  // Confirms that the resize really reached the tile; otherwise the comparison inside the second
  // scope would prove nothing.
  EXPECT_FALSE(moved == plain);
}

// The chain version moves with a change anywhere above a transform, a plain write included, and
// stays put for changes beside it or writes of the same values.
TEST_F(RectLayout, ChainVersionSeesAncestorsAndParentsButNotSiblings) {
  // The chain is Canvas, A, B, C, with Side next to A under the canvas. All steps but the one on
  // the pivot change something other than C itself.
  GameObject* a = GameObject::Create("A", canvas);
  GameObject* b = GameObject::Create("B", a);
  RectTransform* t = GameObject::Create("C", b)->transform();
  RectTransform* side = GameObject::Create("Side", canvas)->transform();
  uint64_t v = t->chainVersion();
  EXPECT_EQ(t->chainVersion(), v);
  EXPECT_NE(side->chainVersion(), v) << "each transform has its own";
  struct Step {
    const char* what;
    std::function<void()> change;
    bool moves;
  } steps[] = {
      {"a sibling moves", [&] { side->anchoredPosition.x += 5; }, false},
      {"same values written", [&] { a->transform()->sizeDelta = a->transform()->sizeDelta; }, false},
      {"grandparent scaled", [&] { a->transform()->localScale.x = 2; }, true},
      {"root resized", [&] { canvas->transform()->sizeDelta.y = 300; }, true},
      {"parent turned", [&] { b->transform()->localRotationZ = 15; }, true},
      {"own pivot", [&] { t->pivot = {0, 0}; }, true},
      {"moved under another parent", [&] { b->SetParent(side->gameObject()); }, true},
  };
  // The steps build on one another, and v moves along with them, so each step is judged against
  // the state just before it.
  for (const Step& s : steps) {
    s.change();
    const uint64_t now = t->chainVersion();
    EXPECT_EQ(now != v, s.moves) << s.what;
    v = now;
  }
  // Entering a scope must not alter the version, nor may repeated reads inside it.
  RectTransform::ReadOnlyScope scope;
  EXPECT_EQ(t->chainVersion(), v);
  EXPECT_EQ(t->chainVersion(), v);
}

// A settable scope keeps values like a read-only one, and a write through a setter or
// MarkChanged shows in every read after it, below the written transform too.
TEST_F(RectLayout, SettersOnlyScopesSeeMarkedWrites) {
  // Fill covers the panel and is turned by 30 degrees; Dot sits on Fill's upper-right corner. A
  // change to the panel or to Fill thus shows in Dot without Dot being written.
  GameObject* panel = GameObject::Create("Panel", canvas);
  panel->transform()->sizeDelta = {80, 40};
  RectTransform* fill = GameObject::Create("Fill", panel)->transform();
  fill->StretchToParent();
  fill->localRotationZ = 30;
  RectTransform* dot = GameObject::Create("Dot", fill->gameObject())->transform();
  dot->anchorMin = dot->anchorMax = {1, 1};
  // Opened only after the setup, so the plain field writes above need no mark.
  RectTransform::SettersOnlyScope scope;
  EXPECT_EQ(fill->size(), (Vec2{80, 40}));
  const Vec2 corner = dot->LocalToWorld({0, 0});
  const uint64_t chain = dot->chainVersion();
  // The setter needs no MarkChanged after it. Fill is not written at all, but its width must
  // follow from 80 to 120.
  panel->transform()->SetSizeWithCurrentAnchors(true, 120);
  EXPECT_EQ(fill->size(), (Vec2{120, 40}));
  EXPECT_NE(dot->chainVersion(), chain);
  panel->transform()->sizeDelta.y = 90;  // a layout write: field, then mark
  panel->transform()->MarkChanged();
  EXPECT_EQ(fill->size(), (Vec2{120, 90}));
  fill->localRotationZ = 0;
  fill->MarkChanged();
  EXPECT_FALSE(dot->LocalToWorld({0, 0}) == corner);
  // The unturned fill is 120 by 90 around the origin, so its upper-right corner lies at half of
  // each.
  ExpectNear(dot->LocalToWorld({0, 0}), {60, 45}, "the corner of the unturned fill");
  {
    // A read-only scope opened inside must see the values as last marked, not those from when the
    // outer scope began.
    RectTransform::ReadOnlyScope nested;
    EXPECT_EQ(fill->size(), (Vec2{120, 90}));
  }
}

}  // namespace
}  // namespace brelm::engine
