/*
 * Carries the version answer as plain data, with its own four fields mapped to JSON after the
 * inherited code and msg.
 */
#pragma once
// The answer of the second SDK's version check.
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/json/json.h"
#include "src/data/backend/zolt/BaseDto.h"

namespace brelm::zolt {

struct GameVer : BaseDto {
  std::string version;
  int32_t verCode = 0;
  std::string desc;
  bool forceUpd = false;

  using JsonSelf = GameVer;
  // Hides the JsonFields of BaseDto; without the tuple_cat, code and msg would drop out of the
  // mapping.
  static auto JsonFields() {
    return std::tuple_cat(BaseDto::JsonFields(),
                          std::tuple{BRELM_FIELD(version), BRELM_FIELD(verCode), BRELM_FIELD(desc),
                                     BRELM_FIELD(forceUpd)});
  }
};

}  // namespace brelm::zolt
