#pragma once
// Text other players wrote (names sent by the data service), made safe to show in one row: cut
// to a length a row can hold, on a whole character, with control characters dropped. Such text
// goes into texts with rich-text markup off, so tags in it show as typed.
#include <cstddef>
#include <string>
#include <string_view>

namespace brelm {

struct PlayerText {
  // Longer names are cut and end in "…": a row shows about this many characters at best.
  static constexpr size_t kRowChars = 24;

  static std::string ForRow(std::string_view name, size_t maxChars = kRowChars);
};

}  // namespace brelm
