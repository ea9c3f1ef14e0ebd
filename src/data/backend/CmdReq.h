#pragma once
// A request to the data service, written compact with its members in this order; absent values
// are written as null.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/json.h"

namespace brelm {

struct CmdReq {
  std::string reqId;
  std::string cmd;
  int32_t page = 1;
  std::optional<std::string> jsonParam;  // never set
  std::optional<engine::json::Json> param = engine::json::Json::object();
  std::string sign;
  int64_t time = 0;

  BRELM_JSON_FIELDS(CmdReq, BRELM_FIELD(reqId), BRELM_FIELD(cmd), BRELM_FIELD(page),
                    BRELM_FIELD(jsonParam), BRELM_FIELD(param), BRELM_FIELD(sign),
                    BRELM_FIELD(time))
};

}  // namespace brelm
