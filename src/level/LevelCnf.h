#pragma once
// A level's layout: a map of the map editor whose tile layers say which catalogue tile stands on
// which cell; layer 1 (the first) is the bottom one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "src/level/LevelLayer.h"
#include "src/level/Tileset.h"

namespace brelm {

struct LevelCnf {
  int32_t compressionlevel = 0;
  int32_t height = 0;
  bool infinite = false;
  int32_t nextlayerid = 0;
  int32_t nextobjectid = 0;
  std::string orientation;
  std::string renderorder;
  std::string tiledversion;
  int32_t tileheight = 0;
  std::vector<Tileset> tilesets;
  int32_t tilewidth = 0;
  std::string type;
  std::string version;
  int32_t width = 0;
  std::vector<LevelLayer> layers;

  // A deep copy (every layer gets a cell list of its own), made by writing and reading back.
  LevelCnf copy() const;

  BRELM_JSON_FIELDS(LevelCnf, BRELM_FIELD(compressionlevel), BRELM_FIELD(height),
                    BRELM_FIELD(infinite), BRELM_FIELD(nextlayerid), BRELM_FIELD(nextobjectid),
                    BRELM_FIELD(orientation), BRELM_FIELD(renderorder),
                    BRELM_FIELD(tiledversion), BRELM_FIELD(tileheight), BRELM_FIELD(tilesets),
                    BRELM_FIELD(tilewidth), BRELM_FIELD(type), BRELM_FIELD(version),
                    BRELM_FIELD(width), BRELM_FIELD(layers))
};

}  // namespace brelm
