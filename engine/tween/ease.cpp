// The easing equations, on normalised time (start 0, change 1, duration 1).
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/platform/log.h"
#include "engine/tween/tween.h"

namespace brelm::engine {
namespace {

constexpr double kPi = std::numbers::pi;

// Indexed by the numeric value of Ease in both directions, so the order must match the enum
// exactly. If kEaseCount grows without a new name, the last entry is a null pointer, which the
// comparison in EaseFromName cannot take.
constexpr std::array<const char*, kEaseCount> kNames = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};

// Four parabolas that meet at height 1. k is 2.75 squared, so the first arc reaches 1 at t = 1 /
// 2.75. The second is centred on 1.5 / 2.75 with half-width 0.5 / 2.75, so its edges are 0.25 +
// 0.75 = 1. The later arcs follow the same pattern with shallower dips.
double OutBounce(double t) {
  constexpr double k = 7.5625;
  if (t < 1 / 2.75) return k * t * t;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return k * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return k * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return k * t * t + 0.984375;
}

// Classic elastic: an amplitude below 1 would not reach the end value, so it counts as 1.
void ElasticShape(double amplitude, double period, double& a, double& s) {
  // s is the phase shift that makes a * sin(s * 2 * pi / period) equal 1, so the wave starts
  // exactly on its end point. At amplitude 1, asin gives pi / 2 and s is period / 4, the same as
  // the first branch, so there is no jump between the two.
  a = amplitude;
  if (a < 1) {
    a = 1;
    s = period / 4;
  } else {
    s = period / (2 * kPi) * std::asin(1 / a);
  }
}

// Shapes a single flash, with u running from 0 to 1 inside it. Plain Flash takes the default and
// stays linear.
double FlashStep(Ease ease, double u) {
  switch (ease) {
    case Ease::InFlash:
      return u * u;
    case Ease::OutFlash:
      return 1 - (1 - u) * (1 - u);
    case Ease::InOutFlash:
      return u < 0.5 ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    default:
      return u;
  }
}

double FlashValue(Ease ease, double t, double overshoot, double period) {
  // Here overshoot is the number of flashes, rounded to the nearest whole number and at least 1,
  // so 2.6 means three.
  int flashes = overshoot < 0 ? 1 : std::max(1, static_cast<int>(std::lround(overshoot)));
  double shrink = period < 0 ? 0 : std::min(1.0, period);
  // An odd count finishes on the end value, an even count back at the start.
  if (t >= 1) return flashes % 2 == 1 ? 1 : 0;
  double scaled = t * flashes;
  // The cap covers rounding: with t just under 1 the product can round up to flashes, which would
  // start an extra step.
  int step = std::min(flashes - 1, static_cast<int>(std::floor(scaled)));
  double u = scaled - step;
  double shape = FlashStep(ease, u);
  // Odd steps run backwards, so the value goes up and down without a jump between steps.
  double raw = step % 2 == 0 ? shape : 1 - shape;
  double final_value = flashes % 2 == 1 ? 1 : 0;
  // Period fades the swing towards the final value as time passes. With four flashes and period 1,
  // the peak at t = 0.25 is 0.75 and the one at t = 0.75 is 0.25.
  return final_value + (raw - final_value) * (1 - shrink * t);
}

}  // namespace

