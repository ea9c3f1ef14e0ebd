#pragma once
// The level files as the content tools see them: read straight from their JSON, without the
// game's records, so the checker and the solver judge the files on their own terms.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace brelm::levels {

struct TileType {
  int type = 1;  // 1 single, 2..5 a stack laid out down, up, left, right
  int num = 1;
};

struct Target {
  int id = 0;
  int num = 0;
};

// One level's pair of files, as read.
struct LevelFiles {
  std::string name;          // "lv12", "grade3/lv7"
  std::string layoutPath;    // for messages
  std::string infoPath;
  nlohmann::ordered_json layout;
  nlohmann::ordered_json info;
  std::string readError;     // non-empty when a file is missing or is not JSON
};

// What a level asks of the board: every tile with its layer, cell and stack place.
struct TileSpot {
  int layer = 0;  // 1 = bottom
  int cell = 0;
  int pos = 0;    // stack position, 0 = bottom of the stack
  int stackType = 1;
};

struct LevelModel {
  std::vector<TileSpot> tiles;
  std::vector<Target> levelTargets;
  std::vector<Target> collectTargets;
  int layers = 0;
  int singles = 0;  // tiles in single cells
};

class LevelSet {
 public:
  // Matchable faces and collectible faces the game has sprites for.
  static std::vector<int> MatchFaces();
  static std::vector<int> CollectFaces();

  // Reads "types.json" into id -> tile type; nullopt with `error` when it does not read.
  static std::optional<std::map<int, TileType>> ReadCatalogue(const nlohmann::json& doc,
                                                              std::string* error);
  static std::optional<std::map<int, TileType>> ReadCatalogueFile(const std::filesystem::path& p,
                                                                  std::string* error);
  static LevelFiles ReadPair(const std::filesystem::path& layout, const std::filesystem::path& info,
                             std::string name);
  // Every committed level under the level folder: numbered 1..600, then grades 1..12.
  static std::vector<LevelFiles> ReadAll(const std::filesystem::path& levelDir);
  // The board and targets of a level that passed the checker's structure rules.
  static LevelModel Model(const LevelFiles& files, const std::map<int, TileType>& catalogue);
  // Footprint of cell c of layer k: the cells of higher layers that cover it.
  static std::vector<int> Footprint(int c, int k);
};

}  // namespace brelm::levels
