#pragma once
#include <string>
#include <vector>
// How the process heap gives memory back. Left to itself glibc raises its mmap and trim
// thresholds each time a large block is freed; start-up's pictures, decoded on worker threads
// (each with a heap of its own) and freed on the main one, then stay resident as free heap (a
// third of the start-up peak). Fixed thresholds decide instead.

namespace brelm::engine {

// Before anything is loaded (the host calls it): every large block gets a mapping of its own and
// goes back to the system the moment it is freed.
void TuneHeapForStartUp();
// Once start-up is over (the loading screen closed): large blocks come from the heap and are
// reused frame after frame; ReleaseFreeHeap hands them back.
void TuneHeap();
// Returns free heap pages to the system (after a screen and its pictures went away).
void ReleaseFreeHeap();
// Unmaps the resident pages of the binary's and the libraries' read-only file mappings (code,
// constants) that hold no private copy, so that what start-up alone ran stops counting as ours;
// a page used again comes back from the page cache on its first touch. Only the mappings of
// objects the dynamic loader lists (a library being mapped is not listed yet). Returns the bytes
// unmapped (0 where the system has no such call).
long long ReleaseMappedFilePages();
// The same for the mappings of the given files (full paths as the system resolves them).
long long ReleaseMappedFilePages(const std::vector<std::string>& files);

}  // namespace brelm::engine
