// The main screen's shop page on its own: what the list holds and when entries leave it.
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/ui/effects.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "src/app/ScriptUtil.h"
#include "tests/src/shoppage/shoppage_fixture.h"

namespace brelm::shoptest {
namespace {

// Builds the page from its prefab under the fixture's canvas_, so the list, its timing and its
// buttons run without the rest of the main screen.
class ShopPage : public ShopPageEnv {
 protected:
  // Gives back null after recording a failure when the prefab or its UIShop is missing, which is
  // why callers assert on the result before using it.
  UIShop* Build() {
    auto tmpl = engine::AssetStore::Get().LoadTemplateNow("Assets/UIPrefab/UIShop.prefab");
    EXPECT_NE(tmpl, nullptr);
    if (!tmpl) return nullptr;
    engine::GameObject* root = tmpl->Instantiate(canvas_);
    UIShop* page = root->GetComponentInChildren<UIShop>();
    EXPECT_NE(page, nullptr);
    // Entries are added over many frames, so a page straight from Instantiate has an incomplete
    // list; waiting for GridBuilt lets the tests compare all the names.
    if (page) EXPECT_TRUE(RunUntil([&] { return page->GridBuilt(); }));
    return page;
  }
  // Searches below the page's Grid only and gives null when no entry has that name, which the
  // tests use to check that a row has gone.
  engine::GameObject* Item(UIShop* page, const std::string& name) {
    return GameObjectSp::FindGameObject(page->Grid.Get(), name);
  }
};

// The number in a name is the row's index in the shop table and runs on across both kinds: packs
// take 0 to 5 and coin rows 6 to 11, twelve names in list order.
std::vector<std::string> AllRows() {
  auto out = std::vector<std::string>{};
  for (int r = 0; r <= 5; ++r) out.push_back("GiftItem" + std::to_string(r));
  for (int r = 6; r <= 11; ++r) out.push_back("GoldItem" + std::to_string(r));
  return out;
}

// The pass entry is not a table row: it is put in front of the twelve when the pass feature is
// unlocked before the list is built.
TEST_F(ShopPage, PassItemLeadsTheListUntilThePassIsActivated) {
  ActivityService::Instance().SetIsUnlockPassport(true);
  UIShop* page = Build();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(ScriptUtil::UIShop.Get(), page);
  auto expected = AllRows();
  expected.insert(expected.begin(), "PassItem");
  EXPECT_EQ(Names(page->Grid.Get()), expected);
  ASSERT_TRUE(page->PassItemClone);
  ShopController::Instance().RaisePassAction(false);
  EXPECT_TRUE(page->PassItemClone) << "only an activation removes it";
  ShopController::Instance().RaisePassAction(true);
  EXPECT_FALSE(page->PassItemClone);
  // The page's reference is already empty right after the signal; a few frames pass before the
  // grid's children are read again.
  Advance(0.05);
  EXPECT_EQ(Names(page->Grid.Get()), AllRows());
}

// The unlock is looked at while the list is being built, so neither the change itself nor OnResume
// adds the entry to a finished list; InitList does.
TEST_F(ShopPage, PassUnlockedAfterTheBuildShowsOnlyAfterARebuild) {
  UIShop* page = Build();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Names(page->Grid.Get()), AllRows());
  ActivityService::Instance().SetIsUnlockPassport(true);
  page->OnResume({});
  Advance(0.3);
  EXPECT_EQ(Names(page->Grid.Get()), AllRows());
  page->InitList();
  ASSERT_TRUE(RunUntil([&] { return page->GridBuilt(); }));
  EXPECT_EQ(Names(page->Grid.Get()).front(), "PassItem");
  // The old pass subscription is not the only one left behind, but a stale one is harmless.
  ShopController::Instance().RaisePassAction(true);
  Advance(0.05);
  EXPECT_EQ(Names(page->Grid.Get()), AllRows());
}

// Row 0 is the one pack that disappears after its purchase. The buy record for index 0 is what
// keeps it out of later builds, while row 1 can be bought and stays.
TEST_F(ShopPage, TheFirstPackIsSoldOnceAndLeavesTheList) {
  UIShop* page = Build();
  ASSERT_NE(page, nullptr);
  // With the balance at zero, the coins held after the tap equal the grant, which is the first
  // PropsClass entry of the row.
  SetCoins(0);
  Tap(Item(page, "GiftItem0"), "BuyBtn");
  EXPECT_EQ(GameUserService::Instance().Coin(), (*Table()[0].PropsClass)[0].PropsNum);
  EXPECT_TRUE(AchiService::Instance().GetBuyIndex(0));
  Advance(0.05);
  EXPECT_EQ(Names(page->Grid.Get()).front(), "GiftItem1");
  // A rebuild leaves it out too.
  page->InitList();
  ASSERT_TRUE(RunUntil([&] { return page->GridBuilt(); }));
  auto rest = AllRows();
  rest.erase(rest.begin());
  EXPECT_EQ(Names(page->Grid.Get()), rest);
  // A second pack stays after its grant.
  Tap(Item(page, "GiftItem1"), "BuyBtn");
  Advance(0.05);
  EXPECT_NE(Item(page, "GiftItem1"), nullptr);
}

// Writing the buy record directly does not touch the page, so the entry is still there until
// OnResume compares the list with the record.
TEST_F(ShopPage, FirstPackGrantedElsewhereLeavesOnTheNextReturn) {
  UIShop* page = Build();
  ASSERT_NE(page, nullptr);
  AchiService::Instance().AddBuyIndexRecord(0);
  EXPECT_NE(Item(page, "GiftItem0"), nullptr);
  page->OnResume({});
  Advance(0.05);
  EXPECT_EQ(Item(page, "GiftItem0"), nullptr);
}

// Times the build from the first child to the last. Twelve rows make eleven gaps, so the list
// needs at least 1.1 s, and up to one extra 60 Hz frame per gap allows about 1.28 s.
TEST_F(ShopPage, EntriesArriveOneTenthOfASecondApart) {
  auto tmpl = engine::AssetStore::Get().LoadTemplateNow("Assets/UIPrefab/UIShop.prefab");
  ASSERT_NE(tmpl, nullptr);
  UIShop* page = tmpl->Instantiate(canvas_)->GetComponentInChildren<UIShop>();
  ASSERT_TRUE(RunUntil([&] { return page->Grid->childCount() == 1; }));
  const double first = Now();
  ASSERT_TRUE(RunUntil([&] { return page->Grid->childCount() == 2; }));
  EXPECT_NEAR(Now() - first, 0.1, 0.04);
  ASSERT_TRUE(RunUntil([&] { return page->GridBuilt(); }));
  // Eleven gaps, each ending on the first frame after its tenth of a second.
  EXPECT_GE(Now() - first, 1.1 - 1e-6);
  EXPECT_LE(Now() - first, 1.1 + 11.0 / 60 + 1e-6);
}

// CoinText shrinks everything but the last character, whether that is a unit or a digit: 12590
// shortens to 12.5k and splits into "12.5" and "k", 500 into "50" and "0", and 7 leaves the sized
// part empty.
TEST_F(ShopPage, AmountsShowTheirUnitLetterAtFullSize) {
  struct Case {
    int amount, percent;
    const char* shown;
  } cases[] = {{12590, 80, "<size=80%>12.5</size> k"},
               {500, 80, "<size=80%>50</size> 0"},
               {7, 80, "<size=80%></size> 7"}};
  for (const Case& c : cases) EXPECT_EQ(UIShop::CoinText(c.amount, c.percent), c.shown) << c.amount;

  UIShop* page = Build();
  ASSERT_NE(page, nullptr);
  auto* coins = GameObjectSp::Find<engine::Text>(Item(page, "GoldItem6"), "Num");
  ASSERT_NE(coins, nullptr);
  // In points on screen: 80 % of the label's size.
  EXPECT_EQ(coins->text(), "<size=" + std::to_string(int(coins->fontSize * 0.8f + 0.5f)) +
                               ">50</size> 0");
  engine::GameObject* pack = Item(page, "GiftItem2");
  auto* packCoins = GameObjectSp::Find<engine::Text>(pack, "GoldNum");
  ASSERT_NE(packCoins, nullptr);
  // With a font size as third argument the tag holds points instead of a percentage: 85 % of 100
  // gives "<size=85>", whose nine characters would differ if a percent sign followed the number.
  EXPECT_EQ(packCoins->text(), UIShop::CoinText(5500, 85, int(packCoins->fontSize)));
  EXPECT_EQ(UIShop::CoinText(5500, 85, 100).substr(0, 9), "<size=85>");
  auto* price = GameObjectSp::Find<engine::Text>(pack, "Price");
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->text(), "$9.99");
  EXPECT_FALSE(GameObjectSp::FindGameObject(Item(page, "GoldItem6"), "ADBtn")->activeSelf());
  // Four items shown per pack, the first four after the coins.
  engine::GameObject* grid = GameObjectSp::FindGameObject(pack, "Grid");
  EXPECT_EQ(Names(grid), (std::vector<std::string>{"Props10001", "Props10002", "Props10003",
                                                  "Props10004"}));
  EXPECT_EQ(GameObjectSp::Find<engine::Text>(grid->GetChild(3), "Num")->text(), "3");
}

