// The offer pop-ups through their real templates and tables: what each panel shows for a pack,
// which shop index each get button records and what it grants, buttons that stay inert until
// the panel is filled, the starter pack that refills when its rotation moves on, the home
// buttons' countdowns, and the offer rules on a stood-still device clock and calendar.
#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "src/Script/UIScript/level/UILevelEnableAnim.h"
#include "src/Script/UIScript/shop/LevelGift.h"
#include "src/Script/UIScript/shop/OfferButtonShow.h"
#include "src/Script/UIScript/shop/OfferParts.h"
#include "src/Script/UIScript/shop/UIEnergyGiftPop.h"
#include "src/Script/UIScript/shop/UIGoldGiftPop.h"
#include "src/Script/UIScript/shop/UIKingGiftPop.h"
#include "src/Script/UIScript/shop/UINoAdsGift.h"
#include "src/Script/UIScript/shop/UIRookieGif.h"
#include "src/Script/UIScript/shop/UISpecialOffer.h"
#include "src/Script/UIScript/shop/UIWeekGift.h"
#include "src/app/DeviceClock.h"
#include "src/data/service/HomeGiftService.h"
#include "src/data/service/RecordService.h"
#include "src/shop/GiftPopController.h"
#include "src/shop/HomeGiftController.h"
#include "src/ui/SCUtil.h"
#include "tests/src/shop/shop_fixture.h"

namespace brelm::shoptest {
namespace {

// The fixture points the asset store at a scratch copy of the game's assets, rebuilds the panel
// registry from it and holds the device clock at a Friday noon. Tests then set rows, indexes or
// stored times on the gift and home-offer singletons, open a panel, press its button and read the
// shop index from AchiService and the coins from GameUserService. Two clocks are at work: Advance
// and RunUntil move virtual time, which drives panels and countdown ticks, while the offer rules
// read the device clock, which moves only when a test assigns device_. Tests that need several
// grants close UIReward between them.
BRELM_STUB_PANEL(FailStub, "UIGameFail");
BRELM_STUB_PANEL(Fail3Stub, "UIGameFail3");

constexpr int64_t kDay = 86400;
constexpr int64_t kFriday = 1709294400;  // 2024-03-01 12:00:00 UTC

// The shop's scratch root with the offers' art and tables, and a registry that lists them.
fs::path OfferRoot() {
  // Built on the first call and kept for the whole process, so the tests share these files and one
  // that overwrites a table has to write the old text back. The process id in the name keeps test
  // processes that run at the same time apart.
  static fs::path root = [] {
    fs::path r = fs::temp_directory_path() / ("brelm_offer_assets_" + std::to_string(::getpid()));
    fs::remove_all(r);
    fs::copy(ScratchRoot(true), r, fs::copy_options::recursive);
    gametest::CopyAssetDirs(
        r, {"Assets/UITexture/Gift", "Assets/UITexture/events", "Assets/Config/JsonCnf/giftpop"});
    gametest::WriteStubTemplates(r, {"UIGameFail", "UIGameFail3"});
    // Replaces the registry in the copy only. The fail panels and the home screen point at stub
    // templates, the offers and the reward panel at their own.
    std::ofstream(r / "Resources/UIPathInfo.json") << R"({
      "UIWait": {"Path": "Assets/UIPrefab/UIWait.prefab", "LoadType": 1},
      "UIReward": {"Path": "Assets/UIPrefab/UIReward.prefab", "LoadType": 1},
      "UIMainControl": {"Path": "Assets/UIPrefab/StubUIMainControl.prefab", "LoadType": 1},
      "UIGameFail": {"Path": "Assets/UIPrefab/StubUIGameFail.prefab", "LoadType": 1},
      "UIGameFail3": {"Path": "Assets/UIPrefab/StubUIGameFail3.prefab", "LoadType": 1},
      "UIGoldGiftPop": {"Path": "Assets/UIPrefab/UIGoldGiftPop.prefab", "LoadType": 1},
      "UIEnergyGiftPop": {"Path": "Assets/UIPrefab/UIEnergyGiftPop.prefab", "LoadType": 1},
      "UIKingGiftPop": {"Path": "Assets/UIPrefab/UIKingGiftPop.prefab", "LoadType": 1},
      "UINoAdsGift": {"Path": "Assets/UIPrefab/UINoAdsGift.prefab", "LoadType": 1},
      "UIRookieGif": {"Path": "Assets/UIPrefab/UIRookieGif.prefab", "LoadType": 1},
      "UISpecialOffer": {"Path": "Assets/UIPrefab/UISpecialOffer.prefab", "LoadType": 1},
      "UIWeekGift": {"Path": "Assets/UIPrefab/UIWeekGift.prefab", "LoadType": 1}})";
    return r;
  }();
  return root;
}

// What the number counts depends on the id: coins for 10000, seconds of unlimited energy for
// 10005, pieces for boosters such as 10001.
PropsClass Item(int id, int n) {
  return PropsClass{std::string(), id, n};
}

// The discount is text, as the panels parse it themselves; this also lets a test pass one that is
// not a number.
GiftPopClass Pack(const char* discount, std::vector<PropsClass> items) {
  GiftPopClass p;
  p.Name = "金币礼包";
  p.Discount = discount;
  p.PropsClass = std::move(items);
  return p;
}

// An empty handle gives a text no panel shows, so an unbound field fails the comparison instead of
// crashing the test.
std::string TextOf(const engine::Handle<engine::Text>& t) {
  return t ? t->text() : "<none>";
}
// Reads the object's own switch, whatever its parents are set to. An empty handle counts as off.
bool On(const engine::Handle<engine::GameObject>& o) {
  return o && o->activeSelf();
}

