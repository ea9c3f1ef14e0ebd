#include "tools/guide_golden/guide_shots.h"

#include <cstdio>

#include "engine/loop/loop.h"
#include "src/app/GlobalUtil.h"
#include "src/Script/UIScript/team/UINull.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "src/ui/SCUtil.h"
#include "tests/src/guide/guide_taps.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tools/shots/child_shot.h"

namespace brelm {

using namespace engine;

namespace {
constexpr uint32_t kSeed = 101u;

bool Fail(const char* why) {
  std::fprintf(stderr, "guide shot: %s\n", why);
  return false;
}

// From the boot to the first-level tutorial's step 40, tapping where the overlays say.
bool ToLevelOne(int until) {
  using namespace guidetest;
  UIGuideBase* g = ReadyOverlay(0, 30);
  if (!g) return Fail("no welcome");
  Tap(MaskPoint());
  if (!(g = ReadyOverlay(10))) return Fail("no step 10");
  if (until == 10) return true;
  Tap(Centre(g->GuideModule->transform()));
  if (!(g = ReadyOverlay(20))) return Fail("no step 20");
  Tap(MaskPoint());
  if (!(g = ReadyOverlay(30))) return Fail("no step 30");
  GlobalUtil::Seed(kSeed);
  Tap(Centre(g->GuideModule->transform()));
  if (!ReadyFirstLevel(40)) return Fail("no step 40");
  // Played by the overlay alone up to the step of the shot.
  std::vector<int> seen;
  testing::AdvanceUntil([&] {
    if (Step() == until) return true;
    if (TapFirstLevel(seen)) Loop::Get().Advance(0.3);
    return false;
  }, 120);
  if (!ReadyFirstLevel(until)) return Fail("the first level's tutorial did not reach the step");
  // The finger has found its tile and the hole lies on it.
  Loop::Get().Advance(0.5);
  return true;
}

// A player at level 2 without earlier steps: the start writes the hammer's step.
bool ToHammer() {
  // The welcome on screen is put away as if the earlier steps were done.
  if (UIGuideBase* g = guidetest::ShownOverlay()) g->gameObject()->SetActive(false);
  UIMananger::Instance().Hide<UINull>();
  SCUtil::IsSlide = true;
  ActivityService::Instance().SetGuideID(-1);
  Loop::Get().Advance(0.5);
  if (!testing::PlayToDealtBoard(2, kSeed)) return Fail("level 2 was not dealt");
  if (!guidetest::ReadyOverlay(140)) return Fail("no hammer step");
  return true;
}
}  // namespace

const std::vector<GuideShot>& GuideShots() {
  static const std::vector<GuideShot> shots = [] {
    std::vector<GuideShot> out;
    for (const char* lang : {"zh", "en", "ar"}) {
      const std::string locale = std::string(lang) == "zh"   ? "zh_CN.UTF-8"
                                 : std::string(lang) == "en" ? "en_US.UTF-8"
                                                             : "ar_EG.UTF-8";
      for (int step : {10, 40, 60, 70, 140})
        out.push_back({"guide_" + std::to_string(step) + "_" + lang, step, locale});
    }
    return out;
  }();
  return shots;
}

Bitmap RenderGuideShot(const GuideShot& shot, const std::string& work_dir) {
  ChildShot child{shot.name, work_dir, shot.locale, "the tutorial step did not come up"};
  child.guides = true;
  return RenderInChild(child, [&] {
    GlobalUtil::Seed(kSeed);
    BootGame();
    if (shot.step == 140) {
      if (!guidetest::ReadyOverlay(0, 30)) return Fail("no welcome");
      return ToHammer();
    }
    return ToLevelOne(shot.step);
  });
}

}  // namespace brelm
