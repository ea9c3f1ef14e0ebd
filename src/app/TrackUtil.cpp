/*
 * Turns the event overloads into a key plus a JSON object of parameters and hands both to Send,
 * which checks the analytics flag, logs a masked line and, outside the editor, appends the event
 * to a file. The flags and the list of masked values are static, so every caller shares them. The
 * on/off choice is stored in the preferences inverted: 1 means off.
 */
#include "src/app/TrackUtil.h"

#include "engine/platform/settings.h"

#include <chrono>
#include <fstream>
#include <string>

#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/storage/storage.h"

namespace brelm {
namespace {
using engine::json::Json;

// With analytics off the event is neither logged nor written. Masking touches only the log line;
// `params` goes to the file unmasked.
void Send(std::string_view key, const Json& params, std::string_view shown) {
  if (!TrackUtil::IsAnalyticsUpTrack) return;
  std::string line = "analytics event ";
  line.append(key);
  if (!shown.empty()) line.append(" ").append(shown);
  for (const std::string& hidden : TrackUtil::HiddenInLog)
    for (size_t at = line.find(hidden); at != std::string::npos; at = line.find(hidden, at))
      line.replace(at, hidden.size(), "<hidden>");
  engine::Log::Info(line);
  if (engine::App::IsEditor()) return;  // the desktop editor has no analytics SDK

  Json event = Json::object();
  event["event"] = std::string(key);
  event["params"] = params;
  event["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  std::ofstream out(TrackUtil::EventFile(), std::ios::app | std::ios::binary);
  if (!out) {
    engine::Log::Warning("analytics: cannot append to " + TrackUtil::EventFile().string());
    return;
  }
  out << engine::json::Dump(event) << '\n';
}

// The event key doubles as the parameter name: key "level" with value 3 gives the params {"level":
// 3}.
Json One(std::string_view key, Json value) {
  Json p = Json::object();
  p[std::string(key)] = std::move(value);
  return p;
}
}  // namespace

void TrackUtil::HideInLog(const std::string& value) {
  // An empty value would match at every position, and the replacing loop in Send would never end.
  if (value.empty()) return;
  for (const std::string& v : HiddenInLog)
    if (v == value) return;
  HiddenInLog.push_back(value);
}

std::filesystem::path TrackUtil::EventFile() {
  std::string name = engine::Settings::Get().GetString("analytics.file", "analytics.jsonl");
  // An empty name, or one with ".." or "/", falls back to the default: "logs/a.jsonl" becomes
  // "analytics.jsonl".
  if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos)
    name = "analytics.jsonl";
  return engine::App::DataDir() / name;
}

void TrackUtil::FireUpTrack(std::string_view key, int value) {
  Send(key, One(key, value), std::to_string(value));
}
void TrackUtil::FireUpTrack(std::string_view key, std::string_view value) {
  Json v = std::string(value);
  Send(key, One(key, v), engine::json::Dump(v));
}
void TrackUtil::FireUpTrack(std::string_view key, float value) {
  // Widened to double precision on the way to the SDK.
  Json v = engine::json::detail::FloatToJson(value);
  Send(key, One(key, static_cast<double>(value)), engine::json::Dump(v));
}
void TrackUtil::FireUpTrack(std::string_view key, const Params& params) {
  Json obj = Json::object();
  // When a name occurs twice in `params`, the later value replaces the earlier one.
  for (const auto& [name, v] : params) obj[name] = v;
  Send(key, obj, engine::json::Dump(obj));
}
void TrackUtil::FireUpTrack(std::string_view key) { Send(key, Json::object(), {}); }

std::string TrackUtil::AttributionToken(std::string_view event, std::string_view fallback) {
  std::string key = "attribution.event_tokens.";
  key.append(event);
  return engine::Settings::Get().GetString(key, fallback);
}

void TrackUtil::ChangeIsUpTrack() {
  bool old = IsAnalyticsUpTrack;
  IsAnalyticsUpTrack = !old;
  IsAttributionUpTrack = !old;
  engine::Prefs::SetInt(kIsUpTrackEntry, old ? 1 : 0);
  engine::Prefs::Save();
}

void TrackUtil::SetCloseTrack() {
  // ChangeIsUpTrack is a toggle, so without this check a second call would turn analytics on
  // again.
  if (IsAnalyticsUpTrack) ChangeIsUpTrack();
}

void TrackUtil::InitUpTrack() {
  // A missing entry reads as 0 and therefore counts as on.
  if (engine::Prefs::GetInt(kIsUpTrackEntry, 0) == 0) {
    IsAnalyticsUpTrack = true;
    engine::Prefs::SetInt(kIsUpTrackEntry, 0);
    engine::Prefs::Save();
  } else {
    IsAnalyticsUpTrack = false;
  }
}

}  // namespace brelm