class OfferPanels : public ShopEnv {
 protected:
  void SetUp() override {
    ShopEnv::SetUp();
    // The root has to change before the panel manager is reset and initialised below, because Init
    // must find the offers in the new root's registry.
    engine::AssetStore::Get().SetRoot(OfferRoot());
    gametest::Reg<FailStub>();
    gametest::Reg<Fail3Stub>();
    UIMananger::Instance().Reset();
    bool ready = false;
    UIMananger::Instance().Init([&] { ready = true; });
    ASSERT_TRUE(RunUntil([&] { return ready; }));
    // The controllers and the service are singletons, so what an earlier test left in them is
    // dropped before this one starts.
    GiftPopController::Instance().ResetRun();
    HomeGiftController::Instance().ResetForTests();
    HomeGiftService::Instance().Unload();
    HomeGiftService::Instance().Init(nullptr);
    device_ = kFriday;
    // The lambda reads device_ at each call, so assigning to it moves the clock at once. The clock
    // is in milliseconds, device_ in seconds.
    DeviceClock::Override([this] { return device_ * 1000; });
    // High enough for the three home offers, which are refused at level 8 (starter pack), 9
    // (special offer) and 14 (weekend pack).
    GameUserService::Instance().SetLv(20);
  }
  void TearDown() override {
    // The override holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    DeviceClock::Override(nullptr);
    GiftPopController::Instance().ResetRun();
    HomeGiftController::Instance().ResetForTests();
    ShopEnv::TearDown();
  }
  // Opens a panel and runs until its tables have filled it and its mask is down.
  template <class T>
  T* OpenFilled(UIPanel::Params param = {}) {
    // Null means that the panel did not open as a T or that its tables never filled it, so callers
    // assert on the pointer.
    auto* p = dynamic_cast<T*>(Open(T::kName, std::move(param)));
    if (!p) return nullptr;
    RunUntil([p] { return p->Filled() && !p->UpMaskBtn->activeSelf(); });
    return p->Filled() ? p : nullptr;
  }
  // Tests that edit or replace gift rows call this first, because the lists have to be loaded
  // before their rows can be reached.
  bool LoadGiftTables() {
    bool done = false;
    GiftPopController::Instance().GetData([&] { done = true; });
    return RunUntil([&] { return done; });
  }
  static std::vector<int> Bought() { return AchiService::Instance().BuyIndexRecord(); }
  static int Coins() { return GameUserService::Instance().Coin(); }
  int64_t device_ = kFriday;
};

// --- the gift pop-ups ------------------------------------------------------------------------

TEST_F(OfferPanels, GiftPopUpsLayTheirPacksOut) {
  ASSERT_TRUE(LoadGiftTables());
  GiftPopController& gift = GiftPopController::Instance();
  // Unlimited energy reads in whole minutes: 1800 s is 30, 1799 s is 29.
  gift.GoldGiftData = {Pack("0.5", {Item(10000, 2500), Item(10005, 1799), Item(10001, 2)}),
                       Pack("0.65", {Item(10000, 900), Item(10001, 1), Item(10002, 2),
                                     Item(10003, 3), Item(10004, 1200)}),
                       Pack("0.7", {Item(10000, 1)})};
  // The index picks the row the panel shows; setting it by hand bypasses the controller's own
  // choice.
  gift.GoldGiftIndex = 0;
  auto* gold = OpenFilled<UIGoldGiftPop>();
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(TextOf(gold->DiscountText), "50%\nOFF");
  EXPECT_EQ(TextOf(gold->NumText), "2.5k");
  // The first item has its own label, NumText, so slot 0 holds the pack's second item.
  auto slot = [](UIGoldGiftPop* p, int i) {
    engine::GameObject* s = p->GridItem[i].Get();
    return s->activeSelf() ? s->Find("NumText")->GetComponent<engine::Text>()->text() : "<hidden>";
  };
  EXPECT_EQ((std::vector<std::string>{slot(gold, 0), slot(gold, 1), slot(gold, 2), slot(gold, 3)}),
            (std::vector<std::string>{"+29m", "x2", "<hidden>", "<hidden>"}));
  EXPECT_TRUE(On(gold->HGridItem[0]));
  EXPECT_FALSE(On(gold->HGridItem[1])) << "three items need one row";
  gold->OnClickClose();
  RunUntil([] { return !Active("UIGoldGiftPop"); });

  gift.GoldGiftIndex = 1;
  gold = OpenFilled<UIGoldGiftPop>();
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(TextOf(gold->DiscountText), "65%\nOFF");
  // The same panel opened again with another index must lose the old texts: four slots now follow
  // the coins, and a count of 1200 is shortened to 1.2k.
  EXPECT_EQ((std::vector<std::string>{slot(gold, 0), slot(gold, 1), slot(gold, 2), slot(gold, 3)}),
            (std::vector<std::string>{"x1", "x2", "x3", "x1.2k"}));
  EXPECT_TRUE(On(gold->HGridItem[1])) << "five items fill both rows";
  gold->OnClickClose();

  gift.EnergyGiftData = {Pack("0.6", {Item(10005, 1800), Item(10001, 1)}),
                         Pack("0.5", {Item(10006, 5)})};
  gift.EnergyGiftIndex = 0;
  auto* energy = OpenFilled<UIEnergyGiftPop>();
  ASSERT_NE(energy, nullptr);
  EXPECT_EQ(TextOf(energy->NumText), "30m");
  energy->OnClickClose();

  gift.KingGiftData = {
      Pack("0.5", {Item(10000, 1500), Item(10005, 1800), Item(10001, 1), Item(10003, 1)}),
      Pack("0.5", {Item(10000, 3000), Item(10005, 1799), Item(10001, 1), Item(10002, 1),
                   Item(10003, 1), Item(10004, 1)}),
      Pack("0.5", {Item(10000, 1)}), Pack("0.5", {Item(10000, 1)})};
  // The king panel shows two packs side by side, here row 0 on the left and row 1 on the right.
  gift.KingGiftIndex = {0, 1};
  auto* king = OpenFilled<UIKingGiftPop>();
  ASSERT_NE(king, nullptr);
  EXPECT_EQ(TextOf(king->GoldNumText), "1.5k");
  EXPECT_EQ(TextOf(king->EnergyNumText), "30min");
  EXPECT_EQ(TextOf(king->EnergyNumText2), "29min");
  // Coins and unlimited energy have labels of their own, so four items leave two for the slots,
  // which fit in the first row. The right pack's six items leave four and need both rows.
  EXPECT_FALSE(On(king->HGridItem[1])) << "a king pack of four items has two slots";
  EXPECT_FALSE(On(king->GridItem[2]));
  EXPECT_TRUE(On(king->HGridItem2[1]));
  EXPECT_TRUE(On(king->GridItem2[3]));
}

