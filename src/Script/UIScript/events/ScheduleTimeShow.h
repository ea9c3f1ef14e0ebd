#pragma once
// The countdown on the button of a scheduled event: asks the schedule for its entry each time the
// button shows, then counts down once a second on the back end's clock. A closed entry shows
// "结束" and stops; one that runs out shows "结束", runs the event's end judge once and stops.
//
// Template fields: the text field named by the widget (see TextField()).
#include <functional>
#include <optional>
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/text.h"
#include "src/data/model/ActiveState.h"

namespace brelm {

class ScheduleTimeShow : public engine::Component, public engine::TemplateFields {
 public:
  // The entry as last received; none until the schedule answered.
  std::optional<ActiveState> activeState;
  // The event's end judge; set by each widget, swapped by tests.
  std::function<void()> EndJudge;

  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  engine::Text* Label() const { return text_.Get(); }

  // The schedule type: 1 trophy cup, 2 flying race, 3 team badge, 4 road race, 5 plant.
  virtual int Type() const = 0;
  // The template field that holds the countdown text.
  virtual const char* TextField() const = 0;

 protected:
  void OnEnable() override;

 private:
  engine::Routine Countdown();
  void SetText(const std::string& s);
  engine::Handle<engine::Text> text_;

 public:
  // The countdown text (the template field named by TextField()).
  void SetLabel(engine::Text* t) { text_ = engine::Handle<engine::Text>(t); }
};

}  // namespace brelm
