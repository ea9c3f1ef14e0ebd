#pragma once
// The leaderboard page and the team gift list (and the refill panel that leads to it) of a
// player in a team, against a local data service that answers fixed lists, rendered headless at
// 540 x 960 in a given language. Shared by the golden generator and the test.
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace brelm {

struct RankShot {
  std::string name;    // file stem: "rank_players_zh"
  std::string locale;  // the system locale of the first start (also the player's region)
  // "rank_players", "rank_teams", "gifts", "refill"; "world_players" and "world_teams" show the
  // seeded world of the hand-run server instead of fixed lists
  std::string screen;
};
const std::vector<RankShot>& RankShots();
// The team ranking (its logos come with the team pages) and the long languages, looked at but
// not compared.
const std::vector<RankShot>& MoreRankShots();
// Empty on failure (the reason is printed).
engine::Bitmap RenderRankShot(const RankShot& shot, const std::string& work_dir);

}  // namespace brelm
