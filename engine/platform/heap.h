#pragma once
// How the process heap gives memory back. glibc raises its mmap and trim thresholds each time a
// large block is freed, after which freed pictures stay resident for the rest of the run; fixed
// thresholds hand large blocks back to the system when they are freed.

namespace brelm::engine {

// Fixes the thresholds; call once start-up is over (the loading screen closed): start-up frees
// and takes again many large blocks, which the moving thresholds keep cheap to reuse.
void TuneHeap();
// Returns free heap pages to the system (after a screen and its pictures went away).
void ReleaseFreeHeap();

}  // namespace brelm::engine
