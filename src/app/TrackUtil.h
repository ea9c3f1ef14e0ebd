#pragma once
// The one door for analytics events. Each event is written to the log at info level
// ("analytics event <key> <value>") for our own tracing; it is sent only while analytics is on
// and the platform mode is `device`, where the analytics stand-in appends it as one JSON line
// {"event", "params", "time"} to the file of the setting "analytics.file" (default
// "analytics.jsonl") in the data folder. In `editor` mode nothing is sent. The attribution
// hooks send nothing.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/json.h"
#include "src/app/Singleton.h"

namespace brelm {

class TrackUtil : public Singleton<TrackUtil> {
 public:
  using Params = std::vector<std::pair<std::string, engine::json::Json>>;

  static constexpr const char* kIsUpTrackEntry = "TrackUtil_IsUpTrack";

  static inline bool IsAnalyticsUpTrack = true;
  static inline bool IsAttributionUpTrack = false;

  static void FireUpTrack(std::string_view key, int value);
  static void FireUpTrack(std::string_view key, std::string_view value);
  static void FireUpTrack(std::string_view key, const char* value) {
    FireUpTrack(key, std::string_view(value));
  }
  static void FireUpTrack(std::string_view key, float value);
  static void FireUpTrack(std::string_view key, const Params& params);
  static void FireUpTrack(std::string_view key);

  // Attribution hooks: deliberately empty.
  static void AdUpTrack(std::string_view, std::string_view, std::string_view) {}
  static void AdUpTrack(std::string_view, std::string_view, int) {}
  static void AdUpTrack(std::string_view) {}
  static void AdUpTrack(std::string_view, std::string_view, float, std::string_view,
                        std::string_view) {}
  static void AdUpTrack(std::string_view, std::string_view, double, std::string_view) {}

  // Flips analytics and attribution to the opposite of the current analytics flag, stores the
  // old flag as 1/0 under "TrackUtil_IsUpTrack" (1 = now off) and saves the store.
  // The attribution token of `event`: setting "attribution.event_tokens.<event>", else fallback.
  static std::string AttributionToken(std::string_view event, std::string_view fallback = "");
  static void ChangeIsUpTrack();
  // Only ever turns analytics off.
  static void SetCloseTrack();
  // Reads the stored switch back (nothing calls it: every run starts with analytics on).
  static void InitUpTrack();

  // Where device-mode events go: the data folder's analytics file.
  static std::filesystem::path EventFile();

  // A value that events may carry (an ad unit id) but our log line must not: it is written
  // there as "<hidden>". The event itself keeps it.
  static void HideInLog(const std::string& value);
  static inline std::vector<std::string> HiddenInLog;
};

}  // namespace brelm