TEST_F(OfferPanels, TheNoAdsPackShowsOneButtonFromHomeAndTheGroupAfterAnAd) {
  for (int from : {0, 1}) {
    SCOPED_TRACE(from);
    UIPanel::Params param;
    // From home the panel gets no parameters at all; after an ad it gets the value 1.
    if (from) param.emplace_back(from);
    auto* p = OpenFilled<UINoAdsGift>(param);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(On(p->buyBtn), from == 0);
    EXPECT_EQ(On(p->BuyAllBtns), from == 1);
    // Opening the panel has loaded the table by now, so the expected numbers come from the real
    // row and follow any change to it.
    const auto& items = *GiftPopController::Instance().NoAdGiftData->at(0).PropsClass;
    EXPECT_EQ(TextOf(p->gold), std::to_string(items[0].PropsNum));
    EXPECT_EQ(TextOf(p->num1), std::to_string(items[1].PropsNum));
    p->OnClickClose();
    RunUntil([] { return !Active("UINoAdsGift"); });
  }
}

// Each get button records its pack's shop index, then grants that pack.
TEST_F(OfferPanels, EveryGetButtonRecordsItsShopIndexAndGrantsItsPack) {
  ASSERT_TRUE(LoadGiftTables());
  GiftPopController& gift = GiftPopController::Instance();
  struct Case {
    const char* panel;
    std::function<void()> setup;
    std::function<void(UIPanel*)> press;
    int index;
    // A plain function pointer, so the row lambdas cannot capture and ask for the controller
    // themselves. The row is looked up only after the press.
    GiftPopClass* (*row)();
  };
  auto goldRow = [] {
    auto& g = GiftPopController::Instance();
    return &g.GoldGiftData->at(2);
  };
  auto energyRow = [] {
    auto& g = GiftPopController::Instance();
    return &g.EnergyGiftData->at(1);
  };
  auto kingRow = [] {
    auto& g = GiftPopController::Instance();
    return &g.KingGiftData->at(3);
  };
  auto noAdRow = [] {
    auto& g = GiftPopController::Instance();
    return &g.NoAdGiftData->at(0);
  };
  // Shop indexes run on from row to row: gold row 0 is 14, as the next test shows, so row 2 is 16.
  const Case cases[] = {
      {"UIGoldGiftPop", [&] { gift.GoldGiftIndex = 2; },
       [](UIPanel* p) { static_cast<UIGoldGiftPop*>(p)->GetBtn->onClick.Invoke(); }, 16, goldRow},
      {"UIEnergyGiftPop", [&] { gift.EnergyGiftIndex = 1; },
       [](UIPanel* p) { static_cast<UIEnergyGiftPop*>(p)->GetBtn->onClick.Invoke(); }, 18,
       energyRow},
      {"UIKingGiftPop",
       [&] {
         // GetBtn2 belongs to the second pack of the pair, so the press below must sell row 3 and
         // not row 2.
         gift.KingGiftIndex = {2, 3};
       },
       [](UIPanel* p) { static_cast<UIKingGiftPop*>(p)->GetBtn2->onClick.Invoke(); }, 22, kingRow},
      {"UINoAdsGift", [] {},
       [](UIPanel* p) { static_cast<UINoAdsGift*>(p)->GetBtn->onClick.Invoke(); }, 23, noAdRow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    c.setup();
    UIPanel* p = Open(c.panel);
    // Only the base pointer is known here, so the mask is found by name. While it is up, a press
    // would not count.
    ASSERT_TRUE(RunUntil([p] { return !p->gameObject()->Find("UpMaskBtn")->activeSelf(); }));
    Advance(0.1);
    const int coins = Coins();
    c.press(p);
    EXPECT_EQ(Bought().back(), c.index);
    // A pack without coins leaves the sum at 0, and the balance must then stay as it was.
    int packCoins = 0;
    for (const PropsClass& item : *c.row()->PropsClass)
      if (item.PropsId == 10000) packCoins += item.PropsNum;
    EXPECT_EQ(Coins() - coins, packCoins) << "its coins";
    ASSERT_TRUE(RunUntil([&] { return Active("UIReward") && !Active(c.panel); }));
    // Gives the reward panel time to open before it is closed, and the two seconds after that let
    // its rewards finish flying before the next case.
    Advance(0.6);
    Created<UIReward>()->OnClickClose();
    Advance(2);
  }
  EXPECT_TRUE(GameUserService::Instance().NoAd()) << "the no-ads pack switched ads off";
}

TEST_F(OfferPanels, AGetButtonPressedBeforeTheTablesArriveGrantsNothing) {
  GiftPopController::Instance().GoldGiftIndex = 0;
  UIGoldGiftPop* got = nullptr;
  // The callback hands the panel over before its tables have filled it, which is the state this
  // test needs; the ASSERT_FALSE below makes sure of it.
  UIMananger::Instance().ShowByName("UIGoldGiftPop",
                                    [&](UIPanel* p) { got = static_cast<UIGoldGiftPop*>(p); });
  ASSERT_TRUE(RunUntil([&] { return got != nullptr; }));
  ASSERT_FALSE(got->Filled());
  // With the mask out of the way, only the unfilled state is left to refuse the press.
  got->UpMaskBtn->SetActive(false);
  const int coins = Coins();
  got->GetBtn->onClick.Invoke();
  EXPECT_TRUE(Bought().empty());
  EXPECT_EQ(Coins(), coins);
  ASSERT_TRUE(RunUntil([&] { return got->Filled(); }));
  got->UpMaskBtn->SetActive(false);
  got->GetBtn->onClick.Invoke();
  // A single record shows both that the early press left nothing behind and that the same button
  // works once the panel is filled.
  EXPECT_EQ(Bought(), std::vector<int>{14});
}

// A broken table: the pop-up closes itself as if refused and the fail flow goes on.
TEST_F(OfferPanels, ABrokenGiftTableClosesThePopUpAndTheFailFlowGoesOn) {
  // The broken table is the king packs', but the pop-up opened below is the gold one: the gift
  // tables load together, so one broken table closes it too.
  const fs::path table = OfferRoot() / "Assets/Config/JsonCnf/giftpop/KingGiftPop.json";
  std::string kept;
  {
    std::ifstream in(table);
    kept.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The temporary stream is closed at the end of the statement, so the short table is fully on
  // disk before a panel reads it. It parses, but has one row where four are needed.
  std::ofstream(table) << R"([{"Name": "only one row"}])";
  LogLines log;
  // Stays at -1 if the callback never runs; a refusal sets 0 and a grant 1, so the check tells the
  // three apart.
  int resumed = -1;
  GiftPopController::Instance().AwardCall = [&](bool granted) { resumed = granted; };
  Open("UIGoldGiftPop");
  EXPECT_TRUE(RunUntil([] { return !Active("UIGoldGiftPop"); }));
  EXPECT_EQ(resumed, 0);
  EXPECT_EQ(log.Count("KingGiftPop.json is broken (1 rows, 4 needed)"), 1);
  // Later tests in this process read the same file.
  std::ofstream(table) << kept;
}

// A pop-up whose template does not load is taken as refused: the lost level goes on.
TEST_F(OfferPanels, APopUpThatCannotOpenLetsTheFailFlowGoOn) {
  // Changes the registry entry in memory only; the file on disk keeps the good path.
  UIMananger::Instance().PanlePath["UIEnergyGiftPop"].path = "Assets/UIPrefab/Missing.prefab";
  RecordService::Instance().Get(nullptr);
  TimeUtil::NowTime = kFriday;
  GameUserService::Instance().SetEnergy(0, "test");
  GiftPopController& gift = GiftPopController::Instance();
  gift.IsPopupUI = false;
  gift.JudgeEnergyGift([](bool) {});
  EXPECT_TRUE(RunUntil([] { return Active("UIMainControl"); }))
      << "the closed energy offer goes home";
  // The continuation must be cleared once it has run, so that a later pop-up cannot resume this
  // lost level again.
  EXPECT_FALSE(gift.AwardCall);
}

// A pack granted during a level flies its boosters to their buttons and the rest home; a king
// pack on the home page flies everything to the level button.
TEST_F(OfferPanels, GrantedItemsFlyWhereTheirOfferWasShown) {
  ASSERT_TRUE(LoadGiftTables());
  GiftPopController& gift = GiftPopController::Instance();
  PosUtil& pos = PosUtil::Instance();
  // Four different places, so that each item's target shows which rule chose it.
  pos.LevelProps10001 = {-390, -800};
  pos.LevelProps10004 = {390, -800};
  pos.MainDownHomBtn = {0, -900};
  pos.HomeLevelPos = {0, -500};
  gift.GoldGiftData->at(0) = Pack("0.5", {Item(10000, 100), Item(10001, 1), Item(10004, 2)});
  gift.GetGoldGiftAward(0);
  // A reference to the controller's own list, so after the second grant below it holds that pack's
  // rewards.
  const auto& list = RewardController::Instance().RewardList;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].RewardEndPos, pos.MainDownHomBtn);
  EXPECT_EQ(list[1].RewardEndPos, pos.LevelProps10001);
  EXPECT_EQ(list[2].RewardEndPos, pos.LevelProps10004);
  ASSERT_TRUE(RunUntil([] { return Active("UIReward"); }));
  Advance(0.6);
  Created<UIReward>()->OnClickClose();
  Advance(2);

  // The same kinds of item now go elsewhere because the page shown is home: the booster 10001 no
  // longer flies to its level button.
  SCUtil::PageIndex = SCUtil::kHomePage;
  gift.KingGiftData->at(0) = Pack("0.5", {Item(10000, 100), Item(10005, 600), Item(10001, 1)});
  gift.GetKingGiftAward(0);
  ASSERT_EQ(list.size(), 3u);
  for (const auto& e : list) EXPECT_EQ(e.RewardEndPos, pos.HomeLevelPos);
}

