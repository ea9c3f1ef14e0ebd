#pragma once
// The team page's views, the chat and the team details over the main screen, rendered headless at
// 540 x 960 in a given language, against a fake data service in the shot's own process holding a
// small world of teams and one team's chat, on a device clock stood still at 2026-12-27 10:00.
// Shared by the golden generator and the test.
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm {

struct TeamShot {
  std::string name;    // file stem: "chat_zh"
  std::string locale;  // the system locale of the first start
  std::string scene;   // "locked", "recommended", "create", "search", "chat", "info", "logo"
};
const std::vector<TeamShot>& TeamShots();
// German, Russian and Persian, looked at but not compared.
const std::vector<TeamShot>& MoreTeamShots();
// Empty on failure (the reason is printed).
engine::Bitmap RenderTeamShot(const TeamShot& shot, const std::string& work_dir);

}  // namespace brelm
