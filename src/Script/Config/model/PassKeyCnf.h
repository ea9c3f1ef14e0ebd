#pragma once
// The task completions one season-pass tier needs. A row of a JSON table under
// "Assets/Config/JsonCnf/"; a member missing from the row keeps its default (zero, or none for
// texts and lists).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace brelm {

struct PassKeyCnf {
  int32_t Key{};

  BRELM_JSON_FIELDS(PassKeyCnf, BRELM_FIELD(Key))
};

}  // namespace brelm