// --- the home offers -------------------------------------------------------------------------

TEST_F(OfferPanels, HomeOfferButtonsRecordTheirShopIndexes) {
  HomeGiftService& s = HomeGiftService::Instance();
  // Puts the rotation past its first purchase, at row 3 of a window that starts now. The starter
  // rows begin at shop index 24, so the press must record 24 + 3 = 27.
  s.SetRookieFirst(true);
  s.SetRookieIndex(3);
  s.SetRookieTime(device_);
  HomeGiftController& home = HomeGiftController::Instance();
  home.OpenRookieGift();
  ASSERT_TRUE(RunUntil([] {
    auto* p = Created<UIRookieGif>();
    return p && p->Filled() && !p->UpMaskBtn->activeSelf();
  }));
  auto* rookie = Created<UIRookieGif>();
  rookie->GetBtn->onClick.Invoke();
  EXPECT_EQ(Bought().back(), 27);
  EXPECT_EQ(s.RookieIndex(), 4) << "a grant moves the rotation on";
  ASSERT_TRUE(RunUntil([] { return Active("UIReward") && !Active("UIRookieGif"); }));
  Advance(0.6);
  Created<UIReward>()->OnClickClose();
  Advance(2);

  for (int pack = 0; pack < 4; ++pack) {
    SCOPED_TRACE(pack);
    // A grant closes the offer by storing the time, so without this reset only the first pass
    // would find it open.
    s.SetSpecialOfferCloseTime(0);
    home.OpenSpecialOffer();
    ASSERT_TRUE(RunUntil([] {
      auto* p = Created<UISpecialOffer>();
      return p && Active("UISpecialOffer") && p->Filled() && !p->UpMaskBtn->activeSelf();
    }));
    auto* offer = Created<UISpecialOffer>();
    const size_t bought = Bought().size();
    offer->UpMaskBtn->SetActive(true);  // a press the input mask takes buys nothing
    // Invoke reaches the button directly and does not pass through the mask as a tap would, so the
    // handler itself has to refuse while the mask is up.
    offer->GetBtns[pack]->onClick.Invoke();
    EXPECT_EQ(Bought().size(), bought);
    offer->UpMaskBtn->SetActive(false);
    offer->GetBtns[pack]->onClick.Invoke();
    // The four packs take indexes 29 to 32, and the weekend pack below follows with 33.
    EXPECT_EQ(Bought().back(), 29 + pack);
    EXPECT_EQ(s.SpecialOfferCloseTime(), device_) << "any of the four closes the window";
    ASSERT_TRUE(RunUntil([] { return Active("UIReward"); }));
    Advance(0.6);
    Created<UIReward>()->OnClickClose();
    Advance(2);
  }

  device_ = kFriday + kDay;  // a Saturday
  home.OpenWeek();
  ASSERT_TRUE(RunUntil([] {
    auto* p = Created<UIWeekGift>();
    return p && p->Filled() && !p->UpMaskBtn->activeSelf();
  }));
  Created<UIWeekGift>()->GetBtn->onClick.Invoke();
  EXPECT_EQ(Bought().back(), 33);
  EXPECT_EQ(s.BuyWeekTime(), 20240303) << "the Sunday that ends this weekend";
}