// Reads a coin label back as a player would: tags and spaces dropped, "k" and "m" multiplied.
double LabelValue(std::string label) {
  // "<size=40>12.5</size> k" becomes "12.5k" and then 12500. The label must hold a number, since
  // std::stod throws when nothing is left to convert.
  std::string plain;
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '<') {
      i = label.find('>', i);
      if (i == std::string::npos) break;
    } else if (label[i] != ' ' && label[i] != ',') {
      plain.push_back(label[i]);
    }
  }
  double scale = 1;
  if (!plain.empty() && (plain.back() == 'k' || plain.back() == 'm')) {
    scale = plain.back() == 'k' ? 1e3 : 1e6;
    plain.pop_back();
  }
  return std::stod(plain) * scale;
}

// Compares each label with the coins really credited by its buy button, so a change to the table,
// the short form or the grant that breaks their agreement fails here.
TEST_F(ShopPage, EveryRowsCoinLabelStatesWhatTheRowGrants) {
  UIShop* page = Build();
  ASSERT_NE(page, nullptr);
  for (const std::string& name : AllRows()) {
    SCOPED_TRACE(name);
    engine::GameObject* item = Item(page, name);
    ASSERT_NE(item, nullptr);
    auto* label = GameObjectSp::Find<engine::Text>(item, name.rfind("Gift", 0) == 0 ? "GoldNum" : "Num");
    ASSERT_NE(label, nullptr);
    // The label is read before the tap because buying row 0 takes its entry off the list.
    const double shown = LabelValue(label->text());
    SetCoins(0);
    Tap(item, "BuyBtn");
    const int granted = GameUserService::Instance().Coin();
    ASSERT_GT(granted, 0);
    // The short form may drop what lies below its last digit, never a whole step of it.
    const double step = granted < 1000 ? 1 : granted < 1000000 ? 100 : 100000;
    EXPECT_LE(shown, granted) << label->text();
    EXPECT_GT(shown + step, granted) << label->text();
    Advance(0.3);
  }
}

