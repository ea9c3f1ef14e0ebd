// make_loading_golden OUT_DIR: draws the loading screen in each golden language into
// OUT_DIR/<name>.png. Look at every picture before it replaces a reviewed one.
#include <filesystem>
#include <iostream>

#include "engine/render/render.h"
#include "tools/lang/loading_golden.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_loading_golden OUT_DIR\n";
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  int rc = 0;
  for (const auto& shot : brelm::langgolden::LoadingShots()) {
    std::string error;
    brelm::engine::Bitmap b = brelm::langgolden::RenderLoadingShot(shot, BRELM_ASSET_ROOT, &error);
    std::filesystem::path file = out / (shot.name + ".png");
    if (b.empty() || !brelm::engine::SaveImagePNG(b, file)) {
      std::cerr << shot.name << ": " << (error.empty() ? "cannot write " + file.string() : error) << "\n";
      rc = 1;
      continue;
    }
    std::cout << file.string() << "\n";
  }
  return rc;
}
