#pragma once
// A component that writes "<object>.<hook>" into a shared journal, and can act inside any hook.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace brelm::engine::testing {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Component {
 public:
  // Runs inside every hook after the journal line; `hook` is the hook's name.
  std::function<void(Recorder*, const std::string& hook)> action;
  int value = 0;

  std::string TypeName() const override { return "Recorder"; }
  std::unique_ptr<Component> Clone() const override {
    auto c = std::make_unique<Recorder>();
    c->value = value;
    c->action = action;
    return c;
  }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const std::string& hook) {
    Journal().push_back(name() + "." + hook);
    if (action) action(this, hook);
  }
};

// Journal lines since the last call, then forgets them.
inline std::vector<std::string> TakeJournal() {
  std::vector<std::string> out;
  out.swap(Journal());
  return out;
}

// One frame of the world without the loop (starts, updates, end of frame).
inline void WorldFrame() {
  World& w = World::Get();
  w.BeginFrame();
  w.RunStarts();
  w.RunUpdate();
  w.RunLateUpdate();
  w.FlushDestroyed();
}

}  // namespace brelm::engine::testing
