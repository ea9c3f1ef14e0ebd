/*
 * Key-value preferences held in a map and written to a SQLite table on request. Reads and writes
 * touch only the map; each change also records its key, and Save replays the recorded keys in one
 * transaction. Opening a file first checks that it can be used. If it can't be, the store runs on
 * an in-memory database and, where possible, keeps the file's values and tries the file again at
 * the next Save. Public methods that touch the store's state take the mutex themselves or through
 * a Find method, while the private helpers expect it to be held already.
 */
#include "engine/storage/storage.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/platform/log.h"
#include "engine/platform/platform.h"

namespace brelm::engine {
namespace {

constexpr char kMemoryPath[] = ":memory:";
constexpr char kSqliteHeader[] = "SQLite format 3";  // 16 bytes with its NUL
constexpr int kBusyTimeoutMs = 2000;

// Shared by every store in the process and atomic because InjectFault sets it without taking a
// store's mutex. OpenFile and Save read it.
std::atomic<PrefsStore::Fault> g_fault{PrefsStore::Fault::None};
constexpr char kFullText[] = "database or disk is full";

// In a STRICT table an ANY column keeps the type that was bound, so the text "42" comes back as
// text and the integer 42 as an integer. LoadAll depends on that to choose the type in the map.
constexpr char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, "
    "WITHOUT ROWID";
constexpr char kUpsert[] =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr char kErase[] = "DELETE FROM prefs WHERE key = ?1";

std::string ErrText(sqlite3* db) {
  // The handle is null when SQLite could not even allocate it, so there is no connection to ask
  // for a message.
  return db ? sqlite3_errmsg(db) : "out of memory";
}

bool Exec(sqlite3* db, const char* sql, std::string& why) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    // Copied before the free below, since SQLite owns the buffer.
    why = err ? err : ErrText(db);
    sqlite3_free(err);
    return false;
  }
  return true;
}

// First column of the first row of `sql` as text ("" when none); false on an error.
bool QueryText(sqlite3* db, const char* sql, std::string& out, std::string& why) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    why = ErrText(db);
    return false;
  }
  int rc = sqlite3_step(stmt);
  out.clear();
  if (rc == SQLITE_ROW) {
    // A NULL column gives a null pointer and leaves `out` empty, the same result as no row.
    if (auto* text = sqlite3_column_text(stmt, 0)) out = reinterpret_cast<const char*>(text);
  } else if (rc != SQLITE_DONE) {
    why = ErrText(db);
    sqlite3_finalize(stmt);
    return false;
  }
  sqlite3_finalize(stmt);
  return true;
}

// Decides before SQLite touches the file: something that exists but is not a database (or is
// unreadable) must stay exactly as it is.
bool CheckExistingFile(const std::filesystem::path& path, std::string& why) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) {
    std::filesystem::path parent = path.parent_path();
    if (!parent.empty()) {
      // SQLite creates a missing database file but not the folders above it.
      std::filesystem::create_directories(parent, ec);
      if (ec) {
        why = "cannot create its folder: " + ec.message();
        return false;
      }
    }
    return true;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    why = "it is not a regular file";
    return false;
  }
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    why = "cannot read its size: " + ec.message();
    return false;
  }
  if (size == 0) return true;  // an empty file is an empty database to SQLite
  std::ifstream in(path, std::ios::binary);
  char header[sizeof kSqliteHeader] = {};
  // A file shorter than 16 bytes fails here too: with 5 bytes the stream is open but the read
  // falls short, giving "it is not a database".
  if (!in.read(header, sizeof header)) {
    why = in.is_open() ? "it is not a database" : "it cannot be read";
    return false;
  }
  if (std::memcmp(header, kSqliteHeader, sizeof header) != 0) {
    why = "it is not a database";
    return false;
  }
  return true;
}

}  // namespace

PrefsStore::PrefsStore() {
  // Gives the store a working database before Open is called.
  OpenMemory();
}

PrefsStore::~PrefsStore() {
  CloseDb();
}

