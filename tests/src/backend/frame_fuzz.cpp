// libFuzzer target: what the socket's worker does with a frame (Base64, decryption, the reply's
// JSON) and how the services read a payload. Nothing here may crash, hang or leak on any input.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/platform/log.h"
#include "src/data/backend/CmdDto.h"
#include "src/data/backend/EncryUtil.h"
#include "src/data/model/Badge.h"
#include "src/data/model/BrelmPlant.h"
#include "src/data/model/RoadRace.h"
#include "src/data/model/Team.h"

namespace {
constexpr const char* kIv = "B0oLKq4gk5O6fbcN";
constexpr const char* kKey = "1fM05rOP1esfjJuRA9Xg4FZYkTGidd4G";

template <class T>
void ReadPayload(const brelm::CmdDto& reply) {
  auto v = brelm::JsonUtil::FormatJson<T>(reply.data);
  (void)v;
}

void ReadReply(const std::string& json) {
  auto parsed = brelm::engine::json::Parse(json);
  if (!parsed || !parsed->is_object()) return;
  brelm::CmdDto reply;
  if (!brelm::engine::json::ReadInto(*parsed, reply)) return;
  ReadPayload<std::vector<brelm::Badge>>(reply);
  ReadPayload<brelm::RoadRace>(reply);
  ReadPayload<brelm::BrelmPlant>(reply);
  ReadPayload<std::vector<brelm::Team>>(reply);
  ReadPayload<std::map<std::string, int32_t>>(reply);
  if (auto road = brelm::JsonUtil::FormatJson<brelm::RoadRace>(reply.data)) (void)road->receiveBox();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    brelm::engine::Log::SetStderrLevel(brelm::engine::LogLevel::Error);
    return true;
  }();
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  // As a frame off the wire.
  if (auto json = brelm::EncryUtil::Decrypt(text, kIv, kKey)) ReadReply(*json);
  // As the decrypted text itself, so the fuzzer reaches the reader without forging a cipher.
  ReadReply(text);
  // And round-tripped: what goes out must come back unchanged.
  if (auto frame = brelm::EncryUtil::Encrypt(text, kIv, kKey)) {
    auto back = brelm::EncryUtil::Decrypt(*frame, kIv, kKey);
    if (!back || *back != text) __builtin_trap();
  }
  return 0;
}