TEST_F(OfferPanels, TheStarterPackRefillsWhenItsWindowRunsOutSoItsButtonGrantsWhatItShows) {
  HomeGiftService& s = HomeGiftService::Instance();
  s.SetRookieFirst(true);
  s.SetRookieIndex(1);
  // Leaves two seconds of the window, so the panel opens on row 1 and the three-second step below
  // ends the window while it is still open.
  s.SetRookieTime(device_ - HomeGiftController::RookieTime + 2);
  HomeGiftController::Instance().OpenRookieGift();
  ASSERT_TRUE(RunUntil([] {
    auto* p = Created<UIRookieGif>();
    return p && p->Filled() && !p->UpMaskBtn->activeSelf();
  }));
  auto* p = Created<UIRookieGif>();
  // A copy of the rows to compare with. The open panel has already loaded the table, so the
  // callback runs at once.
  std::vector<GiftPopClass> rows;
  HomeGiftController::Instance().GetRookieConfig(
      [&](const std::vector<GiftPopClass>& r) { rows = r; });
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(TextOf(p->leftNum[0]), offer::ItemLabel(rows[1].PropsClass->front()));
  device_ += 3;  // the window runs out
  // The countdown looks at the clock about once a second of virtual time, so one tick has to pass
  // before the panel notices the expired window.
  Advance(1.1);
  EXPECT_EQ(s.RookieIndex(), 2);
  EXPECT_EQ(p->ShownIndex(), 2);
  EXPECT_EQ(TextOf(p->leftNum[0]), offer::ItemLabel(rows[2].PropsClass->front()));
  EXPECT_EQ(TextOf(p->time), "1d 0h") << "a fresh window of a whole day";
  const int coins = Coins();
  p->GetBtn->onClick.Invoke();
  // Index 24 + 2 goes with the row now on screen; 25 would mean that the button still sold the
  // expired pack.
  EXPECT_EQ(Bought().back(), 26);
  EXPECT_EQ(Coins() - coins, rows[2].PropsClass->front().PropsNum);
}

TEST_F(OfferPanels, StarterPackSlotsAndFrames) {
  struct Case {
    size_t items;
    std::vector<bool> large, small;
  };
  std::vector<engine::Handle<engine::Image>> largeIcons, smallIcons;
  std::vector<engine::Handle<engine::Text>> largeNums, smallNums;
  // Slots 0 and 1 are the large ones, slots 2 to 5 the small ones.
  for (int i = 0; i < 6; ++i) {
    auto* o = engine::GameObject::Create("Slot" + std::to_string(i), canvas_);
    auto* img = o->AddComponent<engine::Image>();
    auto* t = engine::GameObject::Create("Num", o)->AddComponent<engine::Text>();
    (i < 2 ? largeIcons : smallIcons).emplace_back(img);
    (i < 2 ? largeNums : smallNums).emplace_back(t);
  }
  // Only a pack of more than five items uses both large slots: six items split into 2 + 4, five
  // into 1 + 4 and three into 1 + 2.
  for (const Case& c : {Case{6, {true, true}, {true, true, true, true}},
                        Case{5, {true, false}, {true, true, true, true}},
                        Case{3, {true, false}, {true, true, false, false}}}) {
    SCOPED_TRACE(c.items);
    // The slots are reused between cases, so the last two small ones would still be on from the
    // five-item case when only three items are laid out.
    UIRookieGif::HideSlots(largeIcons);
    UIRookieGif::HideSlots(smallIcons);
    std::vector<PropsClass> items;
    // Each count equals the item's position in the pack, so a slot's text tells which item landed
    // there.
    for (size_t i = 0; i < c.items; ++i)
      items.push_back(Item(i == 0 ? 10000 : 10001, static_cast<int>(i)));
    UIRookieGif::FillSlots(items, largeIcons, largeNums, smallIcons, smallNums);
    for (size_t i = 0; i < 2; ++i)
      EXPECT_EQ(largeIcons[i]->gameObject()->activeSelf(), c.large[i]) << i;
    for (size_t i = 0; i < 4; ++i)
      EXPECT_EQ(smallIcons[i]->gameObject()->activeSelf(), c.small[i]) << i;
    // The last item lands in the last small slot it needs.
    const size_t lastSmall = c.items - (c.items > 5 ? 2 : 1) - 1;
    // With six items the last small slot is 6 - 2 - 1 = 3 and reads x5; with three it is 3 - 1 - 1
    // = 1 and reads x2.
    EXPECT_EQ(smallNums[lastSmall]->text(), "x" + std::to_string(c.items - 1));
  }
  // Rows 0 and 1 share frame 1.
  for (auto [index, frame] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{3, 3}, std::pair{4, 4}})
    EXPECT_EQ(UIRookieGif::FramePath(index),
              "Assets/UITexture/Gift/rooKie/ui_gift_xslb_frame" + std::to_string(frame) + ".png");
}