// Drops all earlier state, including unsaved changes, before trying the new path. False means the
// file is not in use, yet the store still works from memory. For example, a read-only file fails
// in OpenFile without being fatal, its values are read by LoadReadOnly, and blocked_ makes later
// saves retry it.
bool PrefsStore::Open(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  CloseDb();
  values_.clear();
  dirty_.clear();
  cleared_ = false;
  blocked_ = false;
  saveFailed_ = false;
  path_ = path;
  if (path == kMemoryPath) return OpenMemory();

  std::string why;
  bool fatal = false;
  if (OpenFile(path, why, fatal)) {
    persistent_ = true;
    return true;
  }
  // A failed OpenFile can leave a handle open and part of the rows loaded, so both are cleared
  // before the next attempt.
  CloseDb();
  values_.clear();
  std::string readWhy;
  if (!fatal && LoadReadOnly(path, readWhy)) {
    Log::Error("prefs: cannot write \"" + path.string() + "\" (" + why +
               "); its values are read, this session's changes stay in memory and are saved as "
               "soon as the file can be written");
    blocked_ = true;
    OpenMemory();
    path_ = path;
    return false;
  }
  values_.clear();
  Log::Error("prefs: cannot use \"" + path.string() + "\" (" + why +
             "); values stay in memory for this session and the file is left untouched");
  OpenMemory();
  path_ = path;
  return false;
}

void PrefsStore::InjectFault(Fault fault) { g_fault = fault; }

bool PrefsStore::WriteBlocked() const {
  std::lock_guard lock(mutex_);
  // blocked_ means the file could not be opened for writing; saveFailed_ means the latest attempt
  // to save changes did not succeed.
  return blocked_ || saveFailed_;
}

bool PrefsStore::LoadReadOnly(const std::filesystem::path& path, std::string& why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    // Nothing stored yet: the session starts empty, and saves keep trying the file.
    why = "no file";
    std::filesystem::path parent = path.parent_path();
    return parent.empty() || std::filesystem::is_directory(parent, ec);
  }
  // A plain reader first: it sees the last saves still in the WAL. Where even the WAL index
  // cannot be made (a read-only folder), the file as it stands.
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    const std::string uri = "file:" + path.string() + mode;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
      why = ErrText(db);
      // SQLite can hand back a handle even when opening fails, and it still has to be closed.
      sqlite3_close_v2(db);
      continue;
    }
    // LoadAll reads through db_, so the temporary handle takes its place for the call and is
    // swapped out again before it is closed.
    std::swap(db, db_);
    values_.clear();
    bool ok = LoadAll(why);
    std::swap(db, db_);
    sqlite3_close_v2(db);
    if (ok) return true;
  }
  return false;
}

// Called by Save with the mutex held. Loading is turned off because values_ already holds this
// session's state: a key stored as 3 and since set to 5 would otherwise fall back to 3, and
// deleted keys would return. On failure the in-memory database is restored and blocked_ stays set,
// so the next Save with changes tries again.
bool PrefsStore::Reattach() {
  CloseDb();
  std::string why;
  bool fatal = false;
  if (OpenFile(path_, why, fatal, /*load=*/false)) {
    persistent_ = true;
    blocked_ = false;
    Log::Warning("prefs: \"" + path_.string() + "\" can be written again; saving this session's changes");
    return true;
  }
  CloseDb();
  OpenMemory();
  return false;
}

// Does not save: pending changes are discarded, so call Save first to keep them.
void PrefsStore::Close() {
  std::lock_guard lock(mutex_);
  CloseDb();
  values_.clear();
  dirty_.clear();
  cleared_ = false;
  path_.clear();
  OpenMemory();
}

bool PrefsStore::IsPersistent() const {
  std::lock_guard lock(mutex_);
  return persistent_;
}

std::filesystem::path PrefsStore::Path() const {
  std::lock_guard lock(mutex_);
  return path_;
}

