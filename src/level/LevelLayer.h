#pragma once
// One tile layer of a layout: up to 64 cell values, row by row from the top-left, 8 a row.
// A copy shares the cell list with its source; a layer without "data" has no list at all.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct LevelLayer {
  std::shared_ptr<std::vector<int32_t>> data;
  int32_t height = 0;
  int32_t id = 0;
  std::string name;
  int32_t offsetx = 0;
  int32_t offsety = 0;
  int32_t opacity = 0;
  std::string type;
  bool visible = true;
  int32_t width = 0;
  int32_t x = 0;
  int32_t y = 0;

  LevelLayer copy() const { return *this; }

  // The value of cell c, 0 when the layer has no such cell.
  int32_t Cell(int c) const {
    if (!data || c < 0 || c >= static_cast<int>(data->size())) return 0;
    return (*data)[c];
  }
  int CellCount() const { return data ? static_cast<int>(data->size()) : 0; }

  BRELM_JSON_FIELDS(LevelLayer, BRELM_FIELD(data), BRELM_FIELD(height), BRELM_FIELD(id),
                    BRELM_FIELD(name), BRELM_FIELD(offsetx), BRELM_FIELD(offsety),
                    BRELM_FIELD(opacity), BRELM_FIELD(type), BRELM_FIELD(visible),
                    BRELM_FIELD(width), BRELM_FIELD(x), BRELM_FIELD(y))
};

}  // namespace brelm
