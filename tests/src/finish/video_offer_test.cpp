// The two in-level video offers: 150 coins once a level, one more tray place.
#include <string>

#include "src/Script/UIScript/level/UIAdGlod.h"
#include "src/Script/UIScript/level/UIAddCollectPos.h"
#include "src/level/board/GameFinish.h"
#include "src/shop/ads/AdSdk.h"
#include "tests/src/finish/finish_fixture.h"

namespace brelm::finishtest {
namespace {

class VideoOffer : public FinishEnv {
 protected:
  static void Set(const char* key, nlohmann::json v) {
    engine::Settings::Get().Set(key, std::move(v));
  }
  // A video that pays at once and closes itself.
  void QuickVideos() {
    Set("ads.standin.video_seconds", 0);
    Set("ads.standin.auto_close", true);
  }
  // The tray is published through GameFinishRef, so the code that grants a place can reach it and
  // the test can count its refreshes.
  GameFinish* Tray() {
    engine::GameObject* o = engine::GameObject::Create("GameFinish", canvas_);
    GameFinish* g = o->AddComponent<GameFinish>();
    LevelFinishController::Instance().GameFinishRef = engine::Handle<GameFinish>(g);
    return g;
  }
};

TEST_F(VideoOffer, CoinVideoPaysOnceAndClosesTheOfferForTheLevel) {
  QuickVideos();
  StartAds();
  GameUserService& user = GameUserService::Instance();
  // The balance is compared as a difference, so the test does not depend on what a new player
  // starts with.
  const int coin = user.Coin();
  UIAdGlod* p = Open<UIAdGlod>();
  ASSERT_NE(p, nullptr);
  // Through the template's own button, twice: the second tap while the video runs is ignored.
  p->AdPlayBtn->onClick.Invoke();
  p->AdPlayBtn->onClick.Invoke();
  ASSERT_TRUE(RunUntil([] { return !Showing<UIAdGlod>(); }));
  // The extra second gives a wrongly accepted second tap time to pay as well; the gain would then
  // be 300, not 150.
  Advance(1);
  EXPECT_EQ(user.Coin() - coin, 150);
  EXPECT_FALSE(LevelController::Instance().IsShowAdGlod);
}

TEST_F(VideoOffer, VideosThatDoNotPayGrantNothingAndCloseTheOffer) {
  struct Case {
    const char* name;
    const char* key;
    bool value;
  };
  for (const Case& c : {Case{"no fill", "ads.standin.fill", false},
                        Case{"fails to show", "ads.standin.show_fails", true},
                        Case{"no reward", "ads.standin.reward", false}}) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so ads and settings are reset by hand. Otherwise the failure
    // switched on by one case would still be on in the next. Clear also drops SetUp's ready delay,
    // which is why it is set again below.
    AdvertUtil::Instance().ResetRun();
    engine::Settings::Get().Clear();
    ASSERT_TRUE(engine::Settings::Get().LoadDefaults());
    Set("ads.standin.ready_delay_seconds", 0.5);
    QuickVideos();
    Set(c.key, c.value);
    StartAds();
    const int coin = GameUserService::Instance().Coin();
    LevelController::Instance().IsShowAdGlod = true;
    // 7 is a count the place video can still raise, so an unearned place would show up as 8.
    LevelFinishController::Instance().PlaceMax = 7;
    UIAdGlod* gold = Open<UIAdGlod>();
    ASSERT_NE(gold, nullptr);
    gold->OnClickAdPlay();
    // EXPECT and not ASSERT, so the second offer is still tried when the first one stays open.
    EXPECT_TRUE(RunUntil([] { return !Showing<UIAdGlod>(); }, 3));
    UIAddCollectPos* place = Open<UIAddCollectPos>();
    ASSERT_NE(place, nullptr);
    place->OnClickAdPlay();
    EXPECT_TRUE(RunUntil([] { return !Showing<UIAddCollectPos>(); }, 3));
    Advance(0.5);
    EXPECT_EQ(GameUserService::Instance().Coin(), coin);
    EXPECT_TRUE(LevelController::Instance().IsShowAdGlod);
    EXPECT_EQ(LevelFinishController::Instance().PlaceMax, 7);
    // A failed video must also leave the ad layer idle, or it would still count as showing in the
    // next case.
    EXPECT_FALSE(AdSdk::Get().IsShowing());
  }
}

TEST_F(VideoOffer, ExtraPlaceVideoAddsTheEighthPlaceOnly) {
  QuickVideos();
  StartAds();
  GameFinish* tray = Tray();
  struct Case {
    int before, after;
    bool refreshed;
  };
  // From 7 the video adds a place and refreshes the tray once. At 8 the video still runs and the
  // offer closes, but the count stays 8 and no refresh follows.
  for (const Case& c : {Case{7, 8, true}, Case{8, 8, false}}) {
    SCOPED_TRACE(c.before);
    LevelFinishController::Instance().PlaceMax = c.before;
    // The refresh count runs on across both cases, so only its growth is compared.
    const int refreshes = tray->Refreshes();
    UIAddCollectPos* p = Open<UIAddCollectPos>();
    ASSERT_NE(p, nullptr);
    p->AdPlayBtn->onClick.Invoke();
    ASSERT_TRUE(RunUntil([] { return !Showing<UIAddCollectPos>(); }));
    EXPECT_EQ(LevelFinishController::Instance().PlaceMax, c.after);
    EXPECT_EQ(tray->Refreshes() - refreshes, c.refreshed ? 1 : 0);
    Advance(1);  // the next video loads
  }
}

TEST_F(VideoOffer, CloseDeclinesWithoutAVideo) {
  // Videos are made ready on purpose: if none plays, that is due to the close button and not to a
  // lack of ads.
  StartAds();
  const int coin = GameUserService::Instance().Coin();
  UIAdGlod* gold = Open<UIAdGlod>();
  ASSERT_NE(gold, nullptr);
  gold->CloseBtn->onClick.Invoke();
  UIAddCollectPos* place = Open<UIAddCollectPos>();
  ASSERT_NE(place, nullptr);
  place->CloseBtn->onClick.Invoke();
  Advance(0.2);
  EXPECT_FALSE(Showing<UIAdGlod>());
  EXPECT_FALSE(Showing<UIAddCollectPos>());
  EXPECT_FALSE(AdSdk::Get().IsShowing());
  EXPECT_EQ(GameUserService::Instance().Coin(), coin);
  // Declining leaves the coin offer open for the level, while a paid video sets this flag to
  // false.
  EXPECT_TRUE(LevelController::Instance().IsShowAdGlod);
}

}  // namespace
}  // namespace brelm::finishtest
