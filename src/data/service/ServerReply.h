#pragma once
// How the services of server-held data read a reply: a code other than 0 (the client's own 101
// included) is an error; a code-0 reply's payload is either absent, read, or unreadable. An
// unreadable payload counts as an error reply, so the caller answers its empty result once.
#include <cctype>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"
#include "engine/platform/log.h"
#include "src/app/JsonUtil.h"
#include "src/data/backend/CmdDto.h"

namespace brelm::server_reply {

enum class Payload { Error, Empty, Read };

// No answer came from the back end (the connection went, the send failed, the time-out passed):
// a claim answered so may still have been counted there.
inline bool Lost(const CmdDto& reply) { return reply.code == CmdDto::kClientErrorCode; }

// Runs `lost` when the reply is the client's own no-answer.
inline void TellLost(const CmdDto& reply, const std::function<void()>& lost) {
  if (lost && Lost(reply)) lost();
}

template <class T>
Payload Read(const CmdDto& reply, T& out) {
  if (reply.code != 0) return Payload::Error;
  if (reply.data.empty()) return Payload::Empty;
  std::optional<T> value = reply.ConvertData<T>();
  if (!value) return Payload::Error;
  out = std::move(*value);
  return Payload::Read;
}

inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// "true" / "false" in any letter case, white space around allowed; anything else is false.
inline bool ReadBool(const CmdDto& reply) {
  if (reply.code != 0) return false;
  return engine::json::detail::EqualsIgnoreCase(Trim(reply.data), "true");
}

// The payload as a 32-bit int: 0 when absent, -1 when it is not one; `error` on a failed reply.
inline int32_t ReadInt(const CmdDto& reply, int32_t error) {
  if (reply.code != 0) return error;
  std::string_view text = Trim(reply.data);
  if (reply.data.empty()) return 0;
  long long v = 0;
  if (!engine::json::detail::ParseIntText(text, v) || v < INT32_MIN || v > INT32_MAX) return -1;
  return static_cast<int32_t>(v);
}

// The own-entry rule of the event services: a code-0 reply's entry becomes the cache (an empty
// payload stores null); an error reply, or a payload that does not read, leaves the cache and
// answers null.
template <class D>
void StoreOwnEntry(std::optional<D>& cache, const CmdDto& reply,
                   const std::function<void(const D*)>& call) {
  D entry;
  Payload p = Read(reply, entry);
  if (p == Payload::Read) {
    cache = std::move(entry);
    if (call) call(&*cache);
    return;
  }
  if (p == Payload::Empty) cache.reset();
  if (call) call(nullptr);
}

// A code-0 reply's list read entry by entry: an entry that is not a record of T is dropped with
// a log line naming the command and its place, so one bad entry never hides the rest. An error
// reply or a payload that is not a list is an error (and `out` is left empty).
template <class T>
Payload ReadEach(const CmdDto& reply, std::vector<T>& out) {
  out.clear();
  if (reply.code != 0) return Payload::Error;
  if (reply.data.empty()) return Payload::Empty;
  const std::string cmd = reply.cmd.empty() ? std::string("?") : reply.cmd;
  std::optional<engine::json::Json> parsed = engine::json::Parse(reply.data);
  if (!parsed || !parsed->is_array()) {
    engine::Log::Warning("ZoltData: the reply of " + cmd + " is not a list; nothing shown");
    return Payload::Error;
  }
  for (size_t i = 0; i < parsed->size(); ++i) {
    const engine::json::Json& item = (*parsed)[i];
    T entry{};
    if (!item.is_object() || !engine::json::ReadInto(item, entry)) {
      engine::Log::Warning("ZoltData: the reply of " + cmd + " has an unreadable entry at " +
                           std::to_string(i) + "; it is dropped");
      continue;
    }
    out.push_back(std::move(entry));
  }
  return Payload::Read;
}

}  // namespace brelm::server_reply
