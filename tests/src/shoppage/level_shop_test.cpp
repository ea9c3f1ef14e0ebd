// The in-level shop: the short selection, "more", the first pack's record and the banner lift.
#include <gtest/gtest.h>

#include "src/Script/UIScript/shop/UILevelShop.h"
#include "tests/src/shoppage/shoppage_fixture.h"

namespace brelm::shoptest {
namespace {

class LevelShop : public ShopPageEnv {
 protected:
  void SetUp() override {
    ShopPageEnv::SetUp();
    // The rows and their contents are read from this table directly, so it has to be in before a
    // test body starts.
    bool loaded = false;
    ShopController::Instance().GetShopCnf([&] { loaded = true; });
    ASSERT_TRUE(RunUntil([&] { return loaded; }));
  }
  UILevelShop* OpenShop(UIPanel::Params param = {}) {
    auto* shop = dynamic_cast<UILevelShop*>(Open("UILevelShop", std::move(param)));
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. Callers
    // therefore check for null themselves.
    EXPECT_NE(shop, nullptr);
    if (shop) EXPECT_TRUE(RunUntil([&] { return shop->GridBuilt(); }));
    return shop;
  }
  // The expected names of the full list in table order: from 0 it gives GiftItem0 to GiftItem5 and
  // then GoldItem6 to GoldItem11, twelve in all; from 1 it leaves out the first pack.
  static std::vector<std::string> Full(int from) {
    auto out = RowNames("GiftItem", from, 5);
    for (auto& n : RowNames("GoldItem", 6, 11)) out.push_back(n);
    return out;
  }
};

TEST_F(LevelShop, OpensOnTwoPacksTwoCoinRowsAndMoreSlidingInFromTheRight) {
  UILevelShop* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  // The slide is timed from the moment the grid is complete, not from the call that opened the
  // shop.
  const double t0 = Now();
  EXPECT_EQ(Names(shop->Grid.Get()), (std::vector<std::string>{"GiftItem5", "GiftItem4", "GoldItem6",
                                                               "GoldItem7", "MoreItem"}));
  // The grid child keeps its place in the layout while its first child slides inside it, so a
  // local x of 0 means settled.
  auto slideX = [&](size_t i) {
    return shop->Grid->GetChild(i)->GetChild(0)->transform()->localPosition().x;
  };
  Advance(0.05);
  for (size_t i = 0; i < 5; ++i) EXPECT_GT(slideX(i), 0.0f) << i;
  // The first item settles at 0.41 s, the last one not before 0.61 s.
  RunUntil([&] { return Now() - t0 >= 0.45; });
  EXPECT_NEAR(slideX(0), 0.0f, 0.5f);
  EXPECT_GT(std::abs(slideX(4)), 0.5f);
  RunUntil([&] { return Now() - t0 >= 0.65; });
  EXPECT_NEAR(slideX(4), 0.0f, 0.5f);
}

TEST_F(LevelShop, MoreListsTheWholeTableLessAGrantedFirstPack) {
  // The order matters: the record of the first pack stays once it is added, so the case without it
  // must come first.
  for (bool granted : {false, true}) {
    if (granted) AchiService::Instance().AddBuyIndexRecord(0);
    UILevelShop* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    engine::GameObject* more = GameObjectSp::FindGameObject(shop->Grid.Get(), "MoreItem");
    ASSERT_NE(more, nullptr);
    // The button sits on the sliding first child, not on the grid item itself.
    more->GetChild(0)->GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return shop->GridBuilt() && shop->ShowsAll(); }));
    EXPECT_EQ(Names(shop->Grid.Get()), Full(granted ? 1 : 0)) << granted;
    shop->OnClickClose();
    EXPECT_FALSE(Active("UILevelShop"));
  }
  // Every opening starts from the short selection again.
  UILevelShop* shop = OpenShop();
  EXPECT_FALSE(shop->ShowsAll());
  EXPECT_EQ(Names(shop->Grid.Get()).back(), "MoreItem");
}

TEST_F(LevelShop, FirstPackBoughtHereIsRecordedAndLeavesTheShopPage) {
  // The page is built first, as on the main screen.
  auto tmpl = engine::AssetStore::Get().LoadTemplateNow("Assets/UIPrefab/UIShop.prefab");
  ASSERT_NE(tmpl, nullptr);
  UIShop* page = tmpl->Instantiate(canvas_)->GetComponentInChildren<UIShop>();
  ASSERT_TRUE(RunUntil([&] { return page->GridBuilt(); }));
  ASSERT_NE(page->GiftItemClone.Get(), nullptr);

  int continued = 0;
  std::function<void()> back = [&] { ++continued; };
  UILevelShop* shop = OpenShop({std::any(back)});
  ASSERT_NE(shop, nullptr);
  // The short selection shows only packs 5 and 4, so the full list is needed to reach pack 0.
  shop->OnClickMore();
  ASSERT_TRUE(RunUntil([&] { return shop->GridBuilt() && shop->ShowsAll(); }));
  SetCoins(0);
  Tap(GameObjectSp::FindGameObject(shop->Grid.Get(), "GiftItem0"), "BuyBtn");
  EXPECT_TRUE(AchiService::Instance().GetBuyIndex(0));
  EXPECT_EQ(GameUserService::Instance().Coin(), (*Table()[0].PropsClass)[0].PropsNum);
  EXPECT_TRUE(RunUntil([] { return Active("UIReward") && !Active("UILevelShop"); }));
  EXPECT_EQ(continued, 0) << "the continuation waits for the reward pop-up";

  // The page was built before the purchase, so it is resumed to take in the new record, and the
  // first pack must then be gone from its grid.
  page->OnResume({});
  Advance(0.05);
  EXPECT_EQ(GameObjectSp::FindGameObject(page->Grid.Get(), "GiftItem0"), nullptr);
}

TEST_F(LevelShop, ACoinRowGrantsClosesAndContinues) {
  int continued = 0;
  std::function<void()> back = [&] { ++continued; };
  UILevelShop* shop = OpenShop({std::any(back)});
  ASSERT_NE(shop, nullptr);
  SetCoins(0);
  // Row 7 is part of the short selection, so it can be bought without listing more.
  Tap(GameObjectSp::FindGameObject(shop->Grid.Get(), "GoldItem7"), "BuyBtn");
  EXPECT_EQ(GameUserService::Instance().Coin(), (*Table()[7].PropsClass)[0].PropsNum);
  EXPECT_FALSE(Active("UILevelShop"));
  // With a coin row the continuation has run by the time the tap returns, unlike a pack's, which
  // waits for the pop-up.
  EXPECT_EQ(continued, 1);
}

// The lift is all or nothing: a banner of 479 fits the room of 480 and lifts by its full height,
// while one of 500 lifts by 0 and is not cut down to 480.
TEST_F(LevelShop, BannerLiftsTheBottomEdgeOnlyWhenTheScreenHasRoomForIt) {
  struct Case {
    float banner, w, h, lift;
  } cases[] = {
      {150, 1080, 2400, 150},  // 150 < 1080 * (2400/1080 - 1920/1080) = 480
      {479, 1080, 2400, 479},
      {500, 1080, 2400, 0},    // taller than the room
      {150, 1080, 1920, 0},    // a design-shaped screen has no room at all
      {150, 1440, 3200, 150},  // the room is in design units: 1080 * (3200/1440 - 1920/1080) = 480
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(UILevelShop::BannerLift(c.banner, c.w, c.h), c.lift) << c.banner << " " << c.h;
}

}  // namespace
}  // namespace brelm::shoptest
