#pragma once
#include <cstdint>

namespace brelm::engine {
// Small hash helpers for the unchanged-frame test.
uint64_t HashMix(uint64_t h, uint64_t v);
uint64_t HashFloat(uint64_t h, float f);
}  // namespace brelm::engine