// On failure db_ may still be open, and the caller must run CloseDb. `fatal` tells Open not to
// read values from the file either, because it is damaged or failed the check on existing files.
bool PrefsStore::OpenFile(const std::filesystem::path& path, std::string& why, bool& fatal,
                          bool load) {
  fatal = false;
  std::error_code ec;
  // Taken before anything can create the file, so a failure to make the folder for a new file is
  // not counted as fatal.
  const bool existed = std::filesystem::exists(path, ec);
  if (!CheckExistingFile(path, why)) {
    fatal = existed;
    return false;
  }
  const Fault fault = g_fault;
  const int flags = fault == Fault::ReadOnly ? SQLITE_OPEN_READONLY
                                             : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (fault == Fault::ReadOnly && !existed) {
    why = "its folder is read-only";
    return false;
  }
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    why = ErrText(db_);
    return false;
  }
  // SQLite may quietly open a file read-only when write access is refused, so a successful open
  // does not prove that saves will work.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    why = "it is read-only";
    return false;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Read-only probe first: a damaged file must fail here, before anything is written to it.
  std::string check;
  if (!QueryText(db_, "PRAGMA quick_check", check, why)) {
    fatal = true;
    return false;
  }
  if (check != "ok") {
    why = "it is damaged: " + check;
    fatal = true;
    return false;
  }
  if (fault == Fault::Full) {
    why = kFullText;
    return false;
  }
  std::string mode;
  if (!QueryText(db_, "PRAGMA journal_mode=WAL", mode, why)) return false;
  if (mode != "wal") {
    why = "it cannot use a WAL journal (journal mode \"" + mode + "\")";
    return false;
  }
  if (!Exec(db_, "PRAGMA synchronous=NORMAL", why)) return false;
  return Prepare(why) && (!load || LoadAll(why));
}

// Overwrites db_, so any earlier handle must be closed first. path_ is left alone, which lets
// Reattach find the file later.
bool PrefsStore::OpenMemory() {
  persistent_ = false;
  std::string why;
  if (sqlite3_open_v2(kMemoryPath, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
          SQLITE_OK ||
      !Prepare(why)) {
    // Without SQLite at all the cache still works; saves then just answer false.
    Log::Error("prefs: cannot open an in-memory database: " + (why.empty() ? ErrText(db_) : why));
    CloseDb();
    return false;
  }
  return true;
}

// The table must exist before the two statements are compiled against it. They belong to this
// connection and last until CloseDb; if only one compiles, CloseDb still releases it.
bool PrefsStore::Prepare(std::string& why) {
  if (!Exec(db_, kCreateTable, why)) return false;
  if (sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v3(db_, kErase, -1, SQLITE_PREPARE_PERSISTENT, &erase_, nullptr) !=
          SQLITE_OK) {
    why = ErrText(db_);
    return false;
  }
  return true;
}

// Adds to values_ without clearing it, so callers that need a fresh map clear it first. An error
// midway leaves the rows read so far in the map.
bool PrefsStore::LoadAll(std::string& why) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK) {
    why = ErrText(db_);
    return false;
  }
  size_t skipped = 0;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    switch (sqlite3_column_type(stmt, 1)) {
      case SQLITE_INTEGER:
        values_[key] = static_cast<int64_t>(sqlite3_column_int64(stmt, 1));
        break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        // The explicit length keeps text containing a NUL byte whole.
        values_[key] = std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
        break;
      }
      default:
        ++skipped;
        break;  // not ours to read; left in the file
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    why = ErrText(db_);
    return false;
  }
  if (skipped > 0) {
    Log::Warning("prefs: " + std::to_string(skipped) + " value(s) in \"" + path_.string() +
                 "\" are neither text nor integer and are ignored");
  }
  return true;
}

// Statements are finalized before their connection closes. Null handles are accepted, so calling
// this on an already closed store is harmless.
void PrefsStore::CloseDb() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  upsert_ = nullptr;
  erase_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  persistent_ = false;
}

// The fallback is also returned when the key holds an integer; values are not converted between
// types. FindString does the locking.
std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
  auto v = FindString(key);
  return v ? std::move(*v) : std::string(fallback);
}

int64_t PrefsStore::GetInt(std::string_view key, int64_t fallback) const {
  return FindInt(key).value_or(fallback);
}

std::optional<std::string> PrefsStore::FindString(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}

std::optional<int64_t> PrefsStore::FindInt(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* n = std::get_if<int64_t>(&it->second)) return *n;
  return std::nullopt;
}

