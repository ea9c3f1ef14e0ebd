#pragma once
// The face dealt onto a tile: Type 0 a matchable face, 1 a collectible.
#include <cstdint>

namespace brelm {

struct RenderTarget {
  int32_t Id = 0;
  int32_t Type = 0;
  friend bool operator==(const RenderTarget&, const RenderTarget&) = default;
};

}  // namespace brelm
