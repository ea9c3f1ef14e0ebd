#pragma once
// The hidden test mode's access codes (the rename pass phrase, the settings tap code, the stored
// developer switch) are settings with empty defaults: empty turns the path off, and a release
// build ignores them whatever the settings say. Their values are never logged.
#include <string>
#include <string_view>

#include "engine/platform/settings.h"

namespace brelm {

#ifdef BRELM_RELEASE
inline constexpr bool kAccessCodesAllowed = false;
#else
inline constexpr bool kAccessCodesAllowed = true;
#endif

// The setting's text, or "" when codes are off in this build.
inline std::string AccessCode(std::string_view setting) {
  if (!kAccessCodesAllowed) return {};
  return engine::Settings::Get().GetString(setting, "");
}

}  // namespace brelm
