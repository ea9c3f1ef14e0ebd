/*
 * Builds each line once and hands it to stderr, the file and the sinks under one process-wide
 * mutex, so lines logged by different threads do not mix. ScopedLogCapture sits on top of the
 * sinks: its constructor registers one that appends to its own list, guarded by a second mutex,
 * and its destructor takes it out again.
 */
#include "engine/platform/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>

namespace brelm::engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::ofstream file;
  LogLevel stderr_level = LogLevel::Info;
  std::map<uint64_t, Log::Sink> sinks;
  // Starts at 1 and only counts up, so 0 is never handed out and a removed sink's token is not
  // soon given to another.
  uint64_t next_token = 1;
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging may happen during exit
  return *state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "I";
    case LogLevel::Warning: return "W";
    case LogLevel::Error: return "E";
  }
  // Reached only by a value cast from outside the enum.
  return "?";
}

std::string Stamp() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  // Milliseconds since the epoch modulo 1000 leave the part within the second: 1234567 gives 567.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms));
  return buf;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::string line(text);
  // Still held while the sinks run, and not recursive: a sink must not log, nor add or remove
  // sinks.
  std::lock_guard lock(s.mutex);
  std::string framed = Stamp() + " " + LevelName(level) + " " + line + "\n";
  if (level >= s.stderr_level) std::cerr << framed << std::flush;
  // Flushed line by line, so a crash right afterwards does not lose the last lines.
  if (s.file.is_open()) s.file << framed << std::flush;
  for (auto& [token, sink] : s.sinks) {
    try {
      // Sinks get the bare text, without the stamp and level letter.
      sink(level, line);
    } catch (...) {
    }
  }
}

bool Log::SetFile(const std::filesystem::path& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // Folder errors are not looked at, because a missing folder makes this open fail. The earlier
  // file is already closed by then, so after a failure no file is written.
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

void Log::SetStderrLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().stderr_level = level;
}

LogLevel Log::StderrLevel() {
  std::lock_guard lock(State().mutex);
  return State().stderr_level;
}

uint64_t Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  uint64_t token = s.next_token++;
  s.sinks.emplace(token, std::move(sink));
  return token;
}

void Log::RemoveSink(uint64_t token) {
  std::lock_guard lock(State().mutex);
  State().sinks.erase(token);
}

ScopedLogCapture::ScopedLogCapture() {
  token_ = Log::AddSink([this](LogLevel level, const std::string& text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, text});
  });
}

// RemoveSink waits for the log mutex, so a sink call in progress finishes before the members it
// uses are destroyed.
ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(token_); }

std::vector<ScopedLogCapture::Line> ScopedLogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

size_t ScopedLogCapture::Count(std::string_view needle) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (auto& l : lines_)
    if (l.text.find(needle) != std::string::npos) ++n;
  return n;
}

size_t ScopedLogCapture::Count(std::string_view needle, LogLevel level) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (auto& l : lines_)
    if (l.level == level && l.text.find(needle) != std::string::npos) ++n;
  return n;
}

void ScopedLogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace brelm::engine