TEST_F(OfferPanels, LabelsAndDiscounts) {
  EXPECT_EQ(offer::ItemLabel(Item(10005, 1800)), "30m");
  EXPECT_EQ(offer::ItemLabel(Item(10005, 1799)), "29m");
  // Coins are written out in full here, unlike the 2.5k on the gold pop-up.
  EXPECT_EQ(offer::ItemLabel(Item(10000, 12500)), "12500");
  EXPECT_EQ(offer::ItemLabel(Item(10001, 3)), "x3");
  EXPECT_EQ(offer::DiscountText(Pack("0.7", {}), "% OFF"), "70% OFF");
  // The percentage keeps its fraction and is not rounded to 12 or 13.
  EXPECT_EQ(offer::DiscountText(Pack("0.125", {}), "%\nOFF"), "12.5%\nOFF");
  LogLines log;
  // A discount that cannot be read becomes 0% and one log line, so the panel can still be shown.
  EXPECT_EQ(offer::DiscountText(Pack("half", {}), "% OFF"), "0% OFF");
  EXPECT_EQ(log.Count("is not a number"), 1);
}

// The weekly button hides itself within a second once the weekend is over; shown again, its
// countdown runs again. On a Sunday it counts to the end of the next Sunday, the week key's day.
TEST_F(OfferPanels, AnOfferButtonHidesWhenItsOfferEndsAndCountsAgainWhenShown) {
  // Two days after Friday noon is Sunday noon, and 43199 seconds more is the last second of that
  // day.
  device_ = kFriday + 2 * kDay + 43199;  // Sunday 23:59:59
  auto* btn = engine::GameObject::Create("ZhouBtn", canvas_);
  auto* show = btn->AddComponent<WeekGiftShow>();
  show->time = engine::Handle<engine::Text>(
      engine::GameObject::Create("Time", btn)->AddComponent<engine::Text>());
  show->rebatenum = engine::Handle<engine::Text>(
      engine::GameObject::Create("Rebate", btn)->AddComponent<engine::Text>());
  // The component was added to an active object before its texts were set. Switching the button
  // off and on runs its start-up again with both texts in place.
  btn->SetActive(false);
  btn->SetActive(true);
  Advance(0.2);
  EXPECT_TRUE(btn->activeSelf());
  // The end is the last second of the next Sunday, exactly seven days from this second.
  EXPECT_EQ(show->time->text(), "7d 0h");
  EXPECT_EQ(show->rebatenum->text(), "60%\nOFF");
  device_ += 1;  // Monday
  Advance(1.1);
  EXPECT_FALSE(btn->activeSelf());
  device_ += 5 * kDay;  // the next Saturday
  btn->SetActive(true);
  Advance(0.2);
  EXPECT_TRUE(btn->activeSelf());
  // From Saturday 00:00:00 to Sunday 23:59:59 is one second short of two days, which reads 1d 23h.
  EXPECT_EQ(show->time->text(), "1d 23h");
}

// The arrival pop-up waits for its table; a player who has left the home screen by then (into a
// level) does not find the offer on top of it.
TEST_F(OfferPanels, AnArrivalOfferWhoseTableArrivesAfterThePlayerLeftHomeStaysAway) {
  // The arrival check needs the home screen on top at first, so that leaving it is the only thing
  // that changes before the table arrives.
  ASSERT_NE(Open("UIMainControl"), nullptr);
  TimeUtil::NowTime = kFriday;
  bool answered = false;
  // The answer comes at once and says that an offer is on its way, although its table is not
  // loaded yet; the decision to show the panel is taken again later.
  HomeGiftController::Instance().AlertGift([&](bool popped) { answered = popped; });
  EXPECT_TRUE(answered);
  Open("UIGameFail");
  Advance(1);
  EXPECT_FALSE(Active("UIRookieGif"));
  // Opened by the player's own tap, the same offer shows wherever it is asked for.
  HomeGiftController::Instance().OpenRookieGift();
  EXPECT_TRUE(RunUntil([] { return Active("UIRookieGif"); }));
}

