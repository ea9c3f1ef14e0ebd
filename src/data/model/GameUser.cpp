/*
 * Supplies the text that Token starts with in a new GameUser, taken from the settings when its
 * shape is right and from a built-in fallback otherwise.
 */
#include "src/data/model/GameUser.h"

#include "engine/platform/log.h"
#include "engine/platform/settings.h"

namespace brelm {
namespace {
// Four lower-case letters, then three digits.
bool IsTokenShape(const std::string& t) {
  // Comes first so that the indexes 0 to 6 used below are in range.
  if (t.size() != 7) return false;
  for (size_t i = 0; i < 4; ++i)
    if (t[i] < 'a' || t[i] > 'z') return false;
  for (size_t i = 4; i < 7; ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}
}  // namespace

const std::string& GameUser::DefaultToken() {
  // The lambda runs once, on the first call: a setting changed later has no effect, and the
  // warning is logged at most once.
  static const std::string token = [] {
    static constexpr const char* kFallback = "tokn000";
    std::string t = engine::Settings::Get().GetString("profile.token_placeholder", kFallback);
    if (!IsTokenShape(t)) {
      engine::Log::Warning(
          "setting profile.token_placeholder is not 4 letters and 3 digits; using the built-in "
          "one");
      t = kFallback;
    }
    return t;
  }();
  return token;
}

}  // namespace brelm
