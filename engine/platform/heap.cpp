#include "engine/platform/heap.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace brelm::engine {

namespace {
// Blocks from this size up (a 180 x 180 picture) get their own mapping, freed on release.
constexpr int kMmapThreshold = 128 * 1024;
// Free space past this at the heap's top goes back at once.
constexpr int kTrimThreshold = 256 * 1024;
}  // namespace

void TuneHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

void ReleaseFreeHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace brelm::engine
