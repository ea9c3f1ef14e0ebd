#include "engine/platform/heap.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#endif

namespace brelm::engine {

namespace {
// Start-up: blocks from this size up (a 180 x 180 picture) get their own mapping, freed on
// release, and free space past the trim size at the heap's top goes back at once.
constexpr int kStartUpMmapThreshold = 128 * 1024;
constexpr int kStartUpTrimThreshold = 256 * 1024;
// The main thread's heap and one for every other thread.
constexpr int kArenas = 2;
// Afterwards the heap keeps what it frees for the next frame: an animated frame's stretched
// pictures (SDL's scratch for each) would otherwise cost their pages again every frame. The
// still moments' trims and the screen switches' releases give the heap back.
constexpr int kFramesMmapThreshold = 32 * 1024 * 1024;
constexpr int kFramesTrimThreshold = 32 * 1024 * 1024;
}  // namespace

void TuneHeapForStartUp() {
#if defined(__GLIBC__)
  // Each thread would get a heap of its own, and start-up's many short decoding threads leave a
  // dozen behind, each keeping its pages; they allocate little, so they share one.
  mallopt(M_ARENA_MAX, kArenas);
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

long long ReleaseMappedFilePages() {
#if defined(__linux__)
  // Only objects in the loader's list: one joins it once all its segments are mapped, and its
  // relocations only write to segments that are writable then (and hold private pages after).
  std::vector<std::string> files;
  auto add = [&files](const char* name) {
    char real[PATH_MAX];
    if (name && *name && ::realpath(name, real)) files.emplace_back(real);
  };
  char exe[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = 0;
    files.emplace_back(exe);
  }
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        (*static_cast<decltype(add)*>(data))(info->dlpi_name);
        return 0;
      },
      &add);
  return ReleaseMappedFilePages(files);
#else
  return 0;
#endif
}

long long ReleaseMappedFilePages(const std::vector<std::string>& files) {
#if defined(__linux__)
  // smaps, not maps: a read-only mapping may still hold private pages (a library's relocated
  // constants, made read-only after loading), which the file cannot give back.
  std::FILE* f = std::fopen("/proc/self/smaps", "re");
  if (!f) return 0;
  struct Span {
    unsigned long begin = 0, end = 0;
    long resident_kb = 0;
    bool candidate = false, private_pages = false;
  };
  std::vector<Span> spans;
  char line[4096];
  while (std::fgets(line, sizeof line, f)) {
    unsigned long begin = 0, end = 0;
    char perms[8] = {};
    int path_at = 0;
    if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &begin, &end, perms, &path_at) == 3) {
      std::string path = path_at > 0 ? std::string(line + path_at) : std::string();
      while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
      Span s;
      s.begin = begin;
      s.end = end;
      // Private, not writable, backed by a file that still exists.
      s.candidate = perms[0] == 'r' && perms[1] == '-' && perms[3] == 'p' &&
                    path.starts_with("/") && !path.ends_with(" (deleted)") &&
                    std::find(files.begin(), files.end(), path) != files.end();
      spans.push_back(s);
      continue;
    }
    if (spans.empty()) continue;
    long kb = 0;
    if (std::sscanf(line, "Rss: %ld kB", &kb) == 1)
      spans.back().resident_kb = kb;
    else if ((std::sscanf(line, "Anonymous: %ld kB", &kb) == 1 ||
              std::sscanf(line, "Swap: %ld kB", &kb) == 1) &&
             kb > 0)  // private pages swapped out count too
      spans.back().private_pages = true;
  }
  std::fclose(f);
  long long released = 0;
  for (const Span& s : spans) {
    if (!s.candidate || s.private_pages || s.resident_kb == 0) continue;
    if (madvise(reinterpret_cast<void*>(s.begin), s.end - s.begin, MADV_DONTNEED) == 0)
      released += s.resident_kb * 1024ll;
  }
  return released;
#else
  return 0;
#endif
}

}  // namespace brelm::engine
