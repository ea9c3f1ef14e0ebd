#pragma once
// One entry of the live-event schedule, as the data service sends it (held in memory only).
// Types: 1 trophy cup, 2 flying race, 3 team badge, 4 road race, 5 plant growth.
#include <cstdint>
#include <string>

#include "engine/json/json.h"
#include "engine/platform/log.h"
#include "src/app/DateTime.h"
#include "src/app/DeviceClock.h"

namespace brelm {

struct ActiveState {
  int32_t type = 0;
  bool close = true;
  DateTime endTime = DeviceClock::LocalNow();
  std::string timeZone;

  // The end travels as "yyyy-MM-dd HH:mm:ss" (or another form the date reader knows); a text
  // that is no date leaves the default (the moment it was read, so the event counts as over).
  static std::string EndText(const ActiveState& a) { return a.endTime.ToString(); }
  static void SetEndText(ActiveState& a, const std::string& text) {
    if (auto d = DateTime::Parse(text))
      a.endTime = *d;
    else
      engine::Log::Warning("ActiveState: the end time \"" + text + "\" of event type " +
                           std::to_string(a.type) + " cannot be read; the entry ends now");
  }

  BRELM_JSON_FIELDS(ActiveState, BRELM_FIELD(type), BRELM_FIELD(close),
                    (engine::json::Property<ActiveState, std::string>("endTime", &EndText,
                                                                      &SetEndText)),
                    BRELM_FIELD(timeZone))
};

}  // namespace brelm
