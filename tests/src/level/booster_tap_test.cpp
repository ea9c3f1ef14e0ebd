// The boosters on a dealt board: the level screen's taps (tutorial use, stock, coins or the shop,
// and what each spends when), the runner and its three effects, and the booster buttons' states.
#include <gtest/gtest.h>

#include <algorithm>

#include "level_fixture.h"
#include "src/Script/UIScript/level/UILevel.h"
#include "src/Script/UIScript/level/UILevelEnableAnim.h"
#include "src/app/ObjectUtil.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/BagService.h"
#include "src/level/boosters/LevelPropsAnim.h"
#include "src/level/boosters/LevelPropsAnim10001.h"
#include "src/level/boosters/LevelPropsController.h"
#include "src/level/boosters/UILevelPropsEvent.h"
#include "src/shop/AdvertUtil.h"
#include "src/shop/ShopController.h"
#include "src/ui/LangController.h"

namespace brelm {
namespace {

using namespace testing;

// The references bind to shared singletons, so two Huds in one test read the same bag and the same
// coins; just `panel` is a Hud's own.
struct Hud {
  UILevel* panel = nullptr;
  LevelPropsController& props = LevelPropsController::Instance();
  BagService& bag = BagService::Instance();
  GameUserService& user = GameUserService::Instance();
};

// Level 60 dealt under a level screen root, with the given player level, coins and stock of each
// booster; hammer 100 coins, shuffle 80.5, colour ball 120, undo 60.
Hud Prepare(int lv, int coins, int stock) {
  // `lv` is the player's level, which decides what is unlocked. The board is level 60 in every
  // case, so a test of a gate at level 1 still has plenty of tiles to clear.
  ResetLevelWorld(lv);
  Hud h;
  h.bag.Unload();
  h.bag.Get([](const std::vector<Props>&) {});
  ActivityService::Instance().Unload();
  ActivityService::Instance().Get([](const Activity&) {});
  h.props.Reset();
  engine::GameObject* root = engine::GameObject::Create("UILevel");
  root->transform()->StretchToParent();
  h.panel = root->AddComponent<UILevel>();
  LevelText text = ReadLevel(60);
  engine::GameObject* board = DealLevel(text.layout, text.info);
  board->SetParent(root, false);
  // The screen and its content are registered once the board hangs under the root, and before a
  // test taps anything.
  ObjectUtil::Instance().UILevel = engine::Handle<engine::GameObject>(root);
  ObjectUtil::Instance().UILevelShowContent = engine::Handle<engine::GameObject>(board);
  ShopController::Instance().propsCnfs = std::vector<PropsCnf>{
      {std::nullopt, 10001, 100, std::nullopt}, {std::nullopt, 10002, 80.5f, std::nullopt},
      {std::nullopt, 10004, 120, std::nullopt}, {std::nullopt, 10003, 60, std::nullopt}};
  // AddCoin takes a change, not a balance, so the difference to the present amount is added: with
  // 200 held and 500 wanted it adds 300. The stock below is set in the same way.
  h.user.AddCoin(coins - h.user.Coin(), "test");
  for (int id : {10001, 10002, 10003, 10004}) h.bag.AddPropsNum(id, stock - h.bag.GetPropsNum(id));
  // -1 means that no tutorial step is running, so taps go by stock and coins unless a test sets a
  // step.
  ActivityService::Instance().SetGuideID(-1);
  return h;
}

// The first tile that is uncovered and not a collectible, or null when there is none. It is looked
// up anew for each use, since a clear changes which tiles are free.
GameItem* FreeMatchable() {
  for (GameItem* t : BoardTiles())
    if (!t->MaskOn() && t->Target.Type == 0) return t;
  return nullptr;
}

// Counts triples, not tiles: 3 stands for nine tiles gone.
int Cleared() { return LevelFinishController::Instance().MatchClearNum; }
void Advance(double seconds) { engine::Loop::Get().Advance(seconds); }

// Follows one hammer from tap to clean-up: the tap spends it and starts the wait, a click on a
// tile ends the wait, and the triple goes at the impact.
TEST(Boosters, HammerFromStockStrikesThePickedTileAndClearsItsTriple) {
  Hud h = Prepare(10, 500, 1);
  h.panel->OnClickLoupe();
  EXPECT_EQ(h.bag.GetPropsNum(10001), 0) << "spent at the tap, before a pick";
  Advance(0.1);
  ASSERT_TRUE(h.props.IsPropsWaitAnim);
  GameItem* pick = FreeMatchable();
  ASSERT_NE(pick, nullptr);
  // Face and tile count are read before the strike, because the picked tile is not to be used once
  // it has been cleared.
  const int face = pick->Target.Id;
  const size_t tiles = BoardTiles().size();
  // The same click that normally places a tile is taken by the waiting hammer, hence the empty
  // tray below.
  pick->OnClick();
  EXPECT_FALSE(h.props.IsPropsWaitAnim);
  EXPECT_TRUE(LevelFinishController::Instance().PlaceItems().empty()) << "a strike, not a placement";
  Advance(1.2);
  EXPECT_EQ(BoardTiles().size(), tiles) << "nothing is cleared before the impact";
  // Together 2.5 s have passed since the pick, beyond both the impact and the 2.3 s life of the
  // animation.
  Advance(1.3);
  EXPECT_EQ(Cleared(), 1);
  EXPECT_EQ(BoardTiles().size(), tiles - 3);
  // Compares addresses and never reads through `pick`, which may no longer exist.
  for (GameItem* t : BoardTiles()) EXPECT_FALSE(t == pick);
  EXPECT_EQ(LevelFinishController::Instance().GetMatchClearNum(face), 1);
  EXPECT_TRUE(engine::FindObjectsOfType<LevelPropsAnim10001>().empty()) << "gone after 2.3 s";
}

TEST(Boosters, HammerBoughtWithCoinsChargesOnlyWhenItStrikes) {
  // Without stock the hammer is paid in coins. Stock is spent at the tap, coins at the strike, and
  // the cancel below relies on that difference.
  Hud h = Prepare(10, 500, 0);
  h.panel->OnClickLoupe();
  Advance(0.1);
  ASSERT_EQ(engine::FindObjectsOfType<LevelPropsAnim10001>().size(), 1u);
  // A click on the mask is the cancel: it ends the wait without a strike.
  engine::FindObjectsOfType<LevelPropsAnim10001>()[0]->OnClickMask();
  Advance(0.1);
  EXPECT_EQ(h.user.Coin(), 500) << "a cancel costs nothing";
  EXPECT_FALSE(h.props.IsPropsWaitAnim);

  h.panel->OnClickLoupe();
  Advance(0.1);
  GameItem* covered = nullptr;
  for (GameItem* t : BoardTiles())
    if (t->MaskOn()) covered = t;
  ASSERT_NE(covered, nullptr);
  covered->OnClick();
  EXPECT_TRUE(h.props.IsPropsWaitAnim) << "a covered pick is refused; the hammer waits on";
  FreeMatchable()->OnClick();
  // The price of 100 is taken at the moment of the valid pick, before the animation has run: 500 -
  // 100 = 400.
  EXPECT_EQ(h.user.Coin(), 400);
  Advance(2.5);
}

TEST(Boosters, ShuffleDealsAgainAndSpendsWhenItHasFinished) {
  Hud h = Prepare(5, 500, 2);
  std::multiset<int> before;
  for (GameItem* t : BoardTiles()) before.insert(t->Target.Id);
  h.panel->OnClickAlign();
  Advance(0.5);
  // Half a second in, the shuffle is still running, and its cost is due at its end. The stock goes
  // from 2 to 1 only after the further three seconds.
  EXPECT_EQ(h.bag.GetPropsNum(10002), 2);
  Advance(3.0);
  EXPECT_EQ(h.bag.GetPropsNum(10002), 1);
  std::multiset<int> after;
  for (GameItem* t : BoardTiles()) after.insert(t->Target.Id);
  EXPECT_EQ(after, before) << "the same faces, dealt again";

  // The second round starts from a fresh board with no stock, so the same tap is paid in coins.
  Hud c = Prepare(5, 500, 0);
  c.panel->OnClickAlign();
  Advance(0.5);
  EXPECT_EQ(c.user.Coin(), 500);
  Advance(3.0);
  EXPECT_EQ(c.user.Coin(), 420) << "80.5 is charged as 80, after the shuffle";
}

TEST(Boosters, ColourBallClearsUpToThreeTriples) {
  Hud h = Prepare(10, 500, 1);
  const size_t tiles = BoardTiles().size();
  h.panel->OnClickColorBall();
  // Like the hammer from stock, the ball is spent at the tap; the shuffle is the one that waits.
  EXPECT_EQ(h.bag.GetPropsNum(10004), 0);
  Advance(4.0);
  EXPECT_EQ(Cleared(), 3);
  // Board and tray are added together, so a tile that merely moved to the tray would not count as
  // cleared. Three triples take nine tiles.
  EXPECT_EQ(BoardTiles().size() + LevelFinishController::Instance().PlaceItems().size(), tiles - 9);
  EXPECT_TRUE(engine::FindObjectsOfType<LevelPropsAnim>().empty());
  // Flight time is not proportional to the argument: at the rate of 0.6 s for 1200, 10 would take
  // 0.005 s, yet 0.15 s is expected.
  EXPECT_EQ(LevelPropsAnim::FlightTime(10), 0.15f);
  EXPECT_FLOAT_EQ(LevelPropsAnim::FlightTime(1200), 0.6f);
}

TEST(Boosters, GatesShopAndNothingToClear) {
  struct Case {
    const char* name;
    int lv, coins;
    // A pointer to the tap method lets one loop drive all three buttons.
    void (UILevel::*tap)();
  } cases[] = {
      {"hammer below level 2", 1, 500, &UILevel::OnClickLoupe},
      {"shuffle below level 3", 2, 500, &UILevel::OnClickAlign},
      {"colour ball below level 4", 3, 500, &UILevel::OnClickColorBall},
      {"shuffle short of coins goes to the shop", 3, 80, &UILevel::OnClickAlign},
      {"colour ball short of coins goes to the shop", 4, 119, &UILevel::OnClickColorBall},
  };
  for (const Case& c : cases) {
    // The stock is zero throughout, so a tap that passes its gate has to be paid in coins. The
    // shuffle case holds 80 against a price of 80.5: it is refused although the charge would be
    // 80, so the comparison uses the unrounded price.
    Hud h = Prepare(c.lv, c.coins, 0);
    (h.panel->*c.tap)();
    Advance(3.0);
    EXPECT_EQ(Cleared(), 0) << c.name;
    EXPECT_FALSE(h.props.IsPropsWaitAnim) << c.name;
    EXPECT_EQ(h.user.Coin(), c.coins) << c.name;
  }
  // Every tile a face of its own: no whole triple anywhere, so neither hammer nor ball starts.
  Hud h = Prepare(10, 500, 1);
  // One number per tile leaves no two faces alike.
  int unique = 5000;
  for (GameItem* t : BoardTiles()) t->Target = {unique++, 0};
  h.panel->OnClickLoupe();
  h.panel->OnClickColorBall();
  Advance(0.5);
  EXPECT_FALSE(h.props.IsPropsWaitAnim);
  // The search for a triple comes before the spending, so a tap that finds nothing keeps the
  // stock.
  EXPECT_EQ(h.bag.GetPropsNum(10001), 1);
  EXPECT_EQ(h.bag.GetPropsNum(10004), 1);
}

TEST(Boosters, TutorialUsesAreFreeAndUndoRetiresItsTutorialFirst) {
  // With no stock and 60 coins the ball at 120 could not be paid for; clearing three triples
  // therefore shows that the tutorial use is free. The 60 coins are exactly the price of one undo.
  Hud h = Prepare(6, 60, 0);
  ActivityService::Instance().SetGuideID(160);
  h.panel->OnClickColorBall();
  EXPECT_EQ(ActivityService::Instance().GuideID(), -1);
  Advance(4.0);
  EXPECT_EQ(Cleared(), 3) << "the tutorial ball works";
  EXPECT_EQ(h.user.Coin(), 60);

  // While this flag is false, the first undo tap just sets it and leaves the tray alone. The
  // second tap undoes and pays, 60 - 60 = 0.
  ActivityService::Instance().SetIsGuideProps10003(false);
  GameItem* tile = FreeMatchable();
  ASSERT_NE(tile, nullptr);
  tile->OnClick();
  // The tile has to land first, as the undo needs a finished placement to take back.
  Advance(0.3);
  ASSERT_TRUE(LevelFinishController::Instance().IsUndo());
  h.panel->OnClickUndo();
  EXPECT_TRUE(ActivityService::Instance().IsGuideProps10003());
  EXPECT_TRUE(LevelFinishController::Instance().IsUndo()) << "the first tap undoes nothing";
  h.panel->OnClickUndo();
  Advance(0.5);
  EXPECT_FALSE(LevelFinishController::Instance().IsUndo());
  EXPECT_EQ(h.user.Coin(), 0);
}

TEST(Boosters, ButtonStates) {
  struct Case {
    const char* name;
    int lv, id, stock;
    bool table, video;
    bool lock, dot, price;
    std::string num, priceText;
  } cases[] = {
      {"locked at level 1", 1, 10001, 3, true, false, true, false, false, "3", ""},
      {"hammer unlocked at 2", 2, 10001, 3, true, false, false, true, false, "3", ""},
      {"undo still locked at 5", 5, 10003, 3, true, false, true, false, false, "3", ""},
      {"a big stock shows 99", 6, 10003, 150, true, false, false, true, false, "99", ""},
      {"none held: the coin price", 6, 10002, 0, true, false, false, false, true, "+", "80.5"},
      {"no table yet, a video: free", 6, 10002, 0, false, true, false, false, true, "+",
       LangController::Convert("免费")},
      {"no table, no video: the badge", 6, 10002, 0, false, false, false, true, false, "+", ""},
  };
  for (const Case& c : cases) {
    Prepare(c.lv, 0, c.stock);
    // Prepare fills the price table each time, so the cases without one have to empty it
    // afterwards.
    if (!c.table) ShopController::Instance().propsCnfs.reset();
    // Drops a video that an earlier case loaded; otherwise the last case would find one and show
    // the price instead of the badge.
    AdvertUtil::Instance().ResetRun();
    if (c.video) {
      AdvertUtil::Instance().Init({});
      Advance(2.0);
      ASSERT_TRUE(AdvertUtil::Instance().CheckVideo()) << c.name;
    }
    engine::GameObject* b = engine::GameObject::Create("Btn");
    // The button stays inactive while its fields are filled in, so that its enabling code, run by
    // SetActive(true) below, finds the id, the texts and the price in place.
    b->SetActive(false);
    auto child = [&](const char* n) { return engine::GameObject::Create(n, b); };
    auto* e = b->AddComponent<UILevelPropsEvent>();
    e->PropsId = c.id;
    e->RedDot = engine::Handle<engine::GameObject>(child("RedDot"));
    e->UnlockImg = engine::Handle<engine::GameObject>(child("UnlockImg"));
    e->GoldObj = engine::Handle<engine::GameObject>(child("GoldObj"));
    e->NumText = engine::Handle<engine::Text>(child("Num")->AddComponent<engine::Text>());
    e->goldNum = engine::Handle<engine::Text>(child("Price")->AddComponent<engine::Text>());
    // All three start hidden, so an object found active was switched on by the component.
    e->RedDot->SetActive(false);
    e->UnlockImg->SetActive(false);
    e->GoldObj->SetActive(false);
    // The label shows the price as it stands, "80.5", even though the charge is 80.
    if (c.table) e->propsCnf = PropsCnf{std::nullopt, c.id, c.id == 10002 ? 80.5f : 100, std::nullopt};
    b->SetActive(true);
    EXPECT_EQ(e->UnlockImg->activeSelf(), c.lock) << c.name;
    EXPECT_EQ(e->RedDot->activeSelf(), c.dot) << c.name;
    EXPECT_EQ(e->GoldObj->activeSelf(), c.price) << c.name;
    EXPECT_EQ(e->NumText->text(), c.num) << c.name;
    if (c.price) EXPECT_EQ(e->goldNum->text(), c.priceText) << c.name;
  }
  // The advert state is shared, so it is cleared for the tests that follow.
  AdvertUtil::Instance().ResetRun();
}

TEST(LevelEnableAnim, DropsFromBelowThenPopsItsObjects) {
  ResetLevelWorld(1);
  engine::GameObject* root = engine::GameObject::Create("Bar");
  engine::GameObject* child = engine::GameObject::Create("Child", root);
  // Switched off first, so that the list of objects is set before enabling starts the animation.
  root->SetActive(false);
  auto* anim = root->AddComponent<UILevelEnableAnim>();
  anim->EnableObject = {engine::Handle<engine::GameObject>(child)};
  root->SetActive(true);
  // Enabling alone, with no time passed, has to move the bar down and hide the child, or a frame
  // would show them in their final place.
  EXPECT_FLOAT_EQ(root->transform()->localPosition().y, -1800);
  EXPECT_FALSE(child->activeSelf());
  engine::Loop::Get().Advance(0.2);
  EXPECT_FALSE(child->activeSelf()) << "still dropping";
  // 0.32 s in total: the drop is over and the child is shown.
  engine::Loop::Get().Advance(0.12);
  EXPECT_NEAR(root->transform()->localPosition().y, 0, 1e-3);
  EXPECT_TRUE(child->activeSelf());
}

}  // namespace
}  // namespace brelm
