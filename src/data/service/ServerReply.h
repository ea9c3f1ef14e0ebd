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

// A list payload read entry by entry: an entry that does not read is dropped with a log line
// naming the command and its place, and the rest is kept. A payload that is not a list at all
// is an error, as Read has it.
template <class E>
Payload ReadEach(const CmdDto& reply, std::vector<E>& out) {
  if (reply.code != 0) return Payload::Error;
  if (reply.data.empty()) return Payload::Empty;
  auto parsed = engine::json::Parse(reply.data);
  if (!parsed || !parsed->is_array()) return Read(reply, out);
  std::vector<E> list;
  size_t index = 0;
  for (const auto& entry : *parsed) {
    std::string error;
    std::optional<E> e = JsonUtil::FormatJson<E>(engine::json::Dump(entry), &error);
    if (e) {
      list.push_back(std::move(*e));
    } else {
      engine::Log::Warning("the reply of " + reply.cmd + " has an entry that does not read, dropped (#" +
                           std::to_string(index) + "): " + error);
    }
    ++index;
  }
  out = std::move(list);
  return Payload::Read;
}

}  // namespace brelm::server_reply
