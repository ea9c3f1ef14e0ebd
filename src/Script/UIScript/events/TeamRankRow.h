#pragma once
// The parts the team events' ranking rows share: the rank as a medal or a number, the own row's
// warmer background, and the name, which comes from other players and so is always plain text,
// in gold for a pass holder.
#include <optional>
#include <string>

#include "engine/core/core.h"

namespace brelm::team_rank_row {

inline constexpr const char* kGoldName = "#FFCD00";
inline constexpr const char* kPlainName = "#2D4350";

// Ranks 0 to 2 show "RankIcon" with their medal, later ones "RankNum" with rank + 1.
void SetRank(engine::GameObject* row, int rank);
// The row's own image and "Bg2": the own row's pictures, or the others'.
void SetOwnRow(engine::GameObject* row, bool own);
// "Name" as typed (markup is shown, never applied); gold for a pass holder, else the plain
// colour. Rows are reused, so both directions happen.
void SetName(engine::GameObject* row, const std::string& name, bool pass);
// Any text of a row that shows what players typed: markup off.
void SetPlainText(engine::GameObject* row, const char* part, const std::string& text);

}  // namespace brelm::team_rank_row
