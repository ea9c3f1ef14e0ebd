#pragma once
// The tile catalogue: a tileset of the map editor. Only `tiles` is used by the game.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "src/level/LvItemType.h"

namespace brelm {

struct LevelTypeCnf {
  int32_t columns = 0;
  std::string image;
  int32_t imageheight = 0;
  int32_t imagewidth = 0;
  int32_t margin = 0;
  std::string name;
  int32_t spacing = 0;
  int32_t tilecount = 0;
  std::string tiledversion;
  int32_t tileheight = 0;
  std::vector<LvItemType> tiles;
  int32_t tilewidth = 0;
  std::string type;
  std::string version;

  // The first tile type with that id, or null.
  const LvItemType* get(int32_t tileId) const {
    for (const LvItemType& t : tiles)
      if (t.id == tileId) return &t;
    return nullptr;
  }

  BRELM_JSON_FIELDS(LevelTypeCnf, BRELM_FIELD(columns), BRELM_FIELD(image),
                    BRELM_FIELD(imageheight), BRELM_FIELD(imagewidth), BRELM_FIELD(margin),
                    BRELM_FIELD(name), BRELM_FIELD(spacing), BRELM_FIELD(tilecount),
                    BRELM_FIELD(tiledversion), BRELM_FIELD(tileheight), BRELM_FIELD(tiles),
                    BRELM_FIELD(tilewidth), BRELM_FIELD(type), BRELM_FIELD(version))
};

}  // namespace brelm
