#pragma once
// A CPU-side picture: straight (non-premultiplied) RGBA, 8 bits a channel, rows top to bottom.
// The text layer renders into one; the renderer uploads it as a texture.
#include <cstdint>
#include <vector>

namespace brelm::engine {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes: R, G, B, A

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }
  uint8_t* at(int x, int y) { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
  const uint8_t* at(int x, int y) const {
    return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
  }
};

}  // namespace brelm::engine
