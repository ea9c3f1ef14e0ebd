#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/heap.h"
#include "engine/platform/platform.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#endif

namespace brelm::engine {
namespace {

std::filesystem::path WriteTemp(const std::string& name, const std::string& text) {
  auto dir = std::filesystem::temp_directory_path() / ("brelm_platform_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto p = dir / name;
  std::ofstream(p) << text;
  return p;
}

TEST(Settings, MergesNestedObjectsAndReadsDottedPaths) {
  Settings s;
  ASSERT_TRUE(s.MergeFile(WriteTemp("a.json", R"({"app":{"id":"x","store":"Default"},"n":3})")));
  ASSERT_TRUE(s.MergeFile(WriteTemp("b.json", R"({"app":{"id":"y"},"flag":true})")));
  EXPECT_EQ(s.GetString("app.id"), "y");
  EXPECT_EQ(s.GetString("app.store"), "Default");  // kept: objects merge key by key
  EXPECT_EQ(s.GetInt("n"), 3);
  EXPECT_TRUE(s.GetBool("flag"));
  EXPECT_EQ(s.GetString("app.missing", "fb"), "fb");
  EXPECT_EQ(s.GetInt("app.id", 7), 7);  // wrong type gives the fallback
  s.Set("backend.sdk.user_id", 42);
  EXPECT_EQ(s.GetInt("backend.sdk.user_id"), 42);
}

TEST(Settings, MalformedFileLogsAndKeepsValues) {
  Settings s;
  s.Set("keep", "me");
  ScopedLogCapture log;
  EXPECT_FALSE(s.MergeFile(WriteTemp("bad.json", "{not json")));
  EXPECT_FALSE(s.MergeFile("/nonexistent/settings.json"));
  EXPECT_EQ(s.GetString("keep"), "me");
  EXPECT_EQ(log.Count("bad.json"), 1u);
  EXPECT_EQ(log.Count("/nonexistent/settings.json"), 1u);
}

TEST(Settings, CommittedFileHasTheLengthsTheFormatsNeed) {
  Settings s;
  ASSERT_TRUE(s.MergeFile(std::filesystem::path(BRELM_SOURCE_ROOT) / "config/settings.json"));
  EXPECT_EQ(s.GetString("app.secret").size(), 32u);  // AES-256 key of the frames
  EXPECT_EQ(s.GetString("app.id").size(), 16u);      // IV of the frames
  EXPECT_EQ(s.GetString("record.key").size(), 32u);
  EXPECT_EQ(s.GetString("record.iv").size(), 16u);
  EXPECT_EQ(s.GetString("ads.sdk_key").size(), 86u);
  EXPECT_TRUE(Settings::IsSecretKey("app.secret"));
  EXPECT_TRUE(Settings::IsSecretKey("record.iv"));
  EXPECT_FALSE(Settings::IsSecretKey("platform_mode"));
}

TEST(Log, SinksSeeEveryLevelAndCaptureCounts) {
  ScopedLogCapture cap;
  Log::Info("one");
  Log::Warning("two one");
  Log::Error("three");
  EXPECT_EQ(cap.Count("one"), 2u);
  EXPECT_EQ(cap.Count("one", LogLevel::Warning), 1u);
  EXPECT_EQ(cap.Count("three", LogLevel::Error), 1u);
  uint64_t t = Log::AddSink([](LogLevel, const std::string&) { throw 1; });
  Log::Info("after a throwing sink");  // must not propagate
  Log::RemoveSink(t);
  EXPECT_TRUE(cap.Contains("after a throwing sink"));
}

TEST(App, LocaleFromEnvironment) {
  setenv("LC_ALL", "", 1);
  setenv("LC_MESSAGES", "", 1);
  setenv("LANG", "zh_CN.UTF-8", 1);
  EXPECT_EQ(App::SystemLocale(), "zh-CN");
  setenv("LANG", "C", 1);
  EXPECT_EQ(App::SystemLocale(), "en-US");
  setenv("LC_ALL", "ar_EG.UTF-8@x", 1);
  EXPECT_EQ(App::SystemLocale(), "ar-EG");
}

TEST(App, OpenUrlIsRecordedWithoutLaunching) {
  App::OpenURL("https://example.invalid/a b;rm -rf");
  EXPECT_EQ(App::LastOpenedUrl(), "https://example.invalid/a b;rm -rf");
}

#if defined(__GLIBC__)
void* volatile g_block = nullptr;

// Whether a block of `bytes` gets a mapping of its own, given back when it is freed.
bool Mapped(size_t bytes) {
  const size_t before = mallinfo2().hblkhd;
  g_block = std::malloc(bytes);
  static_cast<char*>(g_block)[0] = 1;
  const bool mapped = mallinfo2().hblkhd >= before + bytes;
  std::free(g_block);
  EXPECT_EQ(mallinfo2().hblkhd, before) << bytes << " bytes";
  return mapped;
}

// Start-up maps every big picture apart, so one freed leaves at once; afterwards big blocks come
// from the heap for the next frame to reuse. (glibc turns down some values without a word.)
TEST(Heap, StartUpMapsBigBlocksAndLaterFramesReuseTheHeap) {
  TuneHeapForStartUp();
  EXPECT_TRUE(Mapped(200 << 10));
  EXPECT_TRUE(Mapped(8 << 20));
  TuneHeap();
  EXPECT_FALSE(Mapped(200 << 10));
  EXPECT_FALSE(Mapped(8 << 20));
  EXPECT_TRUE(Mapped(40 << 20));
  ReleaseFreeHeap();
}
#endif

#if defined(__linux__)
// Resident kB of the mapping that starts at `at`, from /proc/self/smaps; -1 when not found.
long ResidentKb(const void* at) {
  std::FILE* f = std::fopen("/proc/self/smaps", "r");
  if (!f) return -1;
  char line[4096];
  bool mine = false;
  long kb = -1;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long begin = 0, end = 0;
    if (std::sscanf(line, "%lx-%lx ", &begin, &end) == 2 &&
        std::strchr(line, ' ') > std::strchr(line, '-')) {
      mine = begin == reinterpret_cast<unsigned long>(at);
      continue;
    }
    if (mine && std::sscanf(line, "Rss: %ld kB", &kb) == 1) break;
  }
  std::fclose(f);
  return kb;
}

// A read-only copy of a file gives its pages back and reads the same afterwards; a mapping that
// holds a private page (as a library's relocated constants do) keeps what was written to it.
TEST(Heap, MappedFilePagesGoBackButPrivatePagesStay) {
  const std::string text(64 * 1024, 'r');
  const auto path = WriteTemp("pages.bin", text);
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  const size_t len = text.size();
  auto* shared_ro = static_cast<const char*>(mmap(nullptr, len, PROT_READ, MAP_PRIVATE, fd, 0));
  auto* written =
      static_cast<char*>(mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0));
  ::close(fd);
  ASSERT_NE(shared_ro, MAP_FAILED);
  ASSERT_NE(written, MAP_FAILED);
  long sum = 0;
  for (size_t i = 0; i < len; i += 4096) sum += shared_ro[i];
  written[4096] = 'w';
  ASSERT_EQ(mprotect(written, len, PROT_READ), 0);
  ASSERT_GT(ResidentKb(shared_ro), 0);

  // Of loaded objects only: the binary's and the libraries' pages go, a file's copy stays.
  EXPECT_GT(ReleaseMappedFilePages(), 0);
  EXPECT_GT(ResidentKb(shared_ro), 0);
  EXPECT_GT(ReleaseMappedFilePages({std::filesystem::canonical(path).string()}), 0);
  EXPECT_EQ(ResidentKb(shared_ro), 0);
  EXPECT_EQ(written[4096], 'w');
  EXPECT_EQ(written[0], 'r');
  long again = 0;
  for (size_t i = 0; i < len; i += 4096) again += shared_ro[i];
  EXPECT_EQ(again, sum);
  munmap(const_cast<char*>(shared_ro), len);
  munmap(written, len);
}
#endif

}  // namespace
}  // namespace brelm::engine
