#pragma once
// The team badge ranking and the road race, and the end cards both open over the home screen,
// rendered headless at 540 x 960 for a level-40 player in a team, with the rankings as the data
// service would answer them (names in several scripts, one typed with markup, a pass holder in
// gold). Shared by the golden generator and the test.
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "tools/event_golden/event_shots.h"

namespace brelm {

const std::vector<EventShot>& TeamEventShots();
// Boots the game in a child process on a fixed clock, fills the event caches, opens the shot's
// panel and returns the frame; empty on failure.
engine::Bitmap RenderTeamEventShot(const EventShot& shot, const std::string& work_dir);

}  // namespace brelm
