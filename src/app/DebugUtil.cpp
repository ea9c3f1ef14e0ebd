/*
 * Puts the game's prefix in front of a message and hands it to the engine log; the three public
 * calls differ only in the level they pass.
 */
#include "src/app/DebugUtil.h"

#include <string>

#include "engine/platform/log.h"

namespace brelm {
namespace {

void Write(engine::LogLevel level, std::string_view text) {
  std::string line;
  line.reserve(DebugUtil::kPrefix.size() + text.size());
  line.append(DebugUtil::kPrefix).append(text);
  engine::Log::Write(level, line);
}

}  // namespace

void DebugUtil::Log(std::string_view text) {
  Write(engine::LogLevel::Info, text);
}
void DebugUtil::LogWarning(std::string_view text) {
  Write(engine::LogLevel::Warning, text);
}
void DebugUtil::LogError(std::string_view text) {
  Write(engine::LogLevel::Error, text);
}

}  // namespace brelm
