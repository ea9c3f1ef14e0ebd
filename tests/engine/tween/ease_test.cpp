#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/platform/log.h"
#include "engine/tween/tween.h"

namespace brelm::engine {
namespace {

struct EaseCase {
  const char* name;
  std::array<float, 5> at;  // t = 0, 0.25, 0.5, 0.75, 1
};

// Worked out separately from the closed forms of the standard equations.
const EaseCase kEaseTable[] = {
    {"Linear", {0, 0.25f, 0.5f, 0.75f, 1}},
    {"InSine", {0, 0.07612047f, 0.2928932f, 0.6173166f, 1}},
    {"OutSine", {0, 0.3826834f, 0.7071068f, 0.9238795f, 1}},
    {"InOutSine", {0, 0.1464466f, 0.5f, 0.8535534f, 1}},
    {"InQuad", {0, 0.0625f, 0.25f, 0.5625f, 1}},
    {"OutQuad", {0, 0.4375f, 0.75f, 0.9375f, 1}},
    {"InOutQuad", {0, 0.125f, 0.5f, 0.875f, 1}},
    {"InCubic", {0, 0.015625f, 0.125f, 0.421875f, 1}},
    {"OutCubic", {0, 0.578125f, 0.875f, 0.984375f, 1}},
    {"InOutCubic", {0, 0.0625f, 0.5f, 0.9375f, 1}},
    {"InQuart", {0, 0.00390625f, 0.0625f, 0.3164062f, 1}},
    {"OutQuart", {0, 0.6835938f, 0.9375f, 0.9960938f, 1}},
    {"InOutQuart", {0, 0.03125f, 0.5f, 0.96875f, 1}},
    {"InQuint", {0, 0.0009765625f, 0.03125f, 0.2373047f, 1}},
    {"OutQuint", {0, 0.7626953f, 0.96875f, 0.9990234f, 1}},
    {"InOutQuint", {0, 0.015625f, 0.5f, 0.984375f, 1}},
    {"InExpo", {0, 0.005524272f, 0.03125f, 0.1767767f, 1}},
    {"OutExpo", {0, 0.8232233f, 0.96875f, 0.9944757f, 1}},
    {"InOutExpo", {0, 0.015625f, 0.5f, 0.984375f, 1}},
    {"InCirc", {0, 0.03175416f, 0.1339746f, 0.3385622f, 1}},
    {"OutCirc", {0, 0.6614378f, 0.8660254f, 0.9682458f, 1}},
    {"InOutCirc", {0, 0.0669873f, 0.5f, 0.9330127f, 1}},
    {"InBack", {0, -0.06413656f, -0.0876975f, 0.1825903f, 1}},
    {"OutBack", {0, 0.8174097f, 1.087697f, 1.064137f, 1}},
    {"InOutBack", {0, -0.09968184f, 0.5f, 1.099682f, 1}},
    {"InElastic", {0, -0.005524272f, -0.015625f, 0.08838835f, 1}},
    {"OutElastic", {0, 0.9116117f, 1.015625f, 1.005524f, 1}},
    {"InOutElastic", {0, 0.01196944f, 0.5f, 0.9880306f, 1}},
    {"InBounce", {0, 0.02734375f, 0.234375f, 0.5273438f, 1}},
    {"OutBounce", {0, 0.4726562f, 0.765625f, 0.9726562f, 1}},
    {"InOutBounce", {0, 0.1171875f, 0.5f, 0.8828125f, 1}},
    // One flash: a single move, shaped linear / in / out / in-out.
    {"Flash", {0, 0.25f, 0.5f, 0.75f, 1}},
    {"InFlash", {0, 0.0625f, 0.25f, 0.5625f, 1}},
    {"OutFlash", {0, 0.4375f, 0.75f, 0.9375f, 1}},
    {"InOutFlash", {0, 0.125f, 0.5f, 0.875f, 1}},
};

TEST(Ease, StandardCurvesAtKnownPoints) {
  const float ts[] = {0, 0.25f, 0.5f, 0.75f, 1};
  for (const auto& c : kEaseTable) {
    Ease e = EaseFromName(c.name);
    ASSERT_NE(e, Ease::Unset) << c.name;
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(EaseValue(e, ts[i]), c.at[i], 2e-6f) << c.name << " at t=" << ts[i];
    // The ends are exact, so a tween lands on its end value, not next to it.
    EXPECT_EQ(EaseValue(e, 0), 0.0f) << c.name;
    EXPECT_EQ(EaseValue(e, 1), 1.0f) << c.name;
  }
}

TEST(Ease, ParametersAndDefault) {
  // Unset is the default ease, OutQuad.
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  EXPECT_FLOAT_EQ(EaseValue(Ease::Unset, 0.25f), 0.4375f);
  // Back without overshoot is the cubic; a bigger overshoot goes further.
  EXPECT_NEAR(EaseValue(Ease::OutBack, 0.25f, 0), EaseValue(Ease::OutCubic, 0.25f), 1e-6f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.5f, 3), EaseValue(Ease::OutBack, 0.5f));
  // Progress outside 0..1 is clamped.
  EXPECT_EQ(EaseValue(Ease::OutBack, 1.5f), 1.0f);
  EXPECT_EQ(EaseValue(Ease::InBack, -0.5f), 0.0f);
}

TEST(Ease, FlashCountAndShrink) {
  struct Case {
    Ease ease;
    float flashes, shrink, t, expected;
  };
  const Case cases[] = {
      {Ease::Flash, 2, -1, 0.25f, 0.5f},  // first flash on its way out
      {Ease::Flash, 2, -1, 0.5f, 1.0f},   // at the far end
      {Ease::Flash, 2, -1, 0.75f, 0.5f},  // on its way back
      {Ease::Flash, 2, -1, 1.0f, 0.0f},   // an even count ends at the start
      {Ease::Flash, 3, -1, 1.0f, 1.0f},   // an odd count ends at the end
      {Ease::OutFlash, 2, -1, 0.25f, 0.75f},
      {Ease::Flash, 2, 1, 0.5f, 0.5f},      // shrinking halves the swing halfway through
      {Ease::Flash, 1.6f, -1, 1.0f, 0.0f},  // the count is rounded
  };
  for (const auto& c : cases)
    EXPECT_NEAR(EaseValue(c.ease, c.t, c.flashes, c.shrink), c.expected, 1e-6f)
        << EaseName(c.ease) << " x" << c.flashes << " t=" << c.t;
}

TEST(Ease, NamesAndNumbers) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
    EXPECT_EQ(EaseFromIndex(i), e);
  }
  // Layouts store eases by number.
  EXPECT_EQ(EaseFromIndex(27), Ease::OutBack);
  EXPECT_EQ(EaseFromIndex(6), Ease::OutQuad);

  ScopedLogCapture log;
  EXPECT_EQ(EaseFromName("outback"), Ease::Unset);
  EXPECT_EQ(EaseFromIndex(99), Ease::Unset);
  EXPECT_EQ(EaseFromIndex(-1), Ease::Unset);
  EXPECT_EQ(log.Count("ease", LogLevel::Warning), 3u);
}

}  // namespace
}  // namespace brelm::engine