// The starter card under the level start panel: hidden below level 9 with its holder dropping to
// the default place; from level 9 filled with the pack on offer, and refilled after its grant.
TEST_F(OfferPanels, TheLevelCardShowsTheStarterPackFromLevelNineAndRefillsAfterItsGrant) {
  auto* holder = engine::GameObject::Create("GiftHolder", canvas_);
  // The holder stays off while it is put together, so that the card does not fill itself before
  // its fields are set.
  holder->SetActive(false);
  auto* anim = holder->AddComponent<UILevelEnableAnim>();
  anim->IsAuto = false;
  auto* gift = holder->AddComponent<LevelGift>();
  gift->enableAnim = engine::Handle<UILevelEnableAnim>(anim);
  // The two values differ so that the checks below can tell which one the card handed to the
  // animation.
  gift->EndVal = -640;
  gift->DefaultEndVal = -1800;
  auto* card = engine::GameObject::Create("Card", holder);
  gift->Card = card;
  auto text = [&](const char* name, engine::GameObject* parent) {
    return engine::Handle<engine::Text>(
        engine::GameObject::Create(name, parent)->AddComponent<engine::Text>());
  };
  gift->Tile = text("Tile", card);
  gift->time = text("Time", card);
  gift->rebatenum = text("Rebate", card);
  for (int i = 0; i < 6; ++i) {
    auto* slot = engine::GameObject::Create("Slot" + std::to_string(i), card);
    auto icon = engine::Handle<engine::Image>(
        engine::GameObject::Create("Icon", slot)->AddComponent<engine::Image>());
    (i < 2 ? gift->topIcon : gift->bottomIcon).push_back(icon);
    (i < 2 ? gift->topNum : gift->bottomNum).push_back(text("Num", slot));
  }
  std::vector<GiftPopClass> rows;
  // Loaded beforehand so that the card can fill within the 0.1 seconds given below, and copied as
  // the source of the expected texts.
  HomeGiftController::Instance().GetRookieConfig(
      [&](const std::vector<GiftPopClass>& r) { rows = r; });
  ASSERT_TRUE(RunUntil([&] { return !rows.empty(); }));

  GameUserService::Instance().SetLv(8);
  holder->SetActive(true);
  Advance(0.1);
  EXPECT_FALSE(card->activeSelf());
  EXPECT_EQ(anim->EndVal, -1800);
  // The level is looked at when the holder is switched on, so it has to go off and on again for
  // level 9 to count.
  holder->SetActive(false);

  GameUserService::Instance().SetLv(9);
  holder->SetActive(true);
  Advance(0.1);
  EXPECT_TRUE(card->activeSelf());
  EXPECT_EQ(anim->EndVal, -640);
  EXPECT_EQ(gift->ShownIndex(), 0);
  EXPECT_EQ(gift->rebatenum->text(), offer::DiscountText(rows[0], "%\nOFF"));
  EXPECT_EQ(gift->topNum[0]->text(), offer::ItemLabel(rows[0].PropsClass->front()));
  EXPECT_EQ(gift->time->text(), "1d 0h");
  gift->OnClickGet();
  // Row 0 goes with shop index 24, and the grant moves the rotation to row 1 at once.
  EXPECT_EQ(Bought().back(), 24);
  EXPECT_EQ(gift->ShownIndex(), 1) << "refilled with the next pack";
  EXPECT_EQ(gift->topNum[0]->text(), offer::ItemLabel(rows[1].PropsClass->front()));
}

