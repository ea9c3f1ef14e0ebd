#pragma once
// A player's name on a ranking row or a plane: always plain text (a name is the player's own
// typing, never markup), gold for a pass holder, the row colour otherwise.
#include <string>

#include "engine/ui/text.h"

namespace brelm {

struct RankName {
  static constexpr const char* kGold = "#FFCD00";
  static constexpr const char* kPlain = "#2D4350";
  static void Apply(engine::Text* text, const std::string& name, bool pass);
};

}  // namespace brelm
