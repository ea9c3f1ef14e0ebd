#include "engine/platform/heap.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace brelm::engine {

namespace {
// Start-up: blocks from this size up (a 180 x 180 picture) get their own mapping, freed on
// release, and free space past the trim size at the heap's top goes back at once.
constexpr int kStartUpMmapThreshold = 128 * 1024;
constexpr int kStartUpTrimThreshold = 256 * 1024;
// Afterwards the heap keeps what it frees for the next frame: an animated frame's stretched
// pictures (SDL's scratch for each) would otherwise cost their pages again every frame. The
// still moments' trims and the screen switches' releases give the heap back.
constexpr int kFramesMmapThreshold = 32 * 1024 * 1024;
constexpr int kFramesTrimThreshold = 32 * 1024 * 1024;
}  // namespace

void TuneHeapForStartUp() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kStartUpMmapThreshold);
  mallopt(M_TRIM_THRESHOLD, kStartUpTrimThreshold);
#endif
}

void TuneHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kFramesMmapThreshold);
  mallopt(M_TRIM_THRESHOLD, kFramesTrimThreshold);
#endif
}

void ReleaseFreeHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace brelm::engine
