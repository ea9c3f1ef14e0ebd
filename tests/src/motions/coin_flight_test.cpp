/*
 * Plays the coin flight and the level reward rise on a virtual clock and checks what the player
 * would see: the counter's text, where the coins head, and that nothing is left behind. A test
 * first sets up a screen holding a counter, then adds coins to the player's balance, then asks
 * AnimUtil for the flight, and finally steps frames. The balance has to be raised before the
 * flight starts, because the flight takes the amount off the displayed number and counts it back
 * up to that balance. Fly samples the result once per frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "src/app/GameObjectSp.h"
#include "src/data/service/GameUserService.h"
#include "src/ui/AnimUtil.h"
#include "src/ui/PlayCoinMoveAnim.h"
#include "src/ui/PlayGetPropsMoveAnim.h"
#include "src/ui/RefreshCoin.h"
#include "tests/src/motions/motion_fixture.h"

namespace brelm::motiontest {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::ScopedLogCapture;
using engine::Vec2;

constexpr const char* kCoinIcon = "Assets/UITexture/common/icon_coin.png";

// A home screen with two coin counters: "Far" (listed first, at x `farX`) and "Near" at x 300.
std::string CounterPanel(float farX) {
  // The names CoinIcon and NumText matter: the flight aims at the first and the tests read the
  // second. The icon sits 100 left of its counter, so a counter at x 300 has its icon at 200.
  auto counter = [](const std::string& name, float x) {
    return R"({"name": ")" + name + R"(", "rect": {"anchoredPosition": [)" + std::to_string(x) +
           R"(, 800], "sizeDelta": [300, 100]},
      "components": [{"type": "RefreshCoin"}],
      "children": [
        {"name": "CoinIcon", "rect": {"anchoredPosition": [-100, 0], "sizeDelta": [80, 80]}},
        {"name": "NumText", "rect": {"anchoredPosition": [40, 0], "sizeDelta": [200, 80]},
         "components": [{"type": "RTLText", "text": "", "fontSize": 40}]}
      ]})";
  };
  return R"({"name": "UIMainControl",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"type": "UIMainControl"}],
    "children": [)" + counter("Far", farX) + "," + counter("Near", 300) + "]}";
}

class CoinFlightTest : public MotionEnv {
 protected:
  void SetUp() override {
    MotionEnv::SetUp();
    // The flight uses random numbers, and a fixed seed makes its runs repeatable.
    PlayCoinMoveAnim::SeedRandom(11);
  }
  // Opens the counter panel; the counters show the balance from their first frame.
  GameObject* OpenCounters(float farX = -300) {
    // The prefab has to be written before the panel is opened, since opening loads it from there.
    assets_.Write("Assets/UIPrefab/UIMainControl.prefab", CounterPanel(farX));
    // Callers must check for nullptr, which means that the manager or the panel did not come up.
    if (!InitManager()) return nullptr;
    // The top-most panel is the one whose name begins with "UI".
    auto* panel = Open<paneltest::MainPanel>();
    if (!panel) return nullptr;
    Frames(2);
    return panel->gameObject();
  }
  static engine::Text* Count(GameObject* panel, const char* counter) {
    return GameObjectSp::Find<engine::Text>(GameObjectSp::FindGameObject(panel, counter),
                                            "NumText");
  }
  // Runs the flight to its end, recording every value the counter showed (in order, repeats
  // dropped) and the most coins in the air at once.
  struct Trace {
    std::vector<std::string> shown;
    int mostCoins = 0;
    bool ended = false;
  };
  // Runs the whole time given, 180 frames by default, even if the coins land sooner. Because the
  // text is read once per frame, two landings in one frame would show as a single step.
  Trace Fly(engine::Text* counter, double seconds = 3.0) {
    Trace t;
    for (int f = 0; f < int(seconds * 60); ++f) {
      Frames(1);
      const std::string& now = counter->text();
      if (t.shown.empty() || t.shown.back() != now) t.shown.push_back(now);
      t.mostCoins = std::max(t.mostCoins, CountUnderRoot("Icon(Clone)"));
    }
    // Both the flight object and the coin copies must be gone; either one left under the root
    // counts as not ended.
    t.ended = CountUnderRoot("CoinAnim") == 0 && CountUnderRoot("Icon(Clone)") == 0;
    return t;
  }
};

TEST_F(CoinFlightTest, TheCounterCountsUpCoinByCoinToTheExactTotal) {
  struct Case {
    int amount;
    int coins;
    int step;  // added by each landing but the last
  };
  // Coins are capped at 20, and the step is the amount divided by the coins, rounded down. For 50
  // that is 2: nineteen landings add 38 and the last adds the remaining 12. For 21 the step is 1
  // and the last landing adds 2.
  const Case cases[] = {{1, 1, 1}, {7, 7, 1}, {20, 20, 1}, {21, 20, 1}, {50, 20, 2}};
  GameObject* panel = OpenCounters();
  ASSERT_NE(panel, nullptr);
  // At x -300 the "Far" counter is on screen and listed first, so it is the one the coins fly to.
  engine::Text* near = Count(panel, "Far");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    // Read anew in every round, because the coins granted by earlier rounds stay in the balance.
    int before = GameUserService::Instance().Coin();
    ASSERT_EQ(near->text(), std::to_string(before));
    GameUserService::Instance().AddCoin(c.amount, "test");
    AnimUtil::Instance().PlayCoinMoveAnim({0, -300}, kCoinIcon, c.amount, true);
    Trace t = Fly(near);
    // The flight winds the granted coins back off the counter and counts them up again.
    std::vector<std::string> expected = {std::to_string(before)};
    // From a balance of 100 and an amount of 50 this gives 102, 104 and so on up to 138, and the
    // line after the loop adds 150.
    for (int i = 1; i < c.coins; ++i) expected.push_back(std::to_string(before + c.step * i));
    expected.push_back(std::to_string(before + c.amount));
    EXPECT_EQ(t.shown, expected);
    // An upper limit rather than an exact count, as early coins may land before late ones set off.
    EXPECT_LE(t.mostCoins, c.coins);
    EXPECT_GE(t.mostCoins, 1);
    EXPECT_TRUE(t.ended);
  }
}

TEST_F(CoinFlightTest, AnAmountBelowOneIsLoggedAndShowsNothing) {
  GameObject* panel = OpenCounters();
  ASSERT_NE(panel, nullptr);
  engine::Text* counter = Count(panel, "Far");
  std::string before = counter->text();
  for (int amount : {0, -5}) {
    SCOPED_TRACE(amount);
    // Opened inside the loop, so each amount is checked for exactly one line of its own.
    ScopedLogCapture log;
    AnimUtil::Instance().PlayCoinMoveAnim({0, 0}, kCoinIcon, amount, true);
    // Half a second gives a flight started by mistake time to show itself.
    Frames(30);
    EXPECT_EQ(log.Count("AnimUtil.PlayCoinMoveAnim: amount " + std::to_string(amount) +
                            " is below 1; no coin flight shown",
                        LogLevel::Error),
              1u);
    EXPECT_EQ(CountUnderRoot("CoinAnim"), 0);
    EXPECT_EQ(counter->text(), before);
  }
}

TEST_F(CoinFlightTest, AFirstCounterOffScreenSendsTheCoinsToTheSecond) {
  // With farX -440 the icon is at -540, just on screen; with -460 it is at -560, and the second
  // counter is taken. With 700 the icon is at 600, and Near then stands at 900 with its icon at
  // 800, also outside.
  struct Case {
    float farX;
    const char* target;
  };
  // Half the design width is 540 and the edge counts as on screen; the icon sits 100 left of
  // its counter. The second is taken even when it is off screen too.
  const Case cases[] = {
      {-300, "Far"}, {-440, "Far"}, {-460, "Near"}, {-900, "Near"}, {700, "Near"}};
  ASSERT_TRUE(InitManager());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.farX);
    // A screen built in code: the top-most panel is the last active "UI..." child of the root.
    GameObject* hud = GameObject::Create("UIHud", canvas_);
    hud->transform()->StretchToParent();
    auto counter = [&](const char* name, float x) {
      GameObject* o = GameObject::Create(name, hud);
      o->transform()->anchoredPosition = {x, 800};
      // The children are made before RefreshCoin is added, so the component finds them in place
      // from its first frame.
      GameObject::Create("CoinIcon", o)->transform()->anchoredPosition = {-100, 0};
      GameObject::Create("NumText", o)->AddComponent<engine::Text>();
      o->AddComponent<RefreshCoin>();
    };
    counter("Far", c.farX);
    counter("Near", c.farX == 700 ? 900 : 300);
    Frames(1);
    GameUserService::Instance().AddCoin(3, "test");
    AnimUtil::Instance().PlayCoinMoveAnim({0, 0}, kCoinIcon, 3, true);
    // Long enough for the flight object to appear and choose its end point, short enough that it
    // still exists.
    Frames(3);
    auto* flight = canvas_->GetComponentInChildren<PlayCoinMoveAnim>();
    ASSERT_NE(flight, nullptr);
    GameObject* icon =
        GameObjectSp::FindGameObject(GameObjectSp::FindGameObject(hud, c.target), "CoinIcon");
    Vec2 want = PlayCoinMoveAnim::UIPos(icon->transform()->position());
    // The x value tells the two counters apart; both stand at the same height.
    EXPECT_NEAR(flight->EndV.x, want.x, 0.01f);
    // Design units from the screen centre: the screen fills the root.
    EXPECT_NEAR(want.y, 800, 0.01f);
    // The target object is the counter as a whole, while the end point comes from its icon.
    EXPECT_EQ(flight->CoinObj.Get(), GameObjectSp::FindGameObject(hud, c.target));
    engine::Text* shown = Count(hud, c.target);
    Fly(shown, 2.5);
    EXPECT_EQ(shown->text(), std::to_string(GameUserService::Instance().Coin()));
    // This round's screen has to go before the next is built, or two "UI..." panels would compete
    // for top-most.
    engine::Destroy(hud);
    Frames(1);
  }
}

TEST_F(CoinFlightTest, ACoinObjectWithoutEndPointTakesItsIconAndTheHitFlagGatesThePop) {
  ASSERT_TRUE(InitManager());
  for (bool hit : {true, false}) {
    SCOPED_TRACE(hit);
    GameObject* bag = GameObject::Create("Bag", canvas_);
    bag->transform()->anchoredPosition = {250, -600};
    GameObject* icon = GameObject::Create("CoinIcon", bag);
    icon->transform()->anchoredPosition = {-40, 10};
    GameObject* num = GameObject::Create("NumText", bag);
    auto* text = num->AddComponent<engine::Text>();
    GameUserService::Instance().AddCoin(5, "test");
    // The end point {0, 0} counts as not given, so the flight looks for CoinIcon inside the bag:
    // 250 - 40 = 210 and -600 + 10 = -590.
    AnimUtil::Instance().PlayCoinMoveAnim({0, 0}, kCoinIcon, 5, hit, bag, {0, 0});
    Frames(3);
    auto* flight = canvas_->GetComponentInChildren<PlayCoinMoveAnim>();
    ASSERT_NE(flight, nullptr);
    EXPECT_NEAR(flight->EndV.x, 210, 0.01f);
    EXPECT_NEAR(flight->EndV.y, -590, 0.01f);
    // Keeps the smallest scale seen over 150 frames. With the hit flag it must dip below 0.99;
    // without it, it must stay at exactly 1.
    float least = 1;
    for (int f = 0; f < 150; ++f) {
      Frames(1);
      least = std::min(least, bag->transform()->localScale.x);
    }
    // The bag has no RefreshCoin, so it is the flight itself that writes the number.
    EXPECT_EQ(text->text(), std::to_string(GameUserService::Instance().Coin()));
    if (hit) {
      EXPECT_LT(least, 0.99f);
    } else {
      EXPECT_FLOAT_EQ(least, 1.0f);
    }
    EXPECT_FLOAT_EQ(bag->transform()->localScale.x, 1.0f);
    engine::Destroy(bag);
    Frames(1);
  }
}

// With no panel there is nothing to fly to. Within five frames the flight object is gone and no
// coin copy remains, yet the drop sound has been played.
TEST_F(CoinFlightTest, WithoutACounterTheCopyGoesAndTheSoundStillPlays) {
  ASSERT_TRUE(InitManager());  // no panel open
  AnimUtil::Instance().PlayCoinMoveAnim({0, 0}, kCoinIcon, 10, true);
  Frames(5);
  EXPECT_EQ(CountUnderRoot("CoinAnim"), 0);
  EXPECT_EQ(CountUnderRoot("Icon(Clone)"), 0);
  auto played = Played();
  EXPECT_NE(std::find(played.begin(), played.end(), "Assets/Music/coins_drop.mp3"), played.end());
}

// Needs no fixture, since the conversion works on the text alone. A digit becomes the sprite of
// the same number, "x" becomes 10 and "+" becomes 11; empty text stays empty.
TEST(LevelRewardText, PlusAndTimesAndDigitsBecomeSpriteTags) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"+25", "<sprite=11><sprite=2><sprite=5>"},
      {"+105", "<sprite=11><sprite=1><sprite=0><sprite=5>"},
      {"x3", "<sprite=10><sprite=3>"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PlayGetPropsMoveAnim::ConvertText(c.in), c.out) << c.in;
}

TEST_F(CoinFlightTest, TheLevelRewardRiseScalesWithTheScreenAndIsGoneAfterItsTime) {
  struct Case {
    int pixelsWide;
    float rise;
  };
  // The rise grows as the screen gets narrower: 150 * 1080 / 720 = 225.
  const Case cases[] = {{1080, 150}, {720, 225}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixelsWide);
    engine::UiScreen::Set(c.pixelsWide, 0, c.pixelsWide, c.pixelsWide * 16 / 9);
    // The reset comes after the new size and before the manager starts, so that nothing worked out
    // for the earlier width is carried over.
    GameUtil::Reset();
    ASSERT_TRUE(InitManager());
    AnimUtil::Instance().PlayLevelGetAnim({100, 50}, kCoinIcon, 105, 0.8f, 1);
    Frames(3);
    auto* rise = canvas_->GetComponentInChildren<PlayGetPropsMoveAnim>();
    ASSERT_NE(rise, nullptr);
    EXPECT_NEAR(rise->EndV.y - rise->StartV.y, c.rise, 0.01f);
    // The arguments passed above select the CollectIcon picture, and the plain Icon has to be
    // hidden, or both would show.
    EXPECT_TRUE(GameObjectSp::FindGameObject(rise->gameObject(), "CollectIcon")->activeSelf());
    EXPECT_FALSE(GameObjectSp::FindGameObject(rise->gameObject(), "Icon")->activeSelf());
    // With the three frames before, this makes just over one second.
    Frames(60);
    EXPECT_EQ(CountUnderRoot("AddLevelRewardAnim"), 0);
  }
}

}  // namespace
}  // namespace brelm::motiontest
