// Records survive the process: a restart on the same data folder, and SIGKILL at random
// moments while records are being changed and saved.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "data_fixture.h"
#include "src/app/JsonUtil.h"

namespace brelm::testing {
namespace {

// Runs the data child as a separate process on a folder on disk and checks what its saves leave
// there. Spawn starts it with stdout on a pipe; ReadSome and Wait collect its reports. The restart
// test writes in one process and reads in a second. The kill test ends a saving child with
// SIGKILL, then opens the store itself, decodes the records through ValueOf and compares them with
// Expected. The child's churn steps, ValueOf, kKeys and Expected share the record numbers 0 to 11,
// so they must change together.
struct Child {
  pid_t pid = -1;
  int out = -1;  // read end of the child's stdout
};

// The caller owns the returned pid and read end: it must reap the process and close `out`, as Wait
// does.
Child Spawn(const std::vector<std::string>& args) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  Child c;
  c.pid = ::fork();
  if (c.pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    std::vector<char*> argv;
    std::string exe = BRELM_DATA_CHILD;
    argv.push_back(exe.data());
    // execv takes non-const pointers, so the arguments are copied into strings that live until the
    // process image is replaced.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    // Reached only if execv fails. _Exit skips the exit handlers inherited from the parent, and
    // 127 fails the callers' status checks.
    std::_Exit(127);
  }
  ::close(fds[1]);
  c.out = fds[0];
  return c;
}

// Reads what is available (waiting up to `ms` for the first byte).
std::string ReadSome(int fd, int ms) {
  std::string got;
  char buf[4096];
  pollfd p{fd, POLLIN, 0};
  // After the first bytes the timeout drops to 0, so the loop drains the pipe without waiting. End
  // of file also wakes poll, and the zero-byte read ends the loop.
  while (::poll(&p, 1, got.empty() ? ms : 0) > 0) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

// Keeps reading while the child runs, since a full pipe would block its writes and keep it from
// exiting. Returns the raw waitpid status, to be taken apart with WIFEXITED and WEXITSTATUS.
int Wait(Child& c, std::string* output = nullptr) {
  std::string all;
  for (;;) {
    std::string part = ReadSome(c.out, 100);
    if (part.empty()) {
      int status = 0;
      if (::waitpid(c.pid, &status, WNOHANG) == c.pid) {
        // The child may have written between the empty read and its exit, so the pipe is drained
        // once more after reaping.
        all += ReadSome(c.out, 0);
        ::close(c.out);
        if (output) *output = all;
        return status;
      }
    }
    all += part;
  }
}

std::filesystem::path FreshDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() /
             (std::string("brelm-") + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(RestartTest, ASecondProcessReadsEveryChangedValue) {
  auto dir = FreshDir("restart");
  Child writer = Spawn({"write", dir.string()});
  int status = Wait(writer);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  Child reader = Spawn({"read", dir.string()});
  std::string out;
  status = Wait(reader, &out);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::map<std::string, int> values;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = std::stoi(line.substr(eq + 1));
  }
  // New-player values plus the writer's changes: coins 200 + 345 = 545, level 1 + 2 = 3, item
  // 10002 3 + 4 = 7; item 10008 is not in the starter list, so 0 + 6 = 6. Comparing whole maps
  // also catches a missing or extra line.
  const std::map<std::string, int> want = {{"coin", 545},     {"energy", 2},     {"lv", 3},
                                           {"props10002", 7}, {"props10008", 6}, {"area", 3},
                                           {"area_old", 1},   {"music", 0},      {"language", 11}};
  EXPECT_EQ(values, want);
  std::filesystem::remove_all(dir);
}

// Decodes one stored record from the file the child wrote.
template <class R>
std::optional<R> Decode(engine::PrefsStore& store, const std::string& key) {
  std::string text = store.GetString(key, "");
  if (text.empty()) return std::nullopt;
  auto json = AESUtil::Decrypt(text, RecordStore::AesIv(), RecordStore::AesKey());
  if (!json) return std::nullopt;
  return JsonUtil::FormatJson<R>(*json);
}

// The value step `i` leaves in its record, read back from the store; nullopt when the record
// does not decode.
std::optional<long> ValueOf(engine::PrefsStore& s, int record) {
  auto v = [](auto r, auto f) -> std::optional<long> {
    if (!r) return std::nullopt;
    return static_cast<long>(f(*r));
  };
  switch (record) {
    case 0:
      return v(Decode<GameUser>(s, "GameUser_"), [](auto& r) { return r.Lv; });
    case 1:
      return v(Decode<Record>(s, "RecordData_"), [](auto& r) { return r.LevelFailNum; });
    case 2:
      return v(Decode<Area>(s, "AreaData_"), [](auto& r) { return r.AreaIndex; });
    case 3:
      return v(Decode<Set>(s, "SetData_"), [](auto& r) { return r.LanguageType; });
    case 4:
      return v(Decode<Pass>(s, "PassportData_"), [](auto& r) { return r.TaskNum; });
    case 5:
      return v(Decode<Collect>(s, "CollectData_"), [](auto& r) { return r.NewAddIcon; });
    case 6:
      return v(Decode<Treasure>(s, "TreasureData_"), [](auto& r) { return r.GetIndex; });
    case 7:
      return v(Decode<HomeGift>(s, "HomeGiftData_"), [](auto& r) { return r.rookieIndex; });
    case 8:
      return v(Decode<SaveKingData>(s, "SaveKingData_"), [](auto& r) { return r.Level; });
    case 9:
      return v(Decode<Achievement>(s, "AchievementData_"), [](auto& r) { return r.ToDayInterval; });
    case 10:
      return v(Decode<Activity>(s, "ActivityData_"), [](auto& r) { return r.GuideID; });
    case 11:
      // Row 0 is item 10001, first in the starter list and the one the churn step adds to.
      return v(Decode<std::vector<Props>>(s, "Props_"), [](auto& r) { return r[0].PropsNum; });
  }
  return std::nullopt;
}

const char* const kKeys[] = {"GameUser_",     "RecordData_",      "AreaData_",     "SetData_",
                             "PassportData_", "CollectData_",     "TreasureData_", "HomeGiftData_",
                             "SaveKingData_", "AchievementData_", "ActivityData_", "Props_"};

// What the stored records must hold: per record, the value of the last step that touched it
// (the inventory row counts its steps: each added 1 to the starter count of 3).
struct Expected {
  std::map<int, long> value;
  long inventory = 3;
  // Step 1000 gives 1000 % 12 = 4, so record 4 must hold 1000; step 1007 gives 11 and only raises
  // the inventory count.
  void Apply(long step) {
    int r = static_cast<int>(step % 12);
    if (r == 11)
      ++inventory;
    else
      value[r] = step;
  }
  std::optional<long> Of(int r) const {
    if (r == 11) return inventory;
    auto it = value.find(r);
    if (it == value.end()) return std::nullopt;
    return it->second;
  }
};

TEST(KillTest, EveryRecordHoldsItsLastCompletedSave) {
  // This process decrypts the records too, so it needs the record key from the settings.
  LoadSettingsOnce();
  auto dir = FreshDir("kill");
  std::mt19937 rng(20240301);
  constexpr int kKills = 200;
  constexpr int kRecords = 12;
  Expected state;
  int survived = 0;
  long records_checked = 0;
  long saves_completed = 0;

  for (int round = 0; round < kKills; ++round) {
    // Rounds start 100000 steps apart (1000, 101000, 201000), so a value left from an earlier
    // round is not mistaken for a new one.
    const long base = 1000 + static_cast<long>(round) * 100000;
    Child c = Spawn({"churn", dir.string(), std::to_string(base)});
    // Waiting for the first report puts the kill after loading, while records are being changed.
    std::string out = ReadSome(c.out, 10000);  // running and saving
    ASSERT_FALSE(out.empty()) << "round " << round << ": the child never saved";
    ::usleep(std::uniform_int_distribution<int>(0, 20000)(rng));
    ::kill(c.pid, SIGKILL);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Reports written before the kill stay in the pipe after the child is gone.
    out += ReadSome(c.out, 0);
    ::close(c.out);

    // Only whole lines were reported; the last one is the last save known to be complete.
    out.erase(out.rfind('\n') + 1);
    ASSERT_FALSE(out.empty());
    // Starting at size - 2 steps over the final newline: in "1000\n1001\n" the search finds index
    // 4, and the number begins at 5.
    size_t from = out.rfind('\n', out.size() - 2);
    const long last = std::stol(out.substr(from == std::string::npos ? 0 : from + 1));
    ASSERT_GE(last, base);
    saves_completed += last - base + 1;

    Expected sure = state;
    for (long i = base; i <= last; ++i) sure.Apply(i);
    // A step is reported only after its setter returns, so at most one step beyond `last` can be
    // on disk, and `sure` and `maybe` differ in one record only.
    Expected maybe = sure;  // the next save may have completed before its report
    maybe.Apply(last + 1);

    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(dir / engine::Prefs::kFileName));
    for (int r = 0; r < kRecords; ++r) {
      const bool stored = store.Has(kKeys[r]);
      std::optional<long> got = ValueOf(store, r);
      if (!stored && !sure.Of(r) && !maybe.Of(r)) continue;  // written at its first change
      ASSERT_TRUE(got) << "round " << round << ": " << kKeys[r] << " does not decode";
      ++records_checked;
      if (!sure.Of(r) && !maybe.Of(r)) continue;  // still the new player's default
      ASSERT_TRUE(got == sure.Of(r) || got == maybe.Of(r))
          << "round " << round << ": " << kKeys[r] << " holds " << *got << ", expected "
          << sure.Of(r).value_or(-1) << " (or " << maybe.Of(r).value_or(-1) << ")";
    }
    // The next child continues from what is on disk, so the model must follow it. If the count was
    // 40 and the unreported step made it 41, keeping 40 would leave later rounds one short.
    const int next = static_cast<int>((last + 1) % kRecords);
    state =
        ValueOf(store, next) == maybe.Of(next) && maybe.Of(next) != sure.Of(next) ? maybe : sure;
    ++survived;
  }
  std::printf("[ KILLS    ] %d SIGKILLs survived, %ld records checked, %ld saves completed\n",
              survived, records_checked, saves_completed);
  RecordProperty("kills_survived", survived);
  RecordProperty("records_checked", static_cast<int>(records_checked));
  EXPECT_EQ(survived, kKills);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace brelm::testing
