// Writes the text layer's golden pictures into a folder:
//   text_golden_gen OUT_DIR
// Look at every picture before copying it into tests/golden/text/.
#include <cstdio>
#include <filesystem>

#include "engine/platform/settings.h"
#include "tools/text_golden_gen/golden_scenes.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  brelm::engine::Settings::Get().LoadDefaults();
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  brelm::engine::text::TextService text;
  int failures = 0;
  for (const auto& scene : brelm::tools::GoldenScenes()) {
    const auto path = out / scene.file;
    if (brelm::tools::SavePng(scene.draw(text), path)) {
      std::printf("wrote %s\n", path.string().c_str());
    } else {
      std::fprintf(stderr, "could not write %s\n", path.string().c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
