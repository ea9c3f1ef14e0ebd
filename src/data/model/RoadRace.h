#pragma once
// A player's row of the road race. `receive` is the JSON text of the claimed box indexes;
// receiveBox reads it (an empty list when it is missing, empty or no such list) and cannot be
// set from JSON.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct RoadRace {
  int64_t id = 0;
  std::string nickName;
  bool pass = false;
  int32_t num = 0;
  std::string regIcon;
  std::string receive;

  std::vector<int32_t> receiveBox() const {
    std::vector<int32_t> out;
    if (receive.empty()) return out;
    auto parsed = engine::json::Parse(receive);
    if (!parsed || !parsed->is_array()) return out;
    for (const auto& e : *parsed) {
      if (!e.is_number_integer()) return {};
      out.push_back(e.get<int32_t>());
    }
    return out;
  }

  static std::vector<int32_t> BoxOf(const RoadRace& r) { return r.receiveBox(); }
  static void IgnoreBox(RoadRace&, const std::vector<int32_t>&) {}

  BRELM_JSON_FIELDS(RoadRace, BRELM_FIELD(id), BRELM_FIELD(nickName), BRELM_FIELD(pass),
                    BRELM_FIELD(num), BRELM_FIELD(regIcon),
                    (engine::json::Property<RoadRace, std::vector<int32_t>>("receiveBox", &BoxOf,
                                                                            &IgnoreBox)),
                    BRELM_FIELD(receive))
};

}  // namespace brelm
