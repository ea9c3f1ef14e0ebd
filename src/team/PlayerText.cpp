#include "src/team/PlayerText.h"

#include "engine/text/unicode.h"

namespace brelm {

std::string PlayerText::ForRow(std::string_view name, size_t maxChars) {
  std::u32string chars = engine::text::Utf8ToUtf32(name);
  std::string out;
  size_t kept = 0;
  for (char32_t c : chars) {
    // Line breaks, tabs and other controls would break the row's single line.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
    if (kept == maxChars) {
      out += "\xE2\x80\xA6";  // …
      break;
    }
    engine::text::AppendUtf8(out, c);
    ++kept;
  }
  return out;
}

}  // namespace brelm
