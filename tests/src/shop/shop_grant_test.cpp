// The shop's grants and panels: every row of the real shop table grants exactly its contents,
// boosters and energy bought with coins, the refusals (short of coins, energy full, unlimited
// energy), the booster button's choice of panel, the purchase panel's quantity and price, the
// in-level coin shop, and the tables themselves.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "src/Script/UIScript/shop/UILevelShop.h"
#include "src/Script/UIScript/shop/UIPropsPurchase.h"
#include "src/home/HomeController.h"
#include "src/shop/PaySendAward.h"
#include "src/ui/PlayHitAnim.h"
#include "src/ui/UITips.h"
#include "tests/src/shop/shop_fixture.h"

namespace brelm::shoptest {
namespace {

class ShopGrants : public ShopEnv {
 protected:
  void SetUp() override {
    ShopEnv::SetUp();
    bool loaded = false;
    // The second load starts from the callback of the first, so loaded turns true only when both
    // tables are in. The tests can then read them and buy without waiting.
    ShopController::Instance().GetShopCnf([&] {
      ShopController::Instance().GetPropsCnf([&] { loaded = true; });
    });
    ASSERT_TRUE(RunUntil([&] { return loaded; }));
  }
  // Dereferences the loaded table, so it is valid only after SetUp has succeeded.
  const std::vector<ShopCnf>& Table() const { return *ShopController::Instance().shopCnfs; }
  static std::string LastTip() {
    UITips* t = ComUtil::UITipsRef.Get();
    // No tip object yet reads the same as an empty tip, so callers can wait for the text to become
    // non-empty.
    return t ? t->HintContent : "";
  }
  static std::map<int, int> BagOf(const std::vector<int>& ids) {
    std::map<int, int> m;
    // Every id asked for gets an entry, even at a count of zero, so two snapshots of the same ids
    // compare equal only if no count changed.
    for (int id : ids) m[id] = Bag(id);
    return m;
  }
  // Taps the open reward pop-up away and lets every item land.
  void CloseReward() {
    UIReward* r = Created<UIReward>();
    // A failed assertion returns from this helper only; the calling test goes on to its own
    // checks.
    ASSERT_NE(r, nullptr);
    Advance(0.6);
    r->OnClickClose();
    Advance(2);
  }
};

// The twelve rows fall into two kinds: 0 to 5 are packs and 6 to 11 are coin rows. In both, the
// first entry holds the coins, and whatever follows goes to the bag.
TEST_F(ShopGrants, EveryShopRowGrantsExactlyItsContents) {
  ASSERT_EQ(Table().size(), 12u);
  const std::vector<int> ids = {10001, 10002, 10003, 10004, 10005, 10006, 10007};
  // Packs bought here send their items to this point, which the loop below expects as each
  // reward's end position.
  PosUtil::Instance().MainDownHomBtn = {50, -810};
  int callbacks = 0;
  for (int r = 0; r < 12; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    // Set anew for every row, because a coin row takes the continuation when it runs it.
    ShopController::Instance().CallBack = [&] { ++callbacks; };
    const std::vector<PropsClass>& contents = *Table()[r].PropsClass;
    SetCoins(0);
    // The bag is not emptied between rows, so each row is measured against a snapshot taken just
    // before its grant.
    const auto before = BagOf(ids);
    const int calls = callbacks;
    if (r < 6)
      ShopController::Instance().OnClickGiftItem(r);
    else
      ShopController::Instance().OnClickGoldItem(r);
    // The balance was set to 0 above, so it now equals the row's coins exactly.
    EXPECT_EQ(GameUserService::Instance().Coin(), contents[0].PropsNum);
    std::map<int, int> expect = before;
    // Starts at 1 to skip the coins, and adds with += so that an item listed twice would count
    // twice.
    for (size_t i = 1; i < contents.size(); ++i) expect[contents[i].PropsId] += contents[i].PropsNum;
    EXPECT_EQ(BagOf(ids), expect);
    // This refers to the live list, and it is read before the loop runs again. The test never
    // clears it, so the exact size checked below also shows that nothing of the previous row is
    // left in it.
    const auto& pending = RewardController::Instance().RewardList;
    if (r < 6) {
      // Coins are not in the pop-up: their counter follows the coin change by itself.
      ASSERT_EQ(pending.size(), contents.size() - 1);
      // Without the coins the pending list is shifted by one: contents[1] is expected at
      // pending[0].
      for (size_t i = 1; i < contents.size(); ++i) {
        EXPECT_EQ(pending[i - 1].RewardList.PropsId, contents[i].PropsId);
        EXPECT_EQ(pending[i - 1].RewardList.PropsNum, contents[i].PropsNum);
        EXPECT_EQ(pending[i - 1].RewardEndPos, (engine::Vec2{50, -810}));
      }
      EXPECT_EQ(callbacks, calls) << "a shop-page pack has no continuation";
    } else {
      EXPECT_EQ(callbacks, calls + 1) << "a coin row runs the panel's continuation";
    }
    Advance(0.2);
  }
}

// Follows one pack from the in-level shop to the end: the shop gives way to the pop-up, the
// boosters land on their buttons, and only then does the level continue.
TEST_F(ShopGrants, APackFromTheLevelShopFliesBoostersToTheirButtonsThenContinues) {
  PosUtil& pos = PosUtil::Instance();
  // Only the buttons for 10001 and 10004 get a position and an object. They are the first and
  // fourth items of the pack, so they are checked at pending[0] and pending[3].
  pos.LevelProps10001 = {-390, -800};
  pos.LevelProps10004 = {390, -800};
  engine::GameObject* hammerBtn = Counter("Props10001");
  engine::GameObject* ballBtn = Counter("Props10004");
  ObjectUtil::Instance().LevelProps10001 = hammerBtn;
  ObjectUtil::Instance().LevelProps10004 = ballBtn;
  int continued = 0;
  // A std::any remembers the exact type put into it, so the lambda is turned into a std::function
  // first; passed directly it would carry its own closure type.
  std::function<void()> back = [&] { ++continued; };
  ASSERT_NE(Open("UILevelShop", {std::any(back)}), nullptr);
  SetCoins(0);
  ShopController::Instance().OnClickLevelGiftItem(0);
  EXPECT_TRUE(RunUntil([] { return Active("UIReward") && !Active("UILevelShop"); }));
  const auto& pending = RewardController::Instance().RewardList;
  ASSERT_EQ(pending.size(), 4u);
  EXPECT_EQ(pending[0].RewardEndPos, pos.LevelProps10001);
  EXPECT_EQ(pending[0].HitObject.Get(), hammerBtn);
  EXPECT_EQ(pending[3].RewardEndPos, pos.LevelProps10004);
  EXPECT_EQ(pending[3].HitObject.Get(), ballBtn);
  // The pop-up is up but not yet tapped away, so the continuation must still be waiting.
  EXPECT_EQ(continued, 0);
  CloseReward();
  EXPECT_EQ(continued, 1);
  // The hit animation component on a button shows that a reward reached it.
  EXPECT_NE(hammerBtn->GetComponent<PlayHitAnim>(), nullptr);
  EXPECT_NE(ballBtn->GetComponent<PlayHitAnim>(), nullptr);
}

// A lost level's way back to its fail panel runs once: a later purchase (at home, say) must not
// reopen the fail panel.
TEST_F(ShopGrants, TheLevelShopsContinuationRunsOnceWhateverGrantsFollow) {
  int continued = 0;
  std::function<void()> back = [&] { ++continued; };
  ASSERT_NE(Open("UILevelShop", {std::any(back)}), nullptr);
  ShopController& shop = ShopController::Instance();
  // A coin row opens no reward pop-up to wait for, so the continuation runs within this call.
  shop.OnClickGoldItem(6);
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(shop.CallBack) << "run, so taken";
  // This grant finds no continuation left. The count is checked further down, after an energy
  // purchase has also gone through the pop-up.
  shop.OnClickGoldItem(7);
  Advance(0.5);
  // Plenty of coins and no energy, so that the purchase below cannot be refused and really reaches
  // the pop-up.
  SetCoins(5000);
  GameUserService::Instance().SetEnergy(0, "test");
  EXPECT_TRUE(shop.EnergyPurchase(10006, 5, 900));
  ASSERT_TRUE(RunUntil([] { return Active("UIReward"); }));
  CloseReward();
  EXPECT_EQ(continued, 1);

  // Handed to the reward pop-up with a pack, it runs once the pack has landed, and only then.
  ASSERT_NE(Open("UILevelShop", {std::any(back)}), nullptr);
  shop.OnClickLevelGiftItem(0);
  EXPECT_FALSE(shop.CallBack) << "handed on, so taken";
  ASSERT_TRUE(RunUntil([] { return Active("UIReward"); }));
  CloseReward();
  EXPECT_EQ(continued, 2);
  // One more grant after the second run shows that the handed-on continuation was not put back.
  shop.OnClickGoldItem(6);
  EXPECT_EQ(continued, 2);
}

TEST_F(ShopGrants, ABoosterBoughtWithCoinsAndOneTooDear) {
  SetCoins(1000);
  const int held = Bag(10001);
  // The last argument is the price of the whole purchase and not of one piece: 1000 - 900 leaves
  // 100 for three boosters.
  EXPECT_TRUE(ShopController::Instance().PropsPurchase(10001, 3, 900));
  EXPECT_EQ(GameUserService::Instance().Coin(), 100);
  EXPECT_EQ(Bag(10001), held + 3);
  ASSERT_TRUE(RunUntil([] { return Active("UIReward"); }));
  ASSERT_EQ(RewardController::Instance().RewardList.size(), 1u);
  EXPECT_EQ(RewardController::Instance().RewardList[0].RewardList.PropsNum, 3);

  // Short of coins, by a lot or by one: nothing is taken and nothing is given.
  const int shuffles = Bag(10002);
  EXPECT_FALSE(ShopController::Instance().PropsPurchase(10002, 1, 200));
  EXPECT_EQ(GameUserService::Instance().Coin(), 100);
  EXPECT_EQ(Bag(10002), shuffles);
  // The closest refusal: 100 coins against a price of 101.
  EXPECT_FALSE(ShopController::Instance().PropsPurchase(10002, 1, 101));
  EXPECT_EQ(Bag(10002), shuffles);
  EXPECT_EQ(GameUserService::Instance().Coin(), 100);
  // The tip may show a little after the refusal, so up to a second is allowed. The result of the
  // wait is not used, as the next line judges the text.
  RunUntil([] { return !LastTip().empty(); }, 1);
  EXPECT_EQ(LastTip(), "金币不足");
}

TEST_F(ShopGrants, EnergyRefillsAndTheirRefusals) {
  // granted is the expected return value, and tip is looked at only for refusals. In the first
  // case 3 energy of 5 becomes 5 and 1000 coins become 500; the second pays with its very last
  // coin.
  struct Case {
    const char* what;
    int energy, cap, coins, price;
    bool unlimited;
    bool granted;
    int energyAfter, coinsAfter;
    const char* tip;
  } cases[] = {
      {"3 of 5", 3, 5, 1000, 500, false, true, 5, 500, ""},
      {"0 of 8 with the pass", 0, 8, 800, 800, false, true, 8, 0, ""},
      {"at the cap", 5, 5, 1000, 500, false, false, 5, 1000, "体力已满"},
      {"above the cap", 7, 5, 1000, 500, false, false, 7, 1000, "体力已满"},
      {"unlimited energy", 2, 5, 1000, 500, true, false, 2, 1000, "免费体力中"},
      {"short of coins", 1, 5, 499, 500, false, false, 1, 499, "金币不足"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A pop-up still open from the previous case is hidden, so each case starts without one.
    if (UIReward* r = Created<UIReward>()) UIMananger::Instance().Hide<UIReward>();
    TimeUtil::MaxPhyNum = 8;  // lets the energy stand above a lower cap, as after a pass ends
    GameUserService::Instance().SetEnergy(c.energy, "test");
    // The cap comes after the energy on purpose: 7 is set under a cap of 8 and then stands above a
    // cap of 5.
    TimeUtil::MaxPhyNum = c.cap;
    TimeUtil::IsFreePhy = c.unlimited;
    SetCoins(c.coins);
    // The tip object lives on between cases, and two neighbouring cases expect the same text, so a
    // stale one would let the second pass without showing anything.
    if (ComUtil::UITipsRef) ComUtil::UITipsRef->HintContent.clear();
    // Cleared so that an empty list after a refusal proves that this case queued nothing.
    RewardController::Instance().ClearRewardList();
    EXPECT_EQ(ShopController::Instance().EnergyPurchase(10006, c.cap, c.price), c.granted);
    EXPECT_EQ(GameUserService::Instance().Energy(), c.energyAfter);
    EXPECT_EQ(GameUserService::Instance().Coin(), c.coinsAfter);
    if (c.granted) {
      ASSERT_EQ(RewardController::Instance().RewardList.size(), 1u);
      // The pop-up lists the amount bought, not the gain: 5 in the first case, although the energy
      // rises by only 2.
      EXPECT_EQ(RewardController::Instance().RewardList[0].RewardList.PropsNum, c.cap);
    } else {
      EXPECT_TRUE(RewardController::Instance().RewardList.empty());
      RunUntil([] { return !LastTip().empty(); }, 1);
      EXPECT_EQ(LastTip(), c.tip);
    }
    Advance(0.1);
  }
  TimeUtil::IsFreePhy = false;
}

TEST_F(ShopGrants, AtHomeTheEnergyFliesToTheEnergyCounter) {
  // The purchase has to happen with the home screen showing, because that is what sends the energy
  // to the counter there.
  ASSERT_NE(Open("UIMainControl"), nullptr);
  PosUtil::Instance().HomeProps10006 = {-200, 860};
  engine::GameObject* icon = Counter("HomeEnergyIcon");
  HomeController::Instance().HomeEnergyIcon = icon;
  GameUserService::Instance().SetEnergy(1, "test");
  SetCoins(500);
  int after = 0;
  // The optional last argument is a continuation of the purchase; the test waits for it before
  // reading the pending list.
  ASSERT_TRUE(ShopController::Instance().EnergyPurchase(10006, 5, 400, [&] { ++after; }));
  ASSERT_TRUE(RunUntil([&] { return after == 1; }));
  const auto& pending = RewardController::Instance().RewardList;
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].RewardEndPos, (engine::Vec2{-200, 860}));
  EXPECT_EQ(pending[0].HitObject.Get(), icon);
  // The controller outlives the test, so its reference to this test's icon is dropped.
  HomeController::Instance().HomeEnergyIcon = {};
}

TEST_F(ShopGrants, TheBoosterButtonOpensThePurchasePanelOnlyWhenOneIsAffordable) {
  // The price is copied out before the table is dropped below, so the cases do not depend on the
  // reload. At a price of 300, 299 coins lead to the coin shop and 300 to the purchase panel.
  const int price = int(ShopController::Instance().FindPropsCnf(10001)->Price);
  // The first tap loads the price table behind the wait overlay.
  ShopController::Instance().propsCnfs.reset();
  struct Case {
    int coins;
    const char* opens;
  } cases[] = {{price - 1, "UILevelShop"}, {price, "UIPropsPurchase"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    SetCoins(c.coins);
    ShopController::Instance().OnClickPropsPurchase(10001);
    EXPECT_TRUE(RunUntil([&] { return Active(c.opens); }));
    Advance(0.1);
    EXPECT_FALSE(Active("UIWait")) << "the wait overlay must not outlive the load";
    // Hidden again, so that the next case sees only the panel its own tap opens.
    UIMananger::Instance().HideByName(c.opens);
  }
  // An item without a price row opens nothing.
  ShopController::Instance().OnClickPropsPurchase(10007);
  // That nothing opens can be judged only after the loop has had time to open something.
  Advance(0.5);
  EXPECT_FALSE(Active("UILevelShop"));
  EXPECT_FALSE(Active("UIPropsPurchase"));
  EXPECT_EQ(LastTip(), "打开界面错误");
}

TEST_F(ShopGrants, PurchasePanelCountsPricesAndBuys) {
  SetCoins(1000);
  auto* panel = dynamic_cast<UIPropsPurchase*>(Open("UIPropsPurchase", {std::any(10001)}));
  ASSERT_NE(panel, nullptr);
  // The price of one piece and the total agree at 300 only when the quantity is 1, so this waits
  // for the panel's starting state.
  RunUntil([&] { return panel->PropsPrice == 300 && panel->GoldNum == 300; });
  // Two taps take the quantity from 1 to 3, and 3 * 300 = 900 is still within the 1000 coins.
  panel->OnClickAddBtn();
  panel->OnClickAddBtn();
  EXPECT_EQ(panel->PriceText->text(), "900");
  // Four pieces cost 1200, more than the player holds. The panel allows the quantity but shows the
  // price in the lack colour, which must go again when the total drops to 900.
  panel->OnClickAddBtn();
  EXPECT_EQ(panel->PriceText->text(), "1200");
  engine::Color red;
  engine::Color::FromHex(UIPropsPurchase::kLackColour, red);
  EXPECT_EQ(panel->PriceText->color, red);
  panel->OnClickSubBtn();
  EXPECT_EQ(panel->PriceText->text(), "900");
  EXPECT_NE(panel->PriceText->color, red);
  // More taps than the range is wide, so the quantity has to stop at each end instead of running
  // past it.
  for (int i = 0; i < 150; ++i) panel->OnClickAddBtn();
  EXPECT_EQ(panel->BuyNum, UIPropsPurchase::MaxNum);
  for (int i = 0; i < 150; ++i) panel->OnClickSubBtn();
  EXPECT_EQ(panel->BuyNum, UIPropsPurchase::MinNum);
  // Back from the minimum of 1 to 3, so the purchase costs 900 and leaves 100 of the 1000 coins.
  panel->OnClickAddBtn();
  panel->OnClickAddBtn();
  const int held = Bag(10001);
  panel->OnClickBuyBtn();
  EXPECT_EQ(Bag(10001), held + 3);
  EXPECT_EQ(GameUserService::Instance().Coin(), 100);
  EXPECT_TRUE(RunUntil([] { return Active("UIReward") && !Active("UIPropsPurchase"); }));
}

TEST_F(ShopGrants, PurchasePanelSellsAFullRefillOfEnergy) {
  SetCoins(1000);
  GameUserService::Instance().SetEnergy(2, "test");
  int closed = 0;
  std::function<void()> back = [&] { ++closed; };
  auto* panel = dynamic_cast<UIPropsPurchase*>(Open("UIPropsPurchase", {std::any(10006), std::any(back)}));
  ASSERT_NE(panel, nullptr);
  // For energy the quantity is the full cap, 5, and not the 3 that are missing from 2.
  RunUntil([&] { return panel->BuyNum == 5; });
  EXPECT_EQ(panel->GoldNum, 500);
  // Energy uses the other button layout: a second buy button beside the advert button, in place of
  // the single one.
  EXPECT_FALSE(panel->BuyBtn->gameObject()->activeSelf());
  EXPECT_TRUE(panel->BuyBtn1->gameObject()->activeSelf());
  EXPECT_TRUE(panel->ADBtn->gameObject()->activeSelf());
  panel->OnClickBuyBtn();
  EXPECT_EQ(GameUserService::Instance().Energy(), 5);
  EXPECT_EQ(GameUserService::Instance().Coin(), 500);
  ASSERT_TRUE(RunUntil([] { return Active("UIReward") && !Active("UIPropsPurchase"); }));
  EXPECT_EQ(closed, 0) << "a grant is not a close";
  // Opened again and closed: the continuation handed in runs.
  panel = dynamic_cast<UIPropsPurchase*>(Open("UIPropsPurchase", {std::any(10006), std::any(back)}));
  ASSERT_NE(panel, nullptr);
  // The panel gets a few frames after opening before it is closed.
  Advance(0.1);
  panel->OnClickClose();
  EXPECT_EQ(closed, 1);
}

TEST_F(ShopGrants, LevelShopGrantsACoinRowAndRunsItsContinuationOnClose) {
  int continued = 0;
  std::function<void()> back = [&] { ++continued; };
  auto* shop = dynamic_cast<UILevelShop*>(Open("UILevelShop", {std::any(back)}));
  ASSERT_NE(shop, nullptr);
  // The shop can be on screen before its grid is complete, so the rows are read only once
  // GridBuilt reports true.
  ASSERT_TRUE(RunUntil([&] { return shop->GridBuilt(); }));
  // It opens on two packs, two coin rows and "more" (-1).
  EXPECT_EQ(shop->Rows(), (std::vector<int>{5, 4, 6, 7, -1}));
  // One child per entry of Rows, with "more" counted as well.
  EXPECT_EQ(shop->Grid->childCount(), 5u);
  // A coin row grants its coins, closes the shop and continues.
  SetCoins(0);
  engine::GameObject* coinRow = nullptr;
  for (size_t i = 0; i < shop->Grid->childCount(); ++i)
    if (shop->Grid->GetChild(i)->name() == "GoldItem7") coinRow = shop->Grid->GetChild(i);
  ASSERT_NE(coinRow, nullptr);
  auto* buy = GameObjectSp::Find<engine::Button>(coinRow, "BuyBtn");
  ASSERT_NE(buy, nullptr);
  // Pressed through the button's own event, so the wiring from row to purchase is tested along
  // with the grant.
  buy->onClick.Invoke();
  EXPECT_EQ(GameUserService::Instance().Coin(), (*Table()[7].PropsClass)[0].PropsNum);
  EXPECT_FALSE(Active("UILevelShop"));
  EXPECT_EQ(continued, 1);
  // Opened without a continuation after one with: closing runs nothing.
  shop = dynamic_cast<UILevelShop*>(Open("UILevelShop"));
  ASSERT_NE(shop, nullptr);
  // The count stays at 1, which shows that the earlier continuation was not kept for an opening
  // that passed none.
  shop->OnClickClose();
  EXPECT_EQ(continued, 1);
  shop = dynamic_cast<UILevelShop*>(Open("UILevelShop", {std::any(back)}));
  shop->OnClickClose();
  EXPECT_EQ(continued, 2);
}

// How many of the nineteen language tables translate the Chinese text `zh` (same key, a text).
int TablesWith(const std::string& zh) {
  // Works in two steps: the Chinese table turns the text into a key, then every table is asked for
  // a text under that key. The files come from the source assets, because the scratch root holds
  // no language folder.
  const fs::path dir = fs::path(BRELM_ASSET_ROOT) / "Assets/Config/JsonCnf/language";
  auto load = [&](const char* lang) {
    std::ifstream f(dir / (std::string(lang) + ".json"));
    std::stringstream ss;
    ss << f.rdbuf();
    // A table that is absent or does not parse becomes an empty object, so it counts as lacking
    // the text instead of stopping the test.
    return engine::json::Parse(ss.str()).value_or(engine::Json::object());
  };
  const engine::Json zhTable = load("Chinese");
  std::string key;
  for (auto it = zhTable.begin(); it != zhTable.end(); ++it)
    if (it.value().is_string() && it.value().get<std::string>() == zh) {
      key = it.key();
      break;
    }
  // A text that the Chinese table does not know gives 0, which fails the caller's comparison with
  // 19.
  if (key.empty()) return 0;
  int n = 0;
  for (const char* lang : {"Chinese", "Traditional", "English", "Korean", "Japanese", "German",
                           "Russian", "French", "Persian", "Thai", "Spanish", "Indonesian",
                           "Portuguese", "Arabic", "Vietnamese", "Italian", "Dutch", "Turkish",
                           "Polish"}) {
    const engine::Json t = load(lang);
    // The whole condition adds 0 or 1. contains comes first, so the lookup runs only where the key
    // exists, and an empty text does not count.
    n += t.contains(key) && t[key].is_string() && !t[key].get<std::string>().empty();
  }
  return n;
}

TEST_F(ShopGrants, TablesHoldWhatThePanelsNeedAndPayMoreForMore) {
  const auto& t = Table();
  ASSERT_EQ(t.size(), 12u);
  for (int r = 0; r < 12; ++r) {
    SCOPED_TRACE(r);
    ASSERT_TRUE(t[r].PropsClass && !t[r].PropsClass->empty());
    const auto& c = *t[r].PropsClass;
    // The other tests read a row's first entry as its coins, so that place must hold item 10000.
    EXPECT_EQ(c[0].PropsId, 10000);
    EXPECT_GT(c[0].PropsNum, 0);
    ASSERT_TRUE(t[r].Name);
    EXPECT_EQ(TablesWith(*t[r].Name), 19) << *t[r].Name << " needs a text in every table";
    EXPECT_LE(t[r].NewPrice, t[r].OldPrice);
    if (r < 6) {
      // A pack shows four items; every one must be a booster, as the grant puts it in the bag.
      ASSERT_GE(c.size(), 5u);
      for (size_t i = 1; i < c.size(); ++i) {
        EXPECT_GE(c[i].PropsId, 10001);
        EXPECT_LE(c[i].PropsId, 10004);
        EXPECT_GT(c[i].PropsNum, 0);
      }
    } else {
      EXPECT_EQ(c.size(), 1u);
    }
    // Starts at row 7, because row 6 is the first coin row and has no other coin row to be
    // compared with.
    if (r > 6)
      EXPECT_GT(c[0].PropsNum / t[r].NewPrice,
                (*t[r - 1].PropsClass)[0].PropsNum / t[r - 1].NewPrice)
          << "a dearer coin row gives more coins per dollar";
  }
  // The four boosters and the energy item are sold for coins, so each needs a price above zero.
  for (int id : {10001, 10002, 10003, 10004, 10006}) {
    const PropsCnf* p = ShopController::Instance().FindPropsCnf(id);
    ASSERT_NE(p, nullptr) << id;
    EXPECT_GT(p->Price, 0) << id;
  }
}

}  // namespace
}  // namespace brelm::shoptest

