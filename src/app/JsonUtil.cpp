/*
 * Parses a whole JSON text and hands the member-reading templates one member, with the same
 * nullopt for malformed text, a non-object and a missing key.
 */
#include "src/app/JsonUtil.h"

namespace brelm {

std::optional<engine::json::Json> JsonUtil::FindMember(std::string_view data,
                                                       std::string_view key) {
  std::optional<engine::json::Json> parsed = engine::json::Parse(data);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  auto it = parsed->find(key);
  if (it == parsed->end()) return std::nullopt;
  return std::move(*it);
}

}  // namespace brelm
