/*
 * Checks the default player name and the city icon that NameController picks from two JSON tables.
 * MakeRoot writes the tables into a temporary asset folder and points the asset store there; the
 * answers then arrive through callbacks while the loop runs frames. Answers are remembered by the
 * single instance, so each set of tables gets its own child process.
 */
#include "src/team/NameController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/assets.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "tests/src/start/fork_run.h"

namespace brelm {
namespace {

namespace fs = std::filesystem;

// An asset root holding only the name tables given (null: the table is missing).
fs::path MakeRoot(const char* names, const char* cities) {
  // The process id keeps the folders of different child processes apart.
  fs::path root = fs::temp_directory_path() / ("brelm_names_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Assets/Config/JsonCnf/name");
  if (names) std::ofstream(root / "Assets/Config/JsonCnf/name/NameLibrary.json") << names;
  if (cities) std::ofstream(root / "Assets/Config/JsonCnf/name/CityLibrary.json") << cities;
  engine::Loop::Get().SetClock(std::make_shared<engine::VirtualClock>());
  engine::AssetStore::Get().SetRoot(root);
  return root;
}

std::string AskName() {
  std::string got;
  int calls = 0;
  // The callback refers to local variables, so it must have run before the function returns; three
  // frames are given, and it has to come exactly once.
  NameController::Instance().InitUserNameFun([&](std::string n) { got = n, ++calls; });
  engine::Loop::Get().RunFrames(3);
  EXPECT_EQ(calls, 1);
  return got;
}

TEST(NameController, DefaultNameFromTheTableTrimmed) {
  testing::RunInChild([] {
    // Both rows trim to the same name, so the result does not depend on which one is picked.
    fs::path root = MakeRoot(R"([{"Name": "  Mia  "}, {"Name": "Mia"}])", nullptr);
    EXPECT_EQ(AskName(), "Mia");
    EXPECT_EQ(AskName(), "Mia");  // answered from memory
    fs::remove_all(root);
  });
}

TEST(NameController, MissingOrEmptyOrBrokenTableGivesPlayer) {
  // The cast gives the null entry the same type as the strings, without which the list's element
  // type could not be deduced.
  for (const char* table : {static_cast<const char*>(nullptr), "[]", "{\"Name\": 3}", "[{\"Nom\": \"x\"}]"}) {
    testing::RunInChild([table] {
      fs::path root = MakeRoot(table, nullptr);
      engine::ScopedLogCapture log;
      EXPECT_EQ(AskName(), "Player");
      EXPECT_EQ(log.Count("GetRandomName获取名称错误", engine::LogLevel::Error), 1u);
      fs::remove_all(root);
    });
  }
}

TEST(NameController, CityIconIsTheCodeWhenListed) {
  testing::RunInChild([] {
    fs::path root = MakeRoot(nullptr, R"([{"Name": "cn"}, {"Name": "de"}])");
    auto ask = [](const char* code) {
      std::string got;
      NameController::Instance().JudgeCityIcon(code, [&](std::string icon) { got = icon; });
      engine::Loop::Get().RunFrames(3);
      return got;
    };
    EXPECT_EQ(ask("de"), "de");
    // An unlisted code gets one of three fallback icons; repeated asking gives each of them a
    // chance to turn up.
    for (int i = 0; i < 30; ++i) {
      std::string other = ask("zz");
      EXPECT_TRUE(other == "el_1" || other == "el_2" || other == "el_3") << other;
    }
    fs::remove_all(root);
  });
}

}  // namespace
}  // namespace brelm
