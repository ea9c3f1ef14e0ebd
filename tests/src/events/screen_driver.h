#pragma once
// Drives the real screens of a game booted headless in a child process: a script of steps, each
// retried every frame until it answers true, taps by object name once nothing masks them, and
// what the script saw written to a file the parent reads back.
#include <chrono>
#include <fstream>
#include <thread>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/host/host.h"
#include "engine/loop/loop.h"
#include "engine/platform/settings.h"
#include "engine/ui/widgets.h"
#include "src/shop/HomeGiftController.h"
#include "src/app/GameObjectSp.h"
#include "src/app/LoadController.h"
#include "src/app/StartTypes.h"
#include "src/app/UIMananger.h"
#include "tests/src/start/fork_run.h"

namespace brelm::testing::screens {

inline void Walk(engine::GameObject* root, std::vector<engine::GameObject*>& out) {
  out.push_back(root);
  for (engine::GameObject* c : root->children()) Walk(c, out);
}
inline std::vector<engine::GameObject*> All() {
  std::vector<engine::GameObject*> out;
  for (engine::GameObject* r : engine::World::Get().Roots()) Walk(r, out);
  return out;
}
inline bool MaskUp() {
  for (engine::GameObject* m : All())
    if (m->name() == "UpMaskBtn" && m->activeInHierarchy()) return true;
  return false;
}
inline engine::GameObject* Panel(const char* name) {
  UIPanel* p = UIMananger::Instance().Created(name);
  return p && p->gameObject()->activeInHierarchy() ? p->gameObject() : nullptr;
}
inline bool On(const char* name) { return UIMananger::Instance().GetPeekUIPanel() == name; }
inline engine::GameObject* Find(engine::GameObject* root, const char* name) {
  return root ? GameObjectSp::FindGameObject(root, name) : nullptr;
}
// Taps the button `name` under `root` when it shows, reacts and no mask is up.
inline bool Tap(engine::GameObject* root, const char* name) {
  engine::GameObject* o = Find(root, name);
  auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
  if (!b || !o->activeInHierarchy() || !b->IsInteractable() || MaskUp()) return false;
  b->onClick.Invoke();
  return true;
}
inline bool Shown(engine::GameObject* root, const char* name) {
  engine::GameObject* o = Find(root, name);
  return o && o->activeInHierarchy();
}
inline bool Settled() {
  return !LoadController::Instance().IS_LOADING && On("UIMainControl") && !MaskUp();
}
// True once every `n` calls: a pause of n frames inside a script.
inline std::function<bool()> Frames(int n) {
  auto count = std::make_shared<int>(0);
  return [count, n] { return ++*count % n == 0; };
}

struct Step {
  const char* what;
  std::function<bool()> run;
};

class Driver : public engine::Component {
 public:
  std::string out;
  std::vector<Step> steps;
  std::map<std::string, std::string> seen;
  // Frames a step may take before the script gives up (20 s of game time), and at least this
  // much real time, so a busy machine's slow replies are waited for.
  int patience = 60 * 20;
  std::chrono::seconds realPatience{30};

 protected:
  void Update() override {
    // The data service answers in real time: leave its worker a moment every frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (wait_ == 0) since_ = std::chrono::steady_clock::now();
    if (next_ < steps.size() && steps[next_].run()) {
      seen["done"] = steps[next_].what;
      ++next_;
      wait_ = 0;
    } else if (next_ < steps.size() && ++wait_ > patience &&
               std::chrono::steady_clock::now() - since_ > realPatience) {
      seen["stuck"] = steps[next_].what;
      seen["stuck_peek"] = UIMananger::Instance().GetPeekUIPanel();
      seen["stuck_mask"] = MaskUp() ? "1" : "0";
      next_ = steps.size();
    }
    if (next_ == steps.size()) engine::Loop::Get().Quit();
    std::ofstream f(out);
    for (auto& [k, v] : seen) f << k << " " << v << "\n";
  }

 private:
  size_t next_ = 0;
  int wait_ = 0;
  std::chrono::steady_clock::time_point since_;
};

inline std::map<std::string, std::string> ReadSeen(const std::string& file) {
  std::map<std::string, std::string> seen;
  std::ifstream in(file);
  for (std::string k, v; in >> k;) {
    std::getline(in, v);
    seen[k] = v.empty() ? "" : v.substr(1);
  }
  return seen;
}

// Boots the game headless in a child on `dir` against `endpoint` and runs the script; `before`
// runs first in the child (a clock override, say).
inline void RunGame(const std::string& dir, const std::string& endpoint,
                    const std::function<std::vector<Step>(Driver*)>& script,
                    const std::function<void()>& before = nullptr) {
  RunInChild([&] {
    if (before) before();
    engine::HostOptions options;
    options.headless = true;
    options.frames = 3600 * 60;  // an upper bound: the driver quits when its script is done
    options.dataDir = dir;
    EXPECT_EQ(engine::Host::Run(options, [&](engine::Host&) {
      engine::Settings::Get().Set("backend.endpoints.LOCAL", endpoint);
      BootGame();
      // These screens are not about the home offers: none pops up over them.
      HomeGiftController::Instance().HoldArrivalOffers(true);
      auto* obj = engine::GameObject::Create("ScreenDriver");
      engine::DontDestroyOnLoad(obj);
      auto* d = obj->AddComponent<Driver>();
      d->out = dir + "/driver.txt";
      d->steps = script(d);
    }), 0);
  });
}

}  // namespace brelm::testing::screens