// Position 0 is the bottom of the list and 1 the top. The scroll takes 0.2 s, so it is under way
// after 0.1 s and finished by 0.25 s.
TEST_F(ShopPage, ReturningScrollsToTheTopInAFifthOfASecond) {
  UIShop* page = Build();
  ASSERT_NE(page, nullptr);
  Advance(0.1);
  // Layout runs with the frame hook of a drawn screen; this test draws nothing.
  engine::LayoutSystem::Rebuild(page->gameObject());
  page->scrollRect->SetVerticalNormalizedPosition(0);
  Advance(0.05);
  ASSERT_LT(page->scrollRect->verticalNormalizedPosition(), 0.01f);
  // A list that fits its view has nothing to scroll, and the checks on the position would then say
  // nothing about the movement.
  ASSERT_GT(page->scrollRect->contentBounds().height, page->scrollRect->viewRect().height + 100)
      << "the list must overflow";
  page->OnResume({});
  Advance(0.1);
  const float mid = page->scrollRect->verticalNormalizedPosition();
  // The bounds are wide because only movement in progress matters here, not the easing curve.
  EXPECT_GT(mid, 0.05f);
  EXPECT_LT(mid, 0.95f);
  Advance(0.15);
  EXPECT_NEAR(page->scrollRect->verticalNormalizedPosition(), 1.0f, 1e-3);
}

