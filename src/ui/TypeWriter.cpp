/*
 * Typing shows ever longer prefixes, with the caller keeping index, the count shown, between
 * steps.
 */
#include "src/ui/TypeWriter.h"

#include "engine/text/unicode.h"

namespace brelm {

bool TypeWriter::Step(engine::Text* text, const std::u32string& all, int& index) {
  index += 1;
  if (index > static_cast<int>(all.size())) return false;
  if (text) text->SetText(engine::text::Utf32ToUtf8(all.substr(0, size_t(index))));
  return true;
}

}  // namespace brelm
