#pragma once
// The text layer's reviewed pictures: the generator writes them, the golden test re-renders
// and compares. Both draw through these functions so they cannot drift apart.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/text/text.h"

namespace brelm::tools {

struct GoldenScene {
  std::string file;  // e.g. "languages.png"
  engine::Bitmap (*draw)(engine::text::TextService&);
};

// A sample line in each of the nineteen languages (Arabic and Persian right-aligned), plus the
// right-to-left fix routine's output drawn in display order.
engine::Bitmap DrawLanguagesScene(engine::text::TextService& text);
// Rich text: colours, sizes, bold, an inline sprite box, emoji, malformed tags, wrapping and
// best fit in outlined boxes.
engine::Bitmap DrawRichTextScene(engine::text::TextService& text);

const std::vector<GoldenScene>& GoldenScenes();

bool SavePng(const engine::Bitmap& bitmap, const std::filesystem::path& path);
std::optional<engine::Bitmap> LoadPng(const std::filesystem::path& path);

}  // namespace brelm::tools