// Follows the tap mask and the sparkles through a visit: OnEnter raises the mask for a moment,
// OnExit raises it again and hides the sparkles, OnResume lowers it, and the next OnEnter shows
// the sparkles.
TEST_F(ShopPage, EnteringLeavesNoContinuationAndExitingStopsTheSparkles) {
  UIShop* page = Build();
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(page->AllParticle.empty());
  int ran = 0;
  std::function<void()> back = [&] { ++ran; };
  // The continuation is handed over as a std::function inside std::any, the page leaves no
  // CallBack on the controller, and the counter shows at the end that it never ran.
  page->OnEnter({std::any(back)});
  EXPECT_FALSE(ShopController::Instance().CallBack);
  EXPECT_TRUE(page->UpMaskBtn->activeSelf());
  Advance(0.6);
  EXPECT_FALSE(page->UpMaskBtn->activeSelf());
  page->OnExit({});
  EXPECT_TRUE(page->UpMaskBtn->activeSelf());
  EXPECT_TRUE(page->gameObject()->activeSelf()) << "the page stays in the pager";
  for (const auto& p : page->AllParticle) EXPECT_FALSE(p->activeSelf());
  // Back on another page, then turned to this one: it takes taps again.
  page->OnResume({});
  EXPECT_FALSE(page->UpMaskBtn->activeSelf());
  page->OnEnter({});
  for (const auto& p : page->AllParticle) EXPECT_TRUE(p->activeSelf());
  EXPECT_EQ(ran, 0);
}

// Coins and the video event must move together: neither changes without a watched video, and one
// watched video gives one grant and one event.
TEST_F(ShopPage, WatchAdButtonGrantsItsCoinRowOnlyForAWatchedVideo) {
  UIShop* page = Build();
  ASSERT_NE(page, nullptr);
  SetCoins(0);
  page->OnClickADGoldItem(6);  // no video ready: nothing granted
  Advance(0.2);
  EXPECT_EQ(GameUserService::Instance().Coin(), 0);
  EXPECT_EQ(AchiService::Instance().GetEveryTrackNum("user_event_video_gold"), 0);
  GlobalUtil::DEV_TEST = true;  // a developer build counts a missing video as watched
  page->ADBtnObj->GetComponent<engine::Button>()->onClick.Invoke();
  Advance(0.2);
  // The button pays the row that ADGoldIndex names, so the expected amount is read through it and
  // not from a fixed row.
  EXPECT_EQ(GameUserService::Instance().Coin(), (*Table()[page->ADGoldIndex].PropsClass)[0].PropsNum);
  EXPECT_EQ(AchiService::Instance().GetEveryTrackNum("user_event_video_gold"), 1);
  EXPECT_FALSE(Active("UIWait"));
  // The flag is static and outlives this test, so it is put back for the tests that follow.
  GlobalUtil::DEV_TEST = false;
}

}  // namespace
}  // namespace brelm::shoptest