// A broken home offer table: logged, and its button stays away for the run.
TEST_F(OfferPanels, ABrokenHomeOfferTableKeepsItsOfferAway) {
  const fs::path table = OfferRoot() / "Assets/Config/JsonCnf/giftpop/RookieGift.json";
  std::string kept;
  {
    std::ifstream in(table);
    kept.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The text breaks off in the middle of a row, so it cannot be parsed at all, unlike the short
  // but readable king table above.
  std::ofstream(table) << "[{\"Name\": ";
  LogLines log;
  HomeGiftController& home = HomeGiftController::Instance();
  // Nothing has tried to read the table yet, so the offer still counts as available. The failed
  // load below is what turns this check to false.
  EXPECT_TRUE(home.CheckRookie());
  home.OpenRookieGift();
  Advance(0.5);
  EXPECT_FALSE(Active("UIRookieGif"));
  EXPECT_EQ(log.Count("RookieGift.json: unreadable"), 1);
  EXPECT_FALSE(home.CheckRookie());
  EXPECT_EQ(HomeGiftService::Instance().RookieIndex(), 0) << "nothing else changes";
  std::ofstream(table) << kept;
}

// --- the rules, on the device's calendar ----------------------------------------------------

TEST_F(OfferPanels, TheWeekendPackIsOnOfferOnSaturdaysAndSundaysUntilBoughtForThatWeek) {
  HomeGiftController& home = HomeGiftController::Instance();
  HomeGiftService& s = HomeGiftService::Instance();
  // Friday 2024-03-01 to Thursday 2024-03-07.
  const bool weekend[] = {false, true, true, false, false, false, false};
  for (int d = 0; d < 7; ++d) {
    device_ = kFriday + d * kDay;
    // Zero stands for no purchase, which leaves the calendar alone to decide.
    s.SetBuyWeekTime(0);
    EXPECT_EQ(home.CheckWeek(), weekend[d]) << "day " << d;
    // Keys are dates written as numbers and compared by size, so a key far ahead of the clock
    // blocks the weekend days as well.
    s.SetBuyWeekTime(20991231);
    EXPECT_FALSE(home.CheckWeek()) << "day " << d;
  }
  // Bought on Saturday: Sunday's key, so Sunday offers it again; bought on Sunday: not next
  // Saturday, but the Sunday after.
  device_ = kFriday + kDay;
  // On Saturday the key is the next day, 20240303. On that Sunday the key has already moved on to
  // 20240310, which is later than the stored one, so the pack is offered again.
  s.SetBuyWeekTime(HomeGiftController::WeekKey(DeviceClock::LocalNow()));
  EXPECT_FALSE(home.CheckWeek());
  device_ = kFriday + 2 * kDay;
  EXPECT_TRUE(home.CheckWeek());
  s.SetBuyWeekTime(HomeGiftController::WeekKey(DeviceClock::LocalNow()));
  // Saturday 9 March: its key is 20240310, the same as the one stored by Sunday's purchase. A day
  // later the key becomes 20240317 and the pack is back.
  device_ = kFriday + 8 * kDay;
  EXPECT_FALSE(home.CheckWeek());
  device_ = kFriday + 9 * kDay;
  EXPECT_TRUE(home.CheckWeek());
  GameUserService::Instance().SetLv(14);
  EXPECT_FALSE(home.CheckWeek());
  // A Saturday afternoon has more than a day left until Sunday ends.
  GameUserService::Instance().SetLv(20);
  device_ = kFriday + kDay + 3 * 3600;
  // From Saturday 15:00:00 to Sunday 23:59:59 is one second short of 33 hours, so the hours read 8
  // and not 9.
  EXPECT_EQ(home.GetWeekTime(), "1d 8h");
}

TEST_F(OfferPanels, TheSpecialOfferRunsThreeDayWindowsWithThreeDayPauses) {
  HomeGiftController& home = HomeGiftController::Instance();
  HomeGiftService& s = HomeGiftService::Instance();
  const int64_t midnight = kFriday - 12 * 3600;
  // The check does more than answer: with no window running it starts one and stores its start,
  // which the next line reads.
  EXPECT_TRUE(home.CheckSpecialOffer());
  EXPECT_EQ(s.SpecialOfferTime(), midnight) << "a window starts at the local midnight";
  // Bought on its second day: closed at once, back more than three days after the grant.
  device_ = kFriday + kDay;
  s.SetSpecialOfferCloseTime(device_);
  EXPECT_FALSE(home.CheckSpecialOffer());
  // Exactly three days after the grant the pause still holds; it takes one second more.
  device_ += HomeGiftController::SpecialOfferSpaceTime;
  EXPECT_FALSE(home.CheckSpecialOffer());
  device_ += 1;
  EXPECT_TRUE(home.CheckSpecialOffer());
  // The clock now stands at Tuesday 5 March, 12:00:01, and the new window starts at that day's
  // midnight, four days after the first. The old closing time is cleared with it.
  EXPECT_EQ(s.SpecialOfferTime(), midnight + 4 * kDay);
  EXPECT_EQ(s.SpecialOfferCloseTime(), 0);
  // Not bought: it ends three days after its start, then pauses three days from that end.
  const int64_t end = s.SpecialOfferTime() + HomeGiftController::SpecialOfferTime;
  // The last second still belongs to the window and the countdown reads 00:01; one second later
  // the check itself closes the offer and stores the closing time.
  device_ = end - 1;
  EXPECT_TRUE(home.CheckSpecialOffer());
  EXPECT_EQ(home.GetSpecialTime(), "00:01");
  device_ = end;
  EXPECT_FALSE(home.CheckSpecialOffer());
  EXPECT_EQ(s.SpecialOfferCloseTime(), end);
  EXPECT_EQ(home.GetSpecialTime(), "00:00");
  device_ = end + HomeGiftController::SpecialOfferSpaceTime + 1;
  EXPECT_TRUE(home.CheckSpecialOffer());
  GameUserService::Instance().SetLv(9);
  EXPECT_FALSE(home.CheckSpecialOffer());
}

TEST_F(OfferPanels, TheStarterRotationHoldsRowZeroUntilBoughtThenTurnsDaily) {
  HomeGiftController& home = HomeGiftController::Instance();
  HomeGiftService& s = HomeGiftService::Instance();
  bool loaded = false;
  home.GetRookieConfig([&](const std::vector<GiftPopClass>&) { loaded = true; });
  ASSERT_TRUE(RunUntil([&] { return loaded; }));
  GameUserService::Instance().SetLv(8);
  EXPECT_FALSE(home.CheckRookie());
  GameUserService::Instance().SetLv(9);
  EXPECT_TRUE(home.CheckRookie());
  // CheckRookie only answers and starts nothing; it is GetRookieTime that writes the window's
  // start.
  EXPECT_EQ(s.RookieTime(), 0);
  home.GetRookieTime();
  EXPECT_EQ(s.RookieTime(), device_) << "the first countdown starts the first window";
  device_ += HomeGiftController::RookieTime;
  home.GetRookieTime();
  EXPECT_EQ(s.RookieIndex(), 0) << "row 0 stays until it is bought";
  bool moved = false;
  // The arguments are the shop index 24 and the pack's row 0. Buying it sets the first-purchase
  // flag, without which the rotation would stay on row 0.
  home.SeendRookieRward(24, 0, [&] { moved = true; });
  EXPECT_TRUE(moved);
  EXPECT_TRUE(s.RookieFirst());
  EXPECT_EQ(s.RookieIndex(), 1);
  // Each expired window moves one row on, the last wrapping to row 1; a second countdown in
  // the same second does not move it again.
  for (int expect : {2, 3, 4, 1, 2}) {
    // A full window length is enough to expire it. After row 4 comes row 1, so the first pack does
    // not return to the rotation.
    device_ += HomeGiftController::RookieTime;
    home.GetRookieTime();
    home.GetRookieTime();
    EXPECT_EQ(s.RookieIndex(), expect);
  }
}

// A damaged record: a time far from the device clock keeps that offer away, logged once, and
// the record is left as it was.
TEST_F(OfferPanels, ImplausibleStoredTimesKeepTheirOfferAway) {
  HomeGiftController& home = HomeGiftController::Instance();
  HomeGiftService& s = HomeGiftService::Instance();
  LogLines log;
  const int64_t far = device_ + 50LL * 365 * kDay;
  s.SetRookieTime(far);
  // One second after the start of the epoch, more than fifty years behind the device clock, while
  // the starter time above lies fifty years ahead: both directions are refused.
  s.SetSpecialOfferTime(1);
  EXPECT_FALSE(home.CheckRookie());
  // Asked a second time so that the log count below can show that the repeat stays silent.
  EXPECT_FALSE(home.CheckRookie());
  EXPECT_FALSE(home.CheckSpecialOffer());
  EXPECT_EQ(s.RookieTime(), far);
  EXPECT_EQ(s.SpecialOfferTime(), 1);
  EXPECT_EQ(log.Count("rookieTime"), 1);
  EXPECT_EQ(log.Count("specialOfferTime"), 1);
  // A Saturday, when the calendar alone would offer the pack, so the refusal comes from the stored
  // -5, which is no date.
  device_ = kFriday + kDay;
  s.SetBuyWeekTime(-5);
  EXPECT_FALSE(home.CheckWeek());
}

}  // namespace
}  // namespace brelm::shoptest
