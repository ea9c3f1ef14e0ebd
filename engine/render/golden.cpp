/*
 * Checks a rendered picture against a stored PNG for tests. CompareWithGolden loads the PNG,
 * passes both pictures to DiffBitmaps and turns the resulting counts into a verdict, a message and
 * up to two picture files. A matching picture leaves nothing on disk. DiffBitmaps touches no
 * files, so it can also compare two pictures in memory.
 */
#include "engine/render/golden.h"

#include <algorithm>
#include <cstdlib>

#include "engine/render/render.h"

namespace brelm::engine {

PixelDiff DiffBitmaps(const Bitmap& expected, const Bitmap& actual, int tolerance) {
  PixelDiff d;
  if (expected.width != actual.width || expected.height != actual.height) {
    d.same_size = false;
    // Sums both areas so that a size mismatch still gives a non-zero count: 10x10 against 10x12
    // reports 100 + 120 = 220.
    d.differing = size_t(std::max(0, expected.width * expected.height)) +
                  size_t(std::max(0, actual.width * actual.height));
    d.max_delta = 255;
    d.diff = actual;
    return d;
  }
  d.diff = Bitmap(expected.width, expected.height);
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const uint8_t* e = expected.at(x, y);
      const uint8_t* a = actual.at(x, y);
      int delta = 0;
      // The worst of the four channels decides, alpha included; with tolerance 2, a difference of
      // 3 in blue alone marks the pixel.
      for (int c = 0; c < 4; ++c) delta = std::max(delta, std::abs(int(e[c]) - int(a[c])));
      d.max_delta = std::max(d.max_delta, delta);
      uint8_t* o = d.diff.at(x, y);
      if (delta > tolerance) {
        ++d.differing;
        o[0] = 255;
        o[1] = o[2] = 0;
      } else {
        // Weighted brightness squeezed into 160 (black) to 223 (white), pale enough for the red
        // pixels to stand out.
        const uint8_t grey = uint8_t((e[0] * 30 + e[1] * 59 + e[2] * 11) / 100 / 4 + 160);
        o[0] = o[1] = o[2] = grey;
      }
      o[3] = 255;
    }
  }
  return d;
}

GoldenResult CompareWithGolden(const Bitmap& actual, const std::filesystem::path& golden_png,
                               int tolerance, std::filesystem::path out_dir) {
  GoldenResult r;
  if (out_dir.empty()) out_dir = std::filesystem::current_path() / "golden-out";
  const std::string stem = golden_png.stem().string();
  r.actual_path = out_dir / (stem + ".actual.png");
  r.diff_path = out_dir / (stem + ".diff.png");

  const Bitmap expected = LoadImageFile(golden_png);
  // With nothing to compare against, the result stays not ok and there is no diff picture to
  // write.
  if (expected.empty()) {
    SaveImagePNG(actual, r.actual_path);
    r.differing = size_t(std::max(0, actual.width * actual.height));
    r.message = "golden image '" + golden_png.string() + "' is missing or unreadable; actual " +
                "picture written to " + r.actual_path.string();
    return r;
  }
  PixelDiff d = DiffBitmaps(expected, actual, tolerance);
  r.differing = d.differing;
  // Zero also implies equal sizes, since the expected picture is not empty here and a size
  // mismatch adds its area.
  if (d.differing == 0) {
    r.ok = true;
    return r;
  }
  SaveImagePNG(actual, r.actual_path);
  SaveImagePNG(d.diff, r.diff_path);
  if (!d.same_size) {
    r.message = "size differs from '" + golden_png.string() + "': expected " +
                std::to_string(expected.width) + "x" + std::to_string(expected.height) + ", got " +
                std::to_string(actual.width) + "x" + std::to_string(actual.height);
  } else {
    r.message = std::to_string(d.differing) + " pixels differ from '" + golden_png.string() +
                "' by more than " + std::to_string(tolerance) + " (largest difference " +
                std::to_string(d.max_delta) + ")";
  }
  r.message += "; actual: " + r.actual_path.string() + ", diff: " + r.diff_path.string();
  return r;
}

}  // namespace brelm::engine
