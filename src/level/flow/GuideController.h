#pragma once
// Serves the tutorial overlays: the step texts, the tap blocker UINull while a step with text
// is on screen, and the one step-ended callback that the shown step's owner installed.
//
// A text table that cannot be read is one error line; every later request is answered by the
// skip path: the wait overlay closes, the stored step becomes -1 and the overlay closes itself,
// so the player is never left behind a mask that nothing ends.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"

#include "src/Script/Config/model/GuideCnf.h"
#include "src/app/BaseController.h"

namespace brelm {

class GuideController : public BaseController<GuideController> {
 public:
  using Row = ::brelm::GuideCnf;
  // How long a text request waits for the wait overlay before it answers without it.
  static constexpr double kWaitFallback = 0.5;

  std::optional<std::vector<Row>> GuideCnf;  // null until the first load, then kept
  std::optional<Row> TempGuide;
  int NowGuideID = -1;
  std::string GuideStr;
  // What runs when the shown step ends; set by the step's owner, never cleared.
  std::function<void()> GuideCall;
  // True once the table failed to load: tutorials are skipped for the run.
  bool TableBroken = false;

  // Text request of the stored step: the wait overlay flashes, then GetGuideIDInfo. `skip` runs
  // instead of `call` when the table cannot be read (the overlay closes itself then).
  void GetGuideInfo(std::function<void()> call, std::function<void()> skip = {});
  void GetGuideIDInfo(int guideid, std::function<void()> call, std::function<void()> skip = {});
  // Runs `call` once the table is loaded (at once when it is).
  void GetData(std::function<void()> call);
  void EndGuide();
  void EndGuideID(int id);
  void ExecuteGuideCall();
  void SetGuideCall(std::function<void()> call) { GuideCall = std::move(call); }
  // Whether `step` is one of the game's tutorial steps (-1, none, included).
  static bool IsKnownStep(int step);
  // False when the build's setting "guide.enabled" turns the tutorials off (the tests that
  // drive other screens as a new player do).
  static bool Enabled();
  // What every step owner does to show a step: installs `end` as the step-ended callback and
  // activates `overlay`. A missing overlay is one error line and the step ends at once, so the
  // chain goes on instead of waiting behind nothing.
  void ShowStep(engine::GameObject* overlay, std::function<void()> end, std::string_view owner);
  // The same with a member of the step's owner as `end`, which does nothing once the owner is
  // gone; the owner's kName names it.
  template <class Owner>
  void ShowStep(engine::GameObject* overlay, Owner* owner, void (Owner::*end)()) {
    engine::Handle<Owner> self(owner);
    ShowStep(overlay, [self, end] {
      if (Owner* o = self.Get()) (o->*end)();
    }, Owner::kName);
  }

  // The row of `step`, or null.
  const Row* Find(int step) const;

  // Tests: forget the table and the callback.
  void Reset();

 private:
  friend class Singleton<GuideController>;
  GuideController() = default;
  void Loaded();
  bool loading_ = false;
  std::vector<std::function<void()>> waiting_;
};

// What a step owner hands its screen's controller: its JudgeGuide, while the owner lives.
template <class Owner>
std::function<void()> JudgeGuideCall(Owner* owner) {
  engine::Handle<Owner> self(owner);
  return [self] {
    if (Owner* o = self.Get()) o->JudgeGuide();
  };
}

// Binds a step owner's template fields "Guide1", "Guide2", ... to `overlays`, in order.
void BindGuideFields(const engine::Json& fields, engine::TemplateContext& ctx,
                     std::initializer_list<engine::Handle<engine::GameObject>*> overlays);

}  // namespace brelm
