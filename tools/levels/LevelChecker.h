#pragma once
// Every rule a consistent level keeps: valid map-editor files, cells naming catalogue tiles,
// layers with data and the half-cell shift of even layers, unique and disjoint target ids,
// tile count equal to face count, and the needs of the first two levels and of the king grades.
#include <map>
#include <string>
#include <vector>

#include "tools/levels/LevelSet.h"

namespace brelm::levels {

struct CheckIssue {
  std::string file;  // the file that breaks the rule
  std::string rule;  // short rule name, e.g. "cell-catalogue"
  std::string message;
  std::string Text() const { return file + ": [" + rule + "] " + message; }
};

// Where a level stands in the game: numbered level n, or level n of random grade g.
struct LevelPlace {
  int number = 0;
  int grade = 0;  // 0 = numbered level
};

class LevelChecker {
 public:
  static constexpr int kCellPitch = 112;

  static std::vector<CheckIssue> CheckCatalogue(const nlohmann::json& doc, const std::string& file);
  static std::vector<CheckIssue> Check(const LevelFiles& files, LevelPlace place,
                                       const std::map<int, TileType>& catalogue);
};

}  // namespace brelm::levels
