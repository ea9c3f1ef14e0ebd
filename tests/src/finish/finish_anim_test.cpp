// The after-win star: coins first when the win paid any, the pop, the curved flight into the
// star counter, the burst there, and the hand-back to the home screen.
#include <cmath>
#include <string>
#include <vector>

#include "src/Script/UIScript/level/UIFinishAnim.h"
#include "src/app/ToolUtil.h"
#include "src/ui/PlayCoinMoveAnim.h"
#include "tests/src/finish/finish_fixture.h"

namespace brelm::finishtest {
namespace {

class FinishAnim : public FinishEnv {
 protected:
  static engine::RectTransform* Icon(UIFinishAnim* p) {
    engine::GameObject* o = p->FinishStar ? p->FinishStar->Find("StarIcon") : nullptr;
    return o ? o->transform() : nullptr;
  }
  static float Alpha(engine::RectTransform* icon) {
    return icon->gameObject()->GetComponent<engine::Image>()->color.a;
  }
  int CoinFlights() const {
    int n = 0;
    for (engine::GameObject* c : canvas_->children())
      n += c->GetComponent<PlayCoinMoveAnim>() != nullptr;
    return n;
  }
  engine::GameObject* Burst() const { return StarCounter()->Find("FinishStarEnd(Clone)"); }
  // Seconds from now until the finish panel has closed; -1 when it does not within `limit`.
  static double SecondsUntilClosed(double limit = 6) {
    for (double t = 0; t < limit; t += 1.0 / 60) {
      if (!Showing<UIFinishAnim>()) return t;
      engine::Loop::Get().Advance(1.0 / 60);
    }
    return -1;
  }
};

TEST_F(FinishAnim, CoinsFlyFirstAndDelayTheStarByPointEightSeconds) {
  struct Case {
    int coins;
    double closesAfter;  // 0.8 with coins + 1.0 pop + 0.9 flight + 0.5 after the burst
  };
  for (const Case& c : {Case{0, 2.4}, Case{60, 3.2}}) {
    SCOPED_TRACE(c.coins);
    FinishAnimController::Instance().AddGoldNum = c.coins;
    UIFinishAnim* p = Open<UIFinishAnim>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(FinishAnimController::Instance().AddGoldNum, 0);
    engine::RectTransform* icon = Icon(p);
    ASSERT_NE(icon, nullptr);
    // Without coins the star is up at once; with them it waits for the coins.
    EXPECT_EQ(icon->gameObject()->activeSelf(), c.coins == 0);
    Advance(0.1);
    EXPECT_EQ(CoinFlights(), c.coins > 0 ? 1 : 0);
    const double closed = SecondsUntilClosed();
    ASSERT_GE(closed, 0);
    EXPECT_NEAR(closed + 0.1, c.closesAfter, 0.1);
    for (engine::GameObject* ch : std::vector<engine::GameObject*>(canvas_->children()))
      if (ch->GetComponent<PlayCoinMoveAnim>()) engine::Destroy(ch);
    Advance(2.5);  // the burst of this run is gone before the next
  }
}

TEST_F(FinishAnim, StarFadesInAfterHalfASecondThenSquashesAndSettlesAtRestScale) {
  UIFinishAnim* p = Open<UIFinishAnim>();
  ASSERT_NE(p, nullptr);
  engine::RectTransform* icon = Icon(p);
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(p->FinishStar->activeSelf());
  EXPECT_FLOAT_EQ(icon->localScale.x, 7.5f);
  EXPECT_FLOAT_EQ(Alpha(icon), 0);
  // Over the pop: invisible for 0.5 s, then down to about 2.7, up to about 3.6, back to 3.
  float minScale = 100, peakAfterMin = 0;
  double t = 0;
  for (; t < 0.98; t += 1.0 / 60) {
    engine::Loop::Get().Advance(1.0 / 60);
    if (t < 0.45) {
      EXPECT_FLOAT_EQ(Alpha(icon), 0) << t;
    } else if (t > 0.55) {
      EXPECT_FLOAT_EQ(Alpha(icon), 1) << t;
    }
    const float s = icon->localScale.x;
    if (s < minScale) {
      minScale = s;
      peakAfterMin = 0;
    } else if (s > peakAfterMin) {
      peakAfterMin = s;
    }
  }
  EXPECT_NEAR(minScale, 2.7f, 0.15f);
  EXPECT_NEAR(peakAfterMin, 3.6f, 0.15f);
  Advance(0.04);
  EXPECT_NEAR(icon->localScale.x, 3.0f, 0.1f);
}

TEST_F(FinishAnim, StarDipsThenCurvesIntoTheCounterWhichHearsTheNewTotalOnLanding) {
  engine::GameObject* counterIcon = StarCounter()->Find("StarIcon");
  FinishAnimController& anim = FinishAnimController::Instance();
  anim.GetHomeStarPos(counterIcon);
  const float w = GameUtil::width(), h = GameUtil::height();
  EXPECT_FLOAT_EQ(anim.StartV.y, -0.25f * h);
  const engine::Vec3 s = ToolUtil::World2Screen(counterIcon->transform()->position());
  EXPECT_FLOAT_EQ(anim.HomeStarPos.x, s.x - w / 2);
  EXPECT_FLOAT_EQ(anim.HomeStarPos.y, s.y - h / 2 + GameUtil::SafeAreaH / 2);
  ASSERT_GT(anim.HomeStarPos.y, anim.StartV.y);  // the counter is above the start

  GameUserService& user = GameUserService::Instance();
  user.AddStar(1, "test");  // the win panel granted the star
  std::vector<int> heard;
  user.OnStarChange.Add([&](int v) { heard.push_back(v); });

  UIFinishAnim* p = Open<UIFinishAnim>();
  ASSERT_NE(p, nullptr);
  engine::RectTransform* star = p->FinishStar->transform();
  EXPECT_FLOAT_EQ(star->anchoredPosition.y, anim.StartV.y);
  Advance(1.05);
  // In flight: the start sparkle and the trail.
  EXPECT_EQ(anim.LiziObj.size(), 2u);
  float lowest = star->localPosition().y;
  while (p->FinishStar->activeSelf()) {
    lowest = std::min(lowest, star->localPosition().y);
    EXPECT_TRUE(heard.empty());
    engine::Loop::Get().Advance(1.0 / 60);
  }
  EXPECT_LT(lowest, anim.StartV.y - 5);  // the InBack dip
  EXPECT_NEAR(star->localPosition().x, anim.HomeStarPos.x, 1);
  EXPECT_NEAR(star->localPosition().y, anim.HomeStarPos.y, 1);
  engine::RectTransform* icon = Icon(p);
  EXPECT_NEAR(icon->localRotationZ, -360, 1);  // one full turn
  EXPECT_NEAR(icon->localScale.x, anim.EndScale, 0.01f);
  EXPECT_TRUE(anim.LiziObj.empty());
  EXPECT_EQ(heard, std::vector<int>{user.Star()});

  // The burst sits on the counter's icon and stays 1.5 s after the panel has gone.
  ASSERT_TRUE(RunUntil([&] { return Burst() != nullptr; }, 0.2));
  EXPECT_FLOAT_EQ(Burst()->transform()->anchoredPosition.x,
                  counterIcon->transform()->anchoredPosition.x);
  EXPECT_FLOAT_EQ(Burst()->transform()->anchoredPosition.y,
                  counterIcon->transform()->anchoredPosition.y);
  const double closed = SecondsUntilClosed();
  EXPECT_NEAR(closed, 0.5, 0.05);
  ASSERT_NE(Burst(), nullptr);
  Advance(1.4);
  EXPECT_NE(Burst(), nullptr);
  Advance(0.2);
  EXPECT_EQ(Burst(), nullptr);
}

TEST_F(FinishAnim, RatingPromptAtFixedLevelsOpensBeforeTheHomeTutorialGoesOn) {
  std::vector<bool> scoringOpenAtGuide;
  // The prompt may still be loading when the tutorial goes on: opening counts.
  HomeController::Instance().SetHomeGuideCall([&] {
    scoringOpenAtGuide.push_back(Showing<ScoringStub>() ||
                                 UIMananger::Instance().GetPeekUIPanel().rfind("UIScoring", 0) ==
                                     0);
  });
  struct Case {
    int lv;
    bool prompt;
  };
  for (const Case& c : {Case{30, true}, Case{31, false}, Case{29, false}, Case{300, true}}) {
    SCOPED_TRACE(c.lv);
    GameUserService::Instance().SetLv(c.lv);
    ScoringStub* before = UIMananger::Instance().GetUIPanle<ScoringStub>();
    const int enters = before ? before->enters : 0;
    scoringOpenAtGuide.clear();
    ASSERT_NE(Open<UIFinishAnim>(), nullptr);
    ASSERT_GE(SecondsUntilClosed(), 0);
    Advance(0.1);
    ScoringStub* after = UIMananger::Instance().GetUIPanle<ScoringStub>();
    EXPECT_EQ((after ? after->enters : 0) - enters, c.prompt ? 1 : 0);
    EXPECT_EQ(scoringOpenAtGuide, std::vector<bool>{c.prompt});
    if (after) UIMananger::Instance().Hide<ScoringStub>();
    Advance(2);
  }
}

TEST_F(FinishAnim, WithoutTheBurstTemplateTheStarStillLandsAndThePanelCloses) {
  fs::remove(root_ / "Assets/OtherPrefab/FinishStar/FinishStarEnd.prefab");
  int guide = 0;
  HomeController::Instance().SetHomeGuideCall([&] { ++guide; });
  ASSERT_NE(Open<UIFinishAnim>(), nullptr);
  const double closed = SecondsUntilClosed();
  EXPECT_NEAR(closed, 2.4, 0.1);
  EXPECT_EQ(guide, 1);
  EXPECT_EQ(Burst(), nullptr);
}

}  // namespace
}  // namespace brelm::finishtest
