#pragma once
// Golden-image comparison for tests: compare a rendered picture with a reviewed PNG. There is
// deliberately no way to overwrite the reviewed file from here; expected pictures are made by a
// separate program and looked at before they are committed.
#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/render/bitmap.h"

namespace brelm::engine {

struct PixelDiff {
  size_t differing = 0;  // pixels where some channel differs by more than the tolerance
  int max_delta = 0;     // largest channel difference seen
  bool same_size = true;
  Bitmap diff;  // the expected picture faded, differing pixels in red
};

// Channel-wise comparison; `tolerance` is the largest accepted difference per channel (0..255).
PixelDiff DiffBitmaps(const Bitmap& expected, const Bitmap& actual, int tolerance = 0);

struct GoldenResult {
  bool ok = false;
  size_t differing = 0;
  std::string message;  // what differed and where the actual and diff images were written
  std::filesystem::path actual_path, diff_path;
};

// Loads `golden_png` and compares. On a mismatch (or a missing golden) writes <stem>.actual.png
// and <stem>.diff.png into `out_dir` (default: ./golden-out under the working folder, which is
// the build folder under CTest).
GoldenResult CompareWithGolden(const Bitmap& actual, const std::filesystem::path& golden_png,
                               int tolerance = 0, std::filesystem::path out_dir = {});

}  // namespace brelm::engine