float EaseValue(Ease ease, float tf, float overshoot, float period) {
  double t = std::clamp(static_cast<double>(tf), 0.0, 1.0);
  if (ease == Ease::Unset) ease = kDefaultEase;
  // This comparison relies on the flash kinds being the last values of the enum. They skip the
  // fixed end points below because an even number of flashes must end at 0, not 1.
  const bool flash = ease >= Ease::Flash;
  if (!flash && t <= 0) return 0;
  if (!flash && t >= 1) return 1;
  // A negative overshoot or period selects the default. The same overshoot argument is the
  // pull-back of the Back family, the amplitude of the Elastic family and the count of the Flash
  // family.
  const double back = overshoot < 0 ? kBackOvershoot : overshoot;
  const double amplitude = overshoot < 0 ? 1 : overshoot;
  double r = t;
  switch (ease) {
    case Ease::Unset:
    case Ease::Linear:
      r = t;
      break;
    case Ease::InSine:
      r = 1 - std::cos(t * kPi / 2);
      break;
    case Ease::OutSine:
      r = std::sin(t * kPi / 2);
      break;
    case Ease::InOutSine:
      r = -0.5 * (std::cos(kPi * t) - 1);
      break;
    case Ease::InQuad:
      r = t * t;
      break;
    case Ease::OutQuad:
      r = -t * (t - 2);
      break;
    case Ease::InOutQuad: {
      // The in-out cases share this scheme: x runs from 0 to 2 and each half covers half of the
      // change. For t = 0.75, x becomes 0.5 and r is -0.5 * (0.5 * -1.5 - 1) = 0.875.
      double x = t * 2;
      if (x < 1) {
        r = 0.5 * x * x;
      } else {
        x -= 1;
        r = -0.5 * (x * (x - 2) - 1);
      }
      break;
    }
    case Ease::InCubic:
      r = t * t * t;
      break;
    case Ease::OutCubic: {
      double x = t - 1;
      r = x * x * x + 1;
      break;
    }
    case Ease::InOutCubic: {
      double x = t * 2;
      if (x < 1) {
        r = 0.5 * x * x * x;
      } else {
        x -= 2;
        r = 0.5 * (x * x * x + 2);
      }
      break;
    }
    case Ease::InQuart:
      r = t * t * t * t;
      break;
    case Ease::OutQuart: {
      double x = t - 1;
      r = -(x * x * x * x - 1);
      break;
    }
    case Ease::InOutQuart: {
      double x = t * 2;
      if (x < 1) {
        r = 0.5 * x * x * x * x;
      } else {
        x -= 2;
        r = -0.5 * (x * x * x * x - 2);
      }
      break;
    }
    case Ease::InQuint:
      r = t * t * t * t * t;
      break;
    case Ease::OutQuint: {
      double x = t - 1;
      r = x * x * x * x * x + 1;
      break;
    }
    case Ease::InOutQuint: {
      double x = t * 2;
      if (x < 1) {
        r = 0.5 * x * x * x * x * x;
      } else {
        x -= 2;
        r = 0.5 * (x * x * x * x * x + 2);
      }
      break;
    }
    case Ease::InExpo:
      // The power at t = 0 is 2^-10, about 0.001 and not 0, so the start needs an exact value.
      r = t == 0 ? 0 : std::pow(2, 10 * (t - 1));
      break;
    case Ease::OutExpo:
      r = t == 1 ? 1 : 1 - std::pow(2, -10 * t);
      break;
    case Ease::InOutExpo: {
      if (t == 0 || t == 1) {
        r = t;
        break;
      }
      double x = t * 2;
      if (x < 1) {
        r = 0.5 * std::pow(2, 10 * (x - 1));
      } else {
        r = 0.5 * (2 - std::pow(2, -10 * (x - 1)));
      }
      break;
    }
    case Ease::InCirc:
      r = -(std::sqrt(1 - t * t) - 1);
      break;
    case Ease::OutCirc: {
      double x = t - 1;
      r = std::sqrt(1 - x * x);
      break;
    }
    case Ease::InOutCirc: {
      double x = t * 2;
      if (x < 1) {
        r = -0.5 * (std::sqrt(1 - x * x) - 1);
      } else {
        x -= 2;
        r = 0.5 * (std::sqrt(1 - x * x) + 1);
      }
      break;
    }
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic: {
      if (t == 0 || t == 1) {
        r = t;
        break;
      }
      // The lower limit keeps the divisions by p below away from zero when the caller passes a
      // period of 0.
      double p = period < 0 ? (ease == Ease::InOutElastic ? kElasticPeriod * 1.5 : kElasticPeriod)
                            : std::max(1e-4, static_cast<double>(period));
      double a, s;
      ElasticShape(amplitude, p, a, s);
      if (ease == Ease::InElastic) {
        double x = t - 1;
        r = -(a * std::pow(2, 10 * x) * std::sin((x - s) * 2 * kPi / p));
      } else if (ease == Ease::OutElastic) {
        r = a * std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
      } else {
        // x runs from -1 to 1 with the join at 0. There the sine is -1 / a, so both branches give
        // 0.5 whatever the amplitude.
        double x = t * 2 - 1;
        if (x < 0) {
          r = -0.5 * (a * std::pow(2, 10 * x) * std::sin((x - s) * 2 * kPi / p));
        } else {
          r = a * std::pow(2, -10 * x) * std::sin((x - s) * 2 * kPi / p) * 0.5 + 1;
        }
      }
      break;
    }
    case Ease::InBack:
      // The curve is negative until t passes back / (back + 1). With back = 1 and t = 0.25 it is
      // 0.0625 * (0.5 - 1), about -0.031. With back = 0 it is a plain cubic.
      r = t * t * ((back + 1) * t - back);
      break;
    case Ease::OutBack: {
      double x = t - 1;
      r = x * x * ((back + 1) * x + back) + 1;
      break;
    }
    case Ease::InOutBack: {
      double s = back * 1.525;
      double x = t * 2;
      if (x < 1) {
        r = 0.5 * (x * x * ((s + 1) * x - s));
      } else {
        x -= 2;
        r = 0.5 * (x * x * ((s + 1) * x + s) + 2);
      }
      break;
    }
    case Ease::InBounce:
      // The in form is the out form mirrored in both time and value.
      r = 1 - OutBounce(1 - t);
      break;
    case Ease::OutBounce:
      r = OutBounce(t);
      break;
    case Ease::InOutBounce:
      r = t < 0.5 ? (1 - OutBounce(1 - t * 2)) * 0.5 : OutBounce(t * 2 - 1) * 0.5 + 0.5;
      break;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
      // Pass the raw arguments, not back or amplitude, since FlashValue has its own meaning for
      // negative values.
      r = FlashValue(ease, t, overshoot, period);
      break;
  }
  return static_cast<float>(r);
}

Ease EaseFromName(std::string_view name) {
  // The match is exact and case-sensitive. "Unset" is itself a valid name and returns without a
  // warning.
  for (int i = 0; i < kEaseCount; ++i)
    if (name == kNames[i]) return static_cast<Ease>(i);
  Log::Warning("tween: unknown ease name \"" + std::string(name) + "\", using the default ease");
  return Ease::Unset;
}

Ease EaseFromIndex(int index) {
  // The range test must come before the cast, as the result is later used to pick a case and a
  // name.
  if (index >= 0 && index < kEaseCount) return static_cast<Ease>(index);
  Log::Warning("tween: ease number " + std::to_string(index) +
               " is out of range, using the default ease");
  return Ease::Unset;
}

const char* EaseName(Ease ease) {
  int i = static_cast<int>(ease);
  // An Ease can be cast from any integer, so the index is checked before the table is read.
  return i >= 0 && i < kEaseCount ? kNames[i] : "Unset";
}

}  // namespace brelm::engine