bool PrefsStore::Has(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

// Records the key alone; SaveLocked looks up its value later. Ten sets of one key therefore cost
// one write, and a set followed by a delete becomes an erase.
void PrefsStore::MarkDirty(std::string_view key) {
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::string(value));
  } else {
    it->second = std::string(value);
  }
  MarkDirty(key);
}

void PrefsStore::SetInt(std::string_view key, int64_t value) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  MarkDirty(key);
}

void PrefsStore::Delete(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  // An absent key changes nothing and so leaves nothing to save.
  if (it == values_.end()) return;
  values_.erase(it);
  MarkDirty(key);
}

void PrefsStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  // Earlier changes are moot once the whole table is to be emptied. Keys set after this are
  // recorded anew and written after that deletion.
  dirty_.clear();
  cleared_ = true;
}

bool PrefsStore::HasUnsavedChanges() const {
  std::lock_guard lock(mutex_);
  return cleared_ || !dirty_.empty();
}

// Success means the current database took the changes, which may be the in-memory one;
// IsPersistent tells which. After a failure dirty_ and cleared_ are kept, so the next call repeats
// the full set.
bool PrefsStore::Save() {
  std::lock_guard lock(mutex_);
  if (!cleared_ && dirty_.empty()) return true;
  if (blocked_ && !Reattach()) {
    saveFailed_ = true;
    return false;  // told once when the store opened; the changes wait in memory
  }
  if (!db_) return false;
  const bool full = persistent_ && g_fault == Fault::Full;
  if (!full && SaveLocked()) {
    dirty_.clear();
    cleared_ = false;
    saveFailed_ = false;
    return true;
  }
  saveFailed_ = true;
  // Read before the rollback, which would replace the connection's error message.
  std::string why = full ? std::string(kFullText) : ErrText(db_);
  std::string ignored;
  // The result is ignored because there may be no open transaction, for instance when BEGIN itself
  // failed.
  Exec(db_, "ROLLBACK", ignored);
  Log::Error("prefs: saving to \"" + (persistent_ ? path_.string() : std::string(kMemoryPath)) +
             "\" failed (" + why + "); the changes are kept for the next save");
  return false;
}

bool PrefsStore::SaveLocked() {
  std::string why;
  // Takes the write lock up front, so waiting for another writer happens here and not halfway
  // through the changes.
  if (!Exec(db_, "BEGIN IMMEDIATE", why)) return false;
  // Must come before the loop, or it would delete the rows just written.
  if (cleared_ && !Exec(db_, "DELETE FROM prefs", why)) return false;
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    // A recorded key missing from the map was deleted. Erasing a key that never reached the table
    // matches no row and still succeeds.
    sqlite3_stmt* stmt = it == values_.end() ? erase_ : upsert_;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != values_.end()) {
      if (const auto* n = std::get_if<int64_t>(&it->second)) {
        sqlite3_bind_int64(stmt, 2, *n);
      } else {
        const auto& s = std::get<std::string>(it->second);
        // SQLITE_STATIC makes SQLite use the map's own bytes without a copy. They stay valid
        // because the mutex is held and the bindings are cleared before the next key.
        sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // Leaves the transaction open; Save rolls it back.
    if (rc != SQLITE_DONE) return false;
  }
  return Exec(db_, "COMMIT", why);
}

namespace {

PrefsStore*& GlobalStore() {
  static PrefsStore* store = nullptr;  // never destroyed: saves may come late in shutdown
  return store;
}

}  // namespace

// Opens the default file on first use, unless Prefs::Open has already created the store. The
// result of Open is not needed, since the store falls back to memory.
PrefsStore& Prefs::Store() {
  PrefsStore*& store = GlobalStore();
  if (!store) {
    store = new PrefsStore();
    store->Open(App::DataDir() / kFileName);
  }
  return *store;
}

// Reuses the existing object, so references obtained from Store stay valid when the path changes.
bool Prefs::Open(const std::filesystem::path& path) {
  PrefsStore*& store = GlobalStore();
  if (!store) store = new PrefsStore();
  return store->Open(path);
}

}  // namespace brelm::engine
