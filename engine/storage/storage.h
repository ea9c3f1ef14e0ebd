#pragma once
// The stored-preferences store: text and 64-bit integer values by key, written to disk only by
// an explicit Save (one SQLite transaction, WAL journal). Reads come from an in-memory copy.
//
// A file that is not a prefs database (or is damaged) is never written or removed: the store logs
// one line naming it and keeps its values in memory for the session. A sound file that cannot be
// written (a read-only folder, a full disk) is read instead: its values are served, the session's
// changes stay in memory, and every later Save tries the file again and writes them once it can.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace brelm::engine {

class PrefsStore {
 public:
  // A store in memory until Open is called.
  PrefsStore();
  // Closes without saving: unsaved changes are dropped, as when the process is killed.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Closes the current file (dropping unsaved changes) and opens `path`, created with its
  // folders when missing; ":memory:" gives a throw-away store. Loads every stored value.
  // Answers false when the file could not be used; the store then runs in memory.
  bool Open(const std::filesystem::path& path);
  void Close();
  // True while saves reach a file.
  bool IsPersistent() const;
  // True while the file's values are served but changes cannot reach it (read-only or full);
  // stays true after a failed save until a save succeeds.
  bool WriteBlocked() const;

  // Tests: make later opens and saves fail as on a read-only folder or a full disk.
  enum class Fault { None, ReadOnly, Full };
  static void InjectFault(Fault fault);
  std::filesystem::path Path() const;

  // A value of the other type, or none, gives the default.
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  int64_t GetInt(std::string_view key, int64_t fallback = 0) const;
  std::optional<std::string> FindString(std::string_view key) const;
  std::optional<int64_t> FindInt(std::string_view key) const;
  bool Has(std::string_view key) const;

  // Changes take effect in memory at once and reach the file at the next Save.
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int64_t value);
  void Delete(std::string_view key);
  void DeleteAll();

  // Writes every change since the last save in one transaction. On failure logs one line,
  // keeps the changes for the next try and answers false; the file keeps its last commit.
  bool Save();
  bool HasUnsavedChanges() const;

 private:
  using Value = std::variant<int64_t, std::string>;

  // `fatal` is set when the file is not ours to read at all (not a database, damaged).
  bool OpenFile(const std::filesystem::path& path, std::string& why, bool& fatal, bool load = true);
  // Reads the values of a file that cannot be written; false when even that fails.
  bool LoadReadOnly(const std::filesystem::path& path, std::string& why);
  // Blocked mode: opens the file for writing again, keeping the values in memory.
  bool Reattach();
  bool OpenMemory();
  bool Prepare(std::string& why);
  bool LoadAll(std::string& why);
  void CloseDb();
  void MarkDirty(std::string_view key);
  bool SaveLocked();

  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  std::filesystem::path path_;
  bool persistent_ = false;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool cleared_ = false;  // DeleteAll since the last save
  bool blocked_ = false;  // the file's values in memory, the file not writable (yet)
  bool saveFailed_ = false;
};

// The process-wide store, opened at App::DataDir() / "prefs.db" on first use. Main thread.
class Prefs {
 public:
  static PrefsStore& Store();
  // Reopens the process-wide store at another file (tests, --data-dir).
  static bool Open(const std::filesystem::path& path);

  static std::string GetString(std::string_view key, std::string_view fallback = "") {
    return Store().GetString(key, fallback);
  }
  static void SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
  }
  static int64_t GetInt(std::string_view key, int64_t fallback = 0) {
    return Store().GetInt(key, fallback);
  }
  static void SetInt(std::string_view key, int64_t value) { Store().SetInt(key, value); }
  static bool HasKey(std::string_view key) { return Store().Has(key); }
  static void DeleteKey(std::string_view key) { Store().Delete(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static bool Save() { return Store().Save(); }

  static constexpr const char* kFileName = "prefs.db";
};

}  // namespace brelm::engine
