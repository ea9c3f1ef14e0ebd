#pragma once
// The game's own log lines: every line starts with "测试===".
#include <string_view>

#include "src/app/Singleton.h"

namespace brelm {

class DebugUtil : public Singleton<DebugUtil> {
 public:
  static constexpr std::string_view kPrefix = "测试===";

  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
};

}  // namespace brelm
