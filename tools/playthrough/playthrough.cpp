// Plays the game as a new player from the home screen up to a level, in the window (or headless)
// the usual options ask for, with the real clock. On each screen worth a look it prints
// "SHOT <name>" and holds still until <shots>/<name>.png exists (a script takes it from the
// screen) or ten seconds passed; "DONE" or "STUCK <panel>" ends the run.
//
//   BRELM_PLAY_SHOTS=DIR BRELM_PLAY_TO=10 brelm_playthrough --data-dir NEW_DIR --size 540x960
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/ui/widgets.h"
#include "src/app/GameObjectSp.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "src/data/service/GameUserService.h"
#include "src/level/LevelController.h"
#include "src/level/LevelFinishController.h"
#include "src/level/board/GameContainer.h"
#include "src/level/board/GameItem.h"
#include "tests/src/levelscreens/level_taps.h"
#include "tests/src/outcome_fail/fail_taps.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;

// A panel's opening moves are over by then.
constexpr double kSettleSeconds = 1.2;
constexpr double kTapSeconds = 0.3;
constexpr double kShotWaitSeconds = 10;
constexpr double kStuckSeconds = 30;

class PlayDriver : public engine::Component {
 public:
  fs::path shots;
  int lastLevel = 10;

 protected:
  void Update() override {
    const double dt = engine::Time::deltaTime();
    if (!waitingFor_.empty()) {
      waited_ += dt;
      if ((fs::exists(shots / (waitingFor_ + ".png")) && waited_ > 0.3) || waited_ > kShotWaitSeconds)
        waitingFor_.clear();
      return;
    }
    const std::string peek = UIMananger::Instance().GetPeekUIPanel();
    if (peek != panel_) {
      panel_ = peek;
      still_ = 0;
      acted_ = 0;
      shotHere_ = false;
      return;
    }
    still_ += dt;
    acted_ += dt;
    if (still_ < kSettleSeconds) return;
    const int lv = GameUserService::Instance().Lv();
    // The stand-in SDK's ads sit above every panel, outside the panel stack: a player closes
    // them first.
    if (engine::GameObject* ad = engine::FindObject("AdFullScreen"); ad && ad->activeInHierarchy()) {
      if (!adShot_) {
        adShot_ = true;
        return Shot(Name("Ad_over_" + peek, lv, ""));
      }
      engine::GameObject* close = GameObjectSp::FindGameObject(ad, "CloseBtn");
      auto* b = close && close->activeInHierarchy() ? close->GetComponent<engine::Button>() : nullptr;
      if (b && b->IsInteractable()) Act((b->onClick.Invoke(), true));
      return;
    }
    if (adShot_) {
      // The ad just closed: let the screen under it settle again.
      adShot_ = false;
      still_ = 0;
      return;
    }
    if (!shotHere_) {
      shotHere_ = true;
      if (WorthAShot(peek, lv)) return Shot(Name(peek, lv, ""));
    }
    if (peek == "UIMainControl") {
      if (lv > lastLevel) return Finish("DONE");
      Act(testing::TapWhenReady("LevelBtn", "UIMainControl"));
    } else if (peek == "UILevelTarget") {
      Act(testing::TapWhenReady("StartBtn", "UILevelTarget"));
    } else if (peek == "UILevel") {
      PlayBoard(lv);
    } else {
      // Whatever else opens on the way (the win panel, rewards, introductions): its way on.
      for (const char* b : {"JixuBtn", "ContinueBtn", "GetBtn", "OkBtn", "ClaimBtn", "CloseBtn"})
        if (Act(testing::TapOn(peek.c_str(), b))) break;
    }
    if (acted_ > kStuckSeconds) Finish("STUCK " + peek);
  }

 private:
  bool WorthAShot(const std::string& panel, int lv) {
    const bool again = lv == 1 || lv == 5 || lv == lastLevel || lv == lastLevel + 1;
    return seen_.insert(panel).second || again;
  }

  std::string Name(const std::string& panel, int lv, const std::string& moment) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%02d_lv%02d_%s%s", ++shotsTaken_, lv, panel.c_str(),
                  moment.c_str());
    return buf;
  }

  void Shot(const std::string& name) {
    std::printf("SHOT %s\n", name.c_str());
    std::fflush(stdout);
    waitingFor_ = name;
    waited_ = 0;
  }

  void Finish(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    engine::Loop::Get().Quit();
  }

  bool Act(bool done) {
    if (done) acted_ = 0;
    return done;
  }

  void PlayBoard(int lv) {
    LevelController& level = LevelController::Instance();
    LevelFinishController& tray = LevelFinishController::Instance();
    if (tray.FinishState != 0 || level.WinShown() || !testing::BoardDealt()) return;
    if (!tray.PlaceComp) return;
    tapWait_ += engine::Time::deltaTime();
    if (tapWait_ < kTapSeconds) return;
    tapWait_ = 0;
    // A look at the tray mid-level: on the levels shot again, after the first triple.
    if (midShot_ != lv && tray.MatchClearNum >= 1 && (lv == 1 || lv == 5 || lv == lastLevel)) {
      midShot_ = lv;
      return Shot(Name("UILevel", lv, "_after_triple"));
    }
    GameItem* pick = testing::TileTowardATriple();
    if (pick) Act((pick->Button->onClick.Invoke(), true));
  }

  std::string panel_, waitingFor_;
  std::set<std::string> seen_;
  double still_ = 0, acted_ = 0, waited_ = 0, tapWait_ = 0;
  bool shotHere_ = false, adShot_ = false;
  int shotsTaken_ = 0, midShot_ = 0;
};

}  // namespace
}  // namespace brelm

int main(int argc, char** argv) {
  const char* shots = std::getenv("BRELM_PLAY_SHOTS");
  const char* to = std::getenv("BRELM_PLAY_TO");
  if (!shots) {
    std::fprintf(stderr, "set BRELM_PLAY_SHOTS to the folder the screenshots go to\n");
    return 2;
  }
  return brelm::engine::Host::Main(argc, argv, [&](brelm::engine::Host&) {
    brelm::BootGame();
    auto* obj = brelm::engine::GameObject::Create("PlayDriver");
    brelm::engine::DontDestroyOnLoad(obj);
    auto* d = obj->AddComponent<brelm::PlayDriver>();
    d->shots = shots;
    if (to) d->lastLevel = std::atoi(to);
  });
}
