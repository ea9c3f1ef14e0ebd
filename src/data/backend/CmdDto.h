#pragma once
// A reply of the data service: the base answer {code (0 = success), msg, time}, the id and
// command of the request it answers, and its payload (JSON text carried as a JSON string).
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "engine/json/json.h"
#include "engine/platform/log.h"
#include "src/app/JsonUtil.h"
#include "src/data/backend/BaseDto.h"

namespace brelm {

class CmdDto : public BaseDto {
 public:
  // The client's own code for a request that never got an answer (closed socket, failed send).
  static constexpr int32_t kClientErrorCode = 101;

  std::string reqId;
  std::string cmd;
  // The payload as JSON text; empty when the reply carries none.
  std::string data;
  int32_t count = 0;

  using JsonSelf = CmdDto;
  static auto JsonFields() {
    return std::tuple_cat(BaseDto::JsonFields(), std::tuple{BRELM_FIELD(reqId), BRELM_FIELD(cmd),
                                                            BRELM_FIELD(data), BRELM_FIELD(count)});
  }

  // The payload read as T; nullopt when it is absent or empty, and also, with one warning line,
  // when it does not read as T: callers then answer their empty result, as for an error reply.
  template <class T>
  std::optional<T> ConvertData() const {
    if (data.empty()) return std::nullopt;
    std::string error;
    std::optional<T> out = JsonUtil::FormatJson<T>(data, &error);
    if (!out) {
      engine::Log::Warning("ZoltData: the reply of " + (cmd.empty() ? std::string("?") : cmd) +
                           " has a payload that does not read: " + error);
    }
    return out;
  }

  // A reply made by this client: code 101 and the reason, for the request `reqId`.
  static CmdDto LocalError(std::string requestId, std::string message) {
    CmdDto dto;
    dto.code = kClientErrorCode;
    dto.reqId = std::move(requestId);
    dto.msg = std::move(message);
    return dto;
  }

  static CmdDto ClientError(std::string command, std::string message) {
    CmdDto dto;
    dto.code = kClientErrorCode;
    dto.cmd = std::move(command);
    dto.msg = std::move(message);
    return dto;
  }
};

}  // namespace brelm
