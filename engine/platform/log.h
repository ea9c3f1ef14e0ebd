#pragma once
// The platform log: info, warning and error lines to stderr and, once a file is set, to a log
// file in the data folder. Sinks let tests capture what was logged.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace brelm::engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  // Thread-safe; a sink that throws is ignored.
  static void Write(LogLevel level, std::string_view text);

  // Appends every later line to this file (created with its folders). Empty path closes it.
  static bool SetFile(const std::filesystem::path& path);
  // Lines below this level are not written to stderr (sinks and the file still get them).
  static void SetStderrLevel(LogLevel level);
  static LogLevel StderrLevel();
  static uint64_t AddSink(Sink sink);
  static void RemoveSink(uint64_t token);
};

// Records every line logged while it lives; for tests.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  std::vector<Line> Lines() const;
  // Lines that contain `needle` (at any level, or only at `level` when given).
  size_t Count(std::string_view needle) const;
  size_t Count(std::string_view needle, LogLevel level) const;
  bool Contains(std::string_view needle) const { return Count(needle) > 0; }
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  uint64_t token_;
};

}  // namespace brelm::engine
