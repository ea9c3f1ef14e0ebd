#pragma once
#include <cstdint>
#include <cstring>

namespace brelm::engine {
// Small hash helpers for the unchanged-frame test; inline, as every frame calls them per graphic.
inline uint64_t HashMix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}
inline uint64_t HashFloat(uint64_t h, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return HashMix(h, bits);
}
}  // namespace brelm::engine
