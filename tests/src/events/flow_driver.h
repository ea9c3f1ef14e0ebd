#pragma once
// The driver of the events' play-through tests: the game boots headless in a child process
// against the fake data service and a script of steps runs on its frames, each retried every
// frame until it answers true; what the steps saw goes to a file the parent reads back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/platform/settings.h"
#include "engine/ui/widgets.h"
#include "src/app/GameObjectSp.h"
#include "src/app/LoadController.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "src/shop/HomeGiftController.h"
#include "tests/src/start/fork_run.h"

namespace brelm::flow {

namespace fs = std::filesystem;
using engine::GameObject;

// Every object of the scene's trees, `root` first.
inline void Walk(GameObject* root, std::vector<GameObject*>& out) {
  out.push_back(root);
  for (GameObject* c : root->children()) Walk(c, out);
}
inline std::vector<GameObject*> All(GameObject* root = nullptr) {
  std::vector<GameObject*> out;
  if (root) {
    Walk(root, out);
  } else {
    for (GameObject* r : engine::World::Get().Roots()) Walk(r, out);
  }
  return out;
}

inline bool MaskUp() {
  for (GameObject* m : All())
    if (m->name() == "UpMaskBtn" && m->activeInHierarchy()) return true;
  return false;
}

// Taps the button `name` under `root` when it is shown and no mask is up.
inline bool Tap(GameObject* root, const char* name) {
  GameObject* o = root ? GameObjectSp::FindGameObject(root, name) : nullptr;
  auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
  if (!b || !o->activeInHierarchy() || !b->IsInteractable() || MaskUp()) return false;
  b->onClick.Invoke();
  return true;
}

inline GameObject* Panel(const char* name) {
  UIPanel* p = UIMananger::Instance().Created(name);
  return p && p->gameObject()->activeInHierarchy() ? p->gameObject() : nullptr;
}

inline bool On(const char* name) { return UIMananger::Instance().GetPeekUIPanel() == name; }

inline bool Settled() {
  return !LoadController::Instance().IS_LOADING && On("UIMainControl") && !MaskUp();
}

struct Step {
  const char* what;
  std::function<bool()> run;
};

class FlowDriver : public engine::Component {
 public:
  std::string out;
  std::vector<Step> steps;
  std::map<std::string, std::string> seen;
  // Runs every frame before the step (the tests' shared clock).
  std::function<void()> everyFrame;
  // Adds what a stuck step should tell.
  std::function<void(std::map<std::string, std::string>&)> diagnose;

 protected:
  void Update() override {
    if (everyFrame) everyFrame();
    if (wait_ == 0) step_began_ = std::chrono::steady_clock::now();
    if (next_ < steps.size() && steps[next_].run()) {
      seen["done"] = steps[next_].what;
      ++next_;
      wait_ = 0;
    } else if (next_ < steps.size() && ++wait_ > 60 * 20 &&
               std::chrono::steady_clock::now() - step_began_ > kStuckAfter) {
      seen["stuck"] = steps[next_].what;
      seen["stuck_peek"] = UIMananger::Instance().GetPeekUIPanel();
      for (GameObject* m : All())
        if (m->name() == "UpMaskBtn" && m->activeInHierarchy()) seen["stuck_mask"] += GameObjectSp::FindParentPath(m) + ";";
      if (diagnose) diagnose(seen);
      next_ = steps.size();
    }
    if (next_ == steps.size()) engine::Loop::Get().Quit();
    std::ofstream f(out);
    for (auto& [k, v] : seen) f << k << " " << v << "\n";
  }

 private:
  // A step is stuck after twenty seconds of game time and, since a lost reply is only given up
  // after the data service's time-out in real seconds, after this much real time as well.
  static constexpr std::chrono::seconds kStuckAfter{40};
  size_t next_ = 0;
  int wait_ = 0;
  std::chrono::steady_clock::time_point step_began_{};
};

inline std::map<std::string, std::string> ReadSeen(const fs::path& file) {
  std::map<std::string, std::string> seen;
  std::ifstream in(file);
  for (std::string k, v; in >> k;) {
    std::getline(in, v);
    seen[k] = v.empty() ? "" : v.substr(1);
  }
  return seen;
}

// Boots the game in a child against `endpoint` with its data in `dir` and runs the script;
// `before` runs in the child before the boot; `minutes` of game time bound the run.
inline void RunGame(const fs::path& dir, const std::string& endpoint,
                    std::function<std::vector<Step>(FlowDriver*)> script, std::function<void()> before = {},
                    int minutes = 4) {
  testing::RunInChild([&] {
    engine::HostOptions options;
    options.headless = true;
    options.frames = minutes * 60 * 60;  // an upper bound: the driver quits when its script is done
    options.dataDir = dir.string();
    EXPECT_EQ(engine::Host::Run(options, [&](engine::Host&) {
      engine::Settings::Get().Set("backend.endpoints.LOCAL", endpoint);
      if (before) before();
      BootGame();
      // These screens are not about the home offers: none pops up over them.
      HomeGiftController::Instance().HoldArrivalOffers(true);
      auto* obj = GameObject::Create("FlowDriver");
      engine::DontDestroyOnLoad(obj);
      auto* d = obj->AddComponent<FlowDriver>();
      d->out = (dir / "driver.txt").string();
      d->steps = script(d);
    }), 0);
  });
}

}  // namespace brelm::flow
