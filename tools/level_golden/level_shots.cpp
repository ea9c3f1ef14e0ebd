#include "tools/level_golden/level_shots.h"

#include "engine/loop/loop.h"
#include "src/app/GlobalUtil.h"
#include "src/app/StartTypes.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tools/shots/child_shot.h"

namespace brelm {

using namespace engine;

namespace {
// The tiles' pop-in tweens start at random delays; this is past the last of them.
constexpr double kSettleSeconds = 2.0;
}  // namespace

const std::vector<LevelShot>& LevelShots() {
  // Level 351 is the first of the committed levels with six layers.
  static const std::vector<LevelShot> shots = {{"level1", 1, 101u},
                                               {"level351_six_layers", 351, 351u},
                                               {"level60_hammer", 60, 60u, "LoupeBtn"}};
  return shots;
}

Bitmap RenderLevelShot(const LevelShot& shot, const std::string& work_dir) {
  const std::string failure = "the board of level " + std::to_string(shot.level) + " was not dealt";
  return RenderInChild({shot.name, work_dir, "", failure}, [&] {
    // Whatever draws before the start tap (the home screen) is repeatable too.
    GlobalUtil::Seed(shot.seed);
    BootGame();
    bool dealt = testing::PlayToDealtBoard(shot.level, shot.seed);
    if (dealt) Loop::Get().Advance(kSettleSeconds);
    if (dealt && shot.tap) {
      dealt = testing::TapWhenReady(shot.tap, "UILevel");
      Loop::Get().Advance(1.0);
    }
    return dealt;
  });
}

}  // namespace brelm