namespace brelm::shoptest {
namespace {

TEST_F(ShopGrants, VideoCountersFireTheDaysMilestonesOnce) {
  TrackUtil::IsAnalyticsUpTrack = true;
  LogLines log;
  auto fired = [&](const std::string& ev) {
    // Compares whole log lines, so an event whose name merely begins the same is not counted.
    int n = 0;
    for (const auto& l : log.lines) n += l == "analytics event " + ev;
    return n;
  };
  // Two starts and seven completed videos make up the day. The counts in the table follow from
  // that: 2 and 7 for the per-video events, 1 for those sent once per user.
  PaySendAward::VideoBefore();
  PaySendAward::VideoBefore();
  for (int i = 0; i < 7; ++i) PaySendAward::AddVideoData();
  EXPECT_EQ(AchiService::Instance().GetEveryDayADNum(), 7);
  // Seven videos pass the milestones at 1, 3, 5 and 7, each once although the later videos are
  // past them too; the one at 10 is not reached and must stay silent.
  struct Case {
    const char* event;
    int times;
  } cases[] = {{"reward_viedo_click_total_event", 2}, {"reward_comp_event", 2},
               {"reward_comp_user", 1},               {"reward_event", 7},
               {"reward_user", 1},                    {"reward_viedo_1_event", 1},
               {"reward_viedo_3_event", 1},           {"reward_viedo_5_event", 1},
               {"reward_viedo_7_event", 1},           {"reward_viedo_10_event", 0}};
  for (const Case& c : cases) EXPECT_EQ(fired(c.event), c.times) << c.event;
  // Each event also needs a token of six characters, including the one that did not fire here.
  for (const Case& c : cases) EXPECT_EQ(PaySendAward::Token(c.event).size(), 6u) << c.event;
}

}  // namespace
}  // namespace brelm::shoptest
