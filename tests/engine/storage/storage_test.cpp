/*
 * Real database files in a temporary folder are written, closed, reopened and damaged here to pin
 * down what PrefsStore promises about them. The usual path is to open a store, set or delete keys
 * in memory, commit them with Save, then read them back through a second store or through SQLite
 * directly. Changes count as stored only after a Save that returned true, so the tests close or
 * bypass the first store before they judge the disk. Further cases cover files that cannot be
 * used, cannot be written or are locked, and a writer process killed mid-save. The last test
 * drives the process-wide Prefs front over the same kind of file.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/storage/storage.h"

namespace brelm::engine {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, named after the process id and the test, so test processes
// running side by side do not share a database.
class PrefsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("brelm_storage_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An aborted run skips TearDown, and process ids come round again, so leftovers under the same
    // name are cleared before the folder is made.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path File() const { return dir_ / "prefs.db"; }

  static std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before a store opens it. Writing a std::string goes by length and keeps NUL bytes.
  static void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // Asks SQLite itself, outside the store.
  static std::string Pragma(const fs::path& p, const char* sql) {
    sqlite3* db = nullptr;
    std::string out = "(open failed)";
    // Without the CREATE flag a missing file is an error, so asking about a database cannot bring
    // one into being.
    if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
          sqlite3_step(stmt) == SQLITE_ROW) {
        // The column text belongs to the statement, so it is copied into the string before
        // finalize releases it.
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      } else {
        out = sqlite3_errmsg(db);
      }
      sqlite3_finalize(stmt);
    }
    // SQLite can hand back a handle even when opening failed, so the close sits outside the
    // success branch; closing null does nothing. The statement has to be finalized first, or the
    // close would be refused as busy.
    sqlite3_close(db);
    return out;
  }

  fs::path dir_;
};

TEST_F(PrefsFile, ValuesSurviveReopeningWithTheirTypes) {
  // The explicit length of 3 keeps the NUL inside "a\0b"; a plain C string would stop after "a".
  // The long middle and the multi-byte tail show that neither size nor encoding cuts the value
  // short.
  const std::string blob = std::string("a\0b", 3) + std::string(4096, 'z') + "末尾";
  {
    PrefsStore s;
    ASSERT_TRUE(s.Open(File()));
    EXPECT_TRUE(s.IsPersistent());
    s.SetString("text", "你好");
    s.SetString("empty", "");
    s.SetString("blob", blob);
    s.SetInt("zero", 0);
    s.SetInt("big", int64_t{1} << 40);
    s.SetInt("min", std::numeric_limits<int64_t>::min());
    s.SetInt("max", std::numeric_limits<int64_t>::max());
    s.SetInt("number_text", 5);
    s.SetString("number_text", "5");  // a later set of the other type replaces it
    s.SetString("gone", "x");
    // Committing "gone" first makes the later Delete remove a stored row. Deleted before any save,
    // it would only cancel a pending change.
    ASSERT_TRUE(s.Save());
    s.Delete("gone");
    ASSERT_TRUE(s.Save());
    // The store goes out of scope right after this, so the check on "unsaved" below shows that
    // destruction does not save by itself.
    s.SetString("unsaved", "dropped");  // never saved
  }
  // WAL mode is recorded in the database file, which is why a separate connection still sees it
  // after the store has closed.
  EXPECT_EQ(Pragma(File(), "PRAGMA journal_mode"), "wal");

  PrefsStore s;
  ASSERT_TRUE(s.Open(File()));
  EXPECT_EQ(s.GetString("text"), "你好");
  EXPECT_TRUE(s.Has("empty"));
  // The fallback differs from the stored value, so an empty string read from disk cannot be
  // confused with a missing key. The zero below uses 7 in the same way.
  EXPECT_EQ(s.GetString("empty", "fb"), "");
  EXPECT_EQ(s.GetString("blob"), blob);
  EXPECT_EQ(s.GetInt("zero", 7), 0);
  EXPECT_EQ(s.GetInt("big"), int64_t{1} << 40);
  EXPECT_EQ(s.GetInt("min"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(s.GetInt("max"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(s.GetString("number_text"), "5");
  EXPECT_FALSE(s.Has("gone"));
  EXPECT_FALSE(s.Has("unsaved"));
}

TEST_F(PrefsFile, TypeMismatchOrAbsenceAnswersTheDefault) {
  PrefsStore s;
  ASSERT_TRUE(s.Open(":memory:"));
  s.SetString("s", "12");
  s.SetInt("i", 12);
  // Values are not converted between types: the text "12" is not parsed as a number, and the
  // integer 12 below is not printed as text.
  EXPECT_EQ(s.GetInt("s", -1), -1);
  EXPECT_EQ(s.GetString("i", "fb"), "fb");
  EXPECT_EQ(s.GetInt("none", 3), 3);
  EXPECT_EQ(s.GetString("none", "d"), "d");
  EXPECT_FALSE(s.FindInt("s"));
  EXPECT_TRUE(s.Has("s"));
  EXPECT_TRUE(s.Save());
}

TEST_F(PrefsFile, DeleteAllThenSetKeepsOnlyTheNewValues) {
  {
    PrefsStore s;
    ASSERT_TRUE(s.Open(File()));
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    ASSERT_TRUE(s.Save());
    // DeleteAll and the following set go out in one Save, so their order matters: clearing last
    // would lose "c", and forgetting the clear would bring "a" and "b" back.
    s.DeleteAll();
    s.SetInt("c", 3);
    EXPECT_TRUE(s.HasUnsavedChanges());
    ASSERT_TRUE(s.Save());
    EXPECT_FALSE(s.HasUnsavedChanges());
  }
  PrefsStore s;
  ASSERT_TRUE(s.Open(File()));
  EXPECT_FALSE(s.Has("a"));
  EXPECT_FALSE(s.Has("b"));
  EXPECT_EQ(s.GetInt("c"), 3);
}

TEST_F(PrefsFile, UnusableFilesAreLeftUntouchedAndTheSessionRunsInMemory) {
  fs::create_directories(dir_ / "a_folder");
  WriteBytes(dir_ / "blocker", "a file where a folder should be");
  // The 16 header bytes plus 4080 of junk make 4096 bytes that start like a database, so a check
  // of the opening bytes alone would accept the file.
  std::string header_then_junk = std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a');
  struct Case {
    std::string name;
    fs::path path;
    std::string bytes;  // written first when not empty
  };
  const Case cases[] = {
      {"text file", dir_ / "text.db", "{\"GameUser_\":\"not a database\"}"},
      {"short file", dir_ / "short.db", "SQLite"},
      {"damaged database", dir_ / "damaged.db", header_then_junk},
      {"a folder", dir_ / "a_folder", ""},
      {"folder blocked by a file", dir_ / "blocker" / "prefs.db", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.bytes.empty()) WriteBytes(c.path, c.bytes);
    ScopedLogCapture log;
    {
      // The inner scope closes the store before the bytes are compared, so anything written while
      // closing would be caught as well.
      PrefsStore s;
      EXPECT_FALSE(s.Open(c.path));
      EXPECT_FALSE(s.IsPersistent());
      // One failed open gives one log line, however many steps failed inside it. The assertion
      // also guards the index used below.
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
      EXPECT_NE(log.Lines()[0].text.find(c.path.string()), std::string::npos)
          << log.Lines()[0].text;
      s.SetString("k", "v");
      // In the in-memory fallback Save still reports success, although nothing reaches the disk.
      EXPECT_TRUE(s.Save());
      EXPECT_EQ(s.GetString("k"), "v");
    }
    if (!c.bytes.empty()) {
      EXPECT_EQ(ReadBytes(c.path), c.bytes);
    }
    EXPECT_FALSE(fs::exists(c.path.string() + "-wal"));
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "a_folder"));
  EXPECT_TRUE(fs::is_empty(dir_ / "a_folder"));
  EXPECT_EQ(ReadBytes(dir_ / "blocker"), "a file where a folder should be");
}

// A sound file that cannot be written is read, not replaced by a new player: its values are
// served and the session's changes reach it once it can be written again.
TEST_F(PrefsFile, ReadOnlyOrFullFileServesItsValuesAndSavesWhenWritableAgain) {
  const struct {
    const char* name;
    PrefsStore::Fault fault;
  } cases[] = {{"read-only folder", PrefsStore::Fault::ReadOnly},
               {"full disk", PrefsStore::Fault::Full}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(File());
    {
      PrefsStore s;
      ASSERT_TRUE(s.Open(File()));
      s.SetInt("lv", 2);
      s.SetString("name", "kept");
      ASSERT_TRUE(s.Save());
    }
    const std::string before = ReadBytes(File());
    // The fault is set through a static call, not on one store, so it has to be in place before
    // the Open below and be cleared again before the save that should succeed.
    PrefsStore::InjectFault(c.fault);
    PrefsStore s;
    {
      ScopedLogCapture log;
      // False here means the file could not be opened for writing; its values are still loaded,
      // unlike the unusable files above, where the session starts without them.
      EXPECT_FALSE(s.Open(File()));
      EXPECT_EQ(log.Count(File().string(), LogLevel::Error), 1u);
    }
    EXPECT_TRUE(s.WriteBlocked());
    EXPECT_EQ(s.GetInt("lv"), 2);
    EXPECT_EQ(s.GetString("name"), "kept");
    s.SetInt("lv", 3);
    EXPECT_FALSE(s.Save());
    // The second attempt shows that a failed save does not use up the pending change: "lv" stays 3
    // in memory while the file keeps its old bytes.
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(s.HasUnsavedChanges());
    EXPECT_EQ(s.GetInt("lv"), 3);
    EXPECT_EQ(ReadBytes(File()), before);

    PrefsStore::InjectFault(PrefsStore::Fault::None);
    // The same store object recovers without being reopened, and its own Save is what lifts the
    // blocked state.
    EXPECT_TRUE(s.Save());
    EXPECT_FALSE(s.WriteBlocked());
    EXPECT_TRUE(s.IsPersistent());
    PrefsStore again;
    ASSERT_TRUE(again.Open(File()));
    EXPECT_EQ(again.GetInt("lv"), 3);
    EXPECT_EQ(again.GetString("name"), "kept");
  }
}

TEST_F(PrefsFile, EmptyFileAndMissingFoldersBecomeANewStore) {
  // SQLite takes a file of zero bytes for a new, empty database, so this must not be handled as
  // damage.
  WriteBytes(File(), "");
  PrefsStore s;
  EXPECT_TRUE(s.Open(File()));
  s.SetInt("x", 1);
  EXPECT_TRUE(s.Save());
  fs::path nested = dir_ / "deep" / "er" / "prefs.db";
  // Opening another path on the same object moves it to that file, creating the two missing
  // folders on the way. The reads below find "x" and "y" in their own files.
  EXPECT_TRUE(s.Open(nested));
  s.SetInt("y", 2);
  EXPECT_TRUE(s.Save());
  PrefsStore again;
  ASSERT_TRUE(again.Open(nested));
  EXPECT_EQ(again.GetInt("y"), 2);
  ASSERT_TRUE(again.Open(File()));
  EXPECT_EQ(again.GetInt("x"), 1);
}

TEST_F(PrefsFile, FailedSaveKeepsChangesForTheNextSave) {
  PrefsStore s;
  ASSERT_TRUE(s.Open(File()));
  s.SetInt("n", 1);
  ASSERT_TRUE(s.Save());

  // Another connection holds the write lock past the store's busy wait.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and leave
  // the store free to save.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  s.SetInt("n", 2);
  {
    ScopedLogCapture log;
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(log.Count(File().string(), LogLevel::Error), 1u);
  }
  EXPECT_TRUE(s.HasUnsavedChanges());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_TRUE(s.Save());
  PrefsStore again;
  ASSERT_TRUE(again.Open(File()));
  EXPECT_EQ(again.GetInt("n"), 2);
}

// The text depends on the counter alone, so the parent can rebuild the expected blob from the
// stored counter. For 1 it starts "1:", then 'a' + (1 + 2) % 26 = 'd', 'e' and so on up to 4096
// bytes.
std::string BlobFor(int64_t i) {
  std::string s = std::to_string(i) + ":";
  while (s.size() < 4096) s += static_cast<char>('a' + (i + static_cast<int64_t>(s.size())) % 26);
  return s;
}

// A child saves in a loop and reports each committed counter through a pipe; it is killed at
// random moments. Every reopen must find a sound file whose values all come from one save.
TEST_F(PrefsFile, KilledWriterLeavesTheLastCommitIntact) {
  // The fixed seed repeats the same delays on each run, though where the kill lands still depends
  // on scheduling.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delay_us(200, 30000);
  int64_t committed_total = 0;
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      PrefsStore s;
      // _exit leaves without running the exit handlers and buffered output inherited from the test
      // process. Codes 2, 3 and 4 tell a failed open, save and report apart.
      if (!s.Open(File())) _exit(2);
      // The file is kept between rounds, so counting goes on from the last committed value.
      for (int64_t i = s.GetInt("counter", 0) + 1;; ++i) {
        s.SetInt("counter", i);
        s.SetString("blob", BlobFor(i));
        // Each save leaves a pattern tied to its counter: 10 stores key3 = "10" and removes
        // "gone", 11 stores key4 = "11" and sets "gone" to 11. A mix of two saves would break it.
        s.SetString("key" + std::to_string(i % 7), std::to_string(i));
        if (i % 5 == 0) {
          s.Delete("gone");
        } else {
          s.SetInt("gone", i);
        }
        if (!s.Save()) _exit(3);
        // The counter is reported only after Save succeeded, so a number in the pipe is a promise
        // that the file must hold at least that save.
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
      }
    }
    // While the parent kept its own write end open, the read loop below would never reach end of
    // file and would hang.
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Death by signal shows the child was still saving when it was stopped; a child that gave up
    // by itself fails here with its exit code.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

    int64_t last = -1;
    int64_t value = 0;
    while (read(fds[0], &value, sizeof value) == sizeof value) last = value;
    close(fds[0]);

    EXPECT_EQ(Pragma(File(), "PRAGMA integrity_check"), "ok");
    PrefsStore s;
    ASSERT_TRUE(s.Open(File()));
    int64_t c = s.GetInt("counter", 0);
    if (last >= 0) {
      // The save in flight at the kill may or may not have committed.
      EXPECT_TRUE(c == last || c == last + 1) << "stored " << c << ", last reported " << last;
      committed_total += last;
    }
    if (c == 0) continue;  // killed before its first commit
    EXPECT_EQ(s.GetString("blob"), BlobFor(c));
    EXPECT_EQ(s.GetString("key" + std::to_string(c % 7)), std::to_string(c));
    if (c % 5 == 0) {
      EXPECT_FALSE(s.Has("gone"));
    } else {
      EXPECT_EQ(s.GetInt("gone"), c);
    }
  }
  // Without this the test could pass with each child killed before it had reported a save.
  EXPECT_GT(committed_total, 0) << "the writer never committed anything";
}

TEST(Prefs, ProcessWideStoreStartsInTheDataFolder) {
  fs::path dir = fs::temp_directory_path() / ("brelm_prefs_facade_" + std::to_string(getpid()));
  fs::remove_all(dir);
  App::SetDataDir(dir);
  // The path is asked for before any Open call, so the first use of the process-wide store has to
  // choose the file from the data folder set above.
  EXPECT_EQ(Prefs::Store().Path(), App::DataDir() / "prefs.db");
  Prefs::SetInt("GameUser_lv", 3);
  Prefs::SetString("UserLocalDataKey", "");
  ASSERT_TRUE(Prefs::Save());

  ASSERT_TRUE(Prefs::Open(dir / "other.db"));
  // Open switches the one shared store to another file, and keys of the previous file must not
  // show through.
  EXPECT_FALSE(Prefs::HasKey("GameUser_lv"));
  ASSERT_TRUE(Prefs::Open(dir / "prefs.db"));
  EXPECT_EQ(Prefs::GetInt("GameUser_lv"), 3);
  EXPECT_TRUE(Prefs::HasKey("UserLocalDataKey"));
  Prefs::DeleteKey("GameUser_lv");
  EXPECT_EQ(Prefs::GetInt("GameUser_lv", -1), -1);
  // Moving to memory lets go of the file before its folder is removed, and keeps later use in this
  // process away from it.
  ASSERT_TRUE(Prefs::Open(":memory:"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace brelm::engine
