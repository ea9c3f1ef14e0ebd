/*
 * Adds up the loading progress while loading runs and sends the launch events. One-time events
 * pass through SendOnce, which relies on the keys AchiService remembers.
 */
#include "src/app/LoadController.h"

#include <charconv>

#include "engine/platform/settings.h"
#include "src/app/DebugUtil.h"
#include "src/app/TrackUtil.h"
#include "src/data/service/AchiService.h"

namespace brelm {
namespace {
// Shortest text of a float that reads back the same: 1, 51, 100, 0.5.
std::string Shortest(float v) {
  // Ample for the shortest form of any float, so to_chars cannot run out of room.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Six characters, as the attribution service's tokens are; for development runs only.
constexpr const char* kDevEventToken = "brlm00";
}  // namespace

void LoadController::AddLoadProgress(float val, std::string_view des) {
  if (!IS_LOADING) return;
  load_progress_ += val;
  std::string line(des);
  line.append(",添加:").append(Shortest(val)).append(",总进度:").append(Shortest(load_progress_));
  DebugUtil::LogWarning(line);
}

std::string LoadController::EventToken(std::string_view event) {
  return TrackUtil::AttributionToken(event, kDevEventToken);
}

void LoadController::SendOnce(std::string_view onceKey, std::string_view event) {
  AchiService& achi = AchiService::Instance();
  if (achi.IsOnceTrack(std::string(onceKey))) return;
  TrackUtil::FireUpTrack(event);
  achi.AddOnceTrack(std::string(onceKey));
  // Attribution gets the key, not the event: for the first launch, FireUpTrack receives
  // "first_open" while "launch_user" is remembered, sent here and used to look up the token.
  TrackUtil::AdUpTrack(onceKey, EventToken(onceKey), std::string_view());
}

void LoadController::LoadConfigBefore() {
  SendOnce("user_loading", "user_loading");
  SendOnce("launch_user", "first_open");
  // Bypasses SendOnce, so it goes out on every call.
  TrackUtil::AdUpTrack("launch_event", EventToken("launch_event"), std::string_view());
}

void LoadController::HomeLate() { SendOnce("user_main", "user_main"); }

}  // namespace brelm
