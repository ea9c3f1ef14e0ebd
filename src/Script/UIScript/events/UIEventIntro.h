#pragma once
// The shared card of the live events' start and introduction panels: a title ribbon, the
// event's countdown, what the event is about and one big button. Each event's panel names its
// schedule type and texts; the card keeps the countdown running while it is open.
//
// Template fields: those of UIEffectPanel, and "UpMaskBtn" (object), "TimeText",
// "DescribeText", "BtnText" (Texts; BtnText may sit in a shadowed label), "TimeBar" (object,
// the countdown's bar), "CloseBtn", "StartBtn" (Buttons).
#include <any>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "src/app/UIEffectPanel.h"
#include "src/data/model/ActiveState.h"

namespace brelm {

class UIEventIntro : public UIEffectPanel {
 public:
  engine::Handle<engine::GameObject> UpMaskBtn;
  engine::Handle<engine::GameObject> TimeBar;
  engine::Handle<engine::Text> TimeText;
  engine::Handle<engine::Text> DescribeText;
  engine::Handle<engine::Text> BtnText;
  engine::Handle<engine::Button> CloseBtn;
  engine::Handle<engine::Button> StartBtn;
  // The event's schedule entry while the panel is open; none until the schedule answered.
  std::optional<ActiveState> activeState;

  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void OnEnter(const Params& param) override;
  void OnExit(const Params& param) override;

  virtual void OnClickStart();
  virtual void OnClickClose();
  void AddBtnEvent();
  void RemoveBtnEvent();

  // Shows the texts for the entry as it stands now.
  virtual void RefreshTime();
  // The event runs: an entry is known, open, and its end lies ahead.
  bool Running() const;

 protected:
  void Start() override;
  // The schedule type (1 to 5), or 0 for a rules card without a countdown.
  virtual int32_t EventType() const = 0;
  // The description while the event runs.
  virtual std::string Describe() const = 0;
  // The button label while the event runs.
  virtual std::string StartLabel() const { return "开始"; }
  // Hides this panel and starts the player's next level (the level flow closes the panel once
  // its target panel has opened).
  void StartLevel();

 private:
  bool Blocked() const { return UpMaskBtn && UpMaskBtn->activeSelf(); }
  engine::Routine WaitEvent();
  engine::Routine Refresh();
};

}  // namespace brelm
