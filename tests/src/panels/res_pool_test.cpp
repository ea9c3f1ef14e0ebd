/*
 * Drives the resource manager and the object pool against small files that the fixtures write into
 * a test asset folder. Each fixture writes its files and then points the asset store at that
 * folder. The loading tests start a request, step frames so its callback can run, and compare
 * callback counts, results and captured log lines. The pool tests first spawn and later return
 * objects through ResManager, then ask ObjectPool itself for idle counts and reuse, since both
 * work on the same pools. The ResSplit tests call the static parsers directly and need no frames.
 */
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "tests/src/panels/panel_fixture.h"

namespace brelm::paneltest {
namespace {

using engine::LogLevel;
using engine::ScopedLogCapture;

struct Row {
  std::string path;
  int LoadType = 0;
  BRELM_JSON_FIELDS(Row, BRELM_FIELD(path), BRELM_FIELD(LoadType))
};

class ResTest : public PanelEnv {
 protected:
  void SetUp() override {
    PanelEnv::SetUp();
    assets_.Write("Assets/T/a.txt", "a");
    assets_.Write("Assets/T/b.txt", "b");
    assets_.Write("Assets/T/c.txt", "c");
    // The capital P in "Path" exercises the caseless key match. The second row has a null path,
    // which must leave the field at its empty default.
    assets_.Write("Assets/T/rows.json", R"([{"Path": "x", "LoadType": 1}, {"path": null}])");
    // Cut off after the key, so this file is found but cannot be parsed, unlike a path that does
    // not exist.
    assets_.Write("Assets/T/broken.json", R"([{"Path": )");
    engine::AssetStore::Get().SetRoot(assets_.path());
  }
  ResManager& R() { return ResManager::Instance(); }
};

TEST_F(ResTest, ABatchCompletesOnceOnItsLastArrivalWhenThatOneIsWhole) {
  struct Case {
    const char* name;
    std::vector<std::string> paths;
    int completions;
    const char* countError;  // the error line with the count left, or none
  };
  // The count in the error line is what is left after the failed arrival. With three paths, a
  // failure in second place leaves 1, and the third arrival still completes the batch. A failure
  // in last place leaves 0 with no good arrival to follow, so nothing completes. An empty list has
  // no arrival at all.
  const Case cases[] = {
      {"all three", {"Assets/T/a.txt", "Assets/T/b.txt", "Assets/T/c.txt"}, 1, nullptr},
      {"second missing", {"Assets/T/a.txt", "Assets/T/none.txt", "Assets/T/c.txt"}, 1,
       "加载资源错误Count：1"},
      {"last missing", {"Assets/T/a.txt", "Assets/T/b.txt", "Assets/T/none.txt"}, 0,
       "加载资源错误Count：0"},
      {"empty list", {}, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedLogCapture log;
    int done = 0;
    R().Loads<engine::TextAsset>(c.paths, [&] { ++done; });
    Frames(5);
    EXPECT_EQ(done, c.completions);
    EXPECT_EQ(log.Count("加载资源错误Count：", LogLevel::Error), c.countError ? 1u : 0u);
    // The check above counts error lines with any number; this one pins the number, so together
    // they demand exactly one line with the right count.
    if (c.countError) EXPECT_EQ(log.Count(c.countError, LogLevel::Error), 1u);
  }
  EXPECT_TRUE(R().ResValues.empty());  // batches only warm the store
}

TEST_F(ResTest, ASingleLoadRegistersOnceAndCallsBackEachTime) {
  int calls = 0;
  // The second request goes out before a frame has passed, while the first is still unanswered.
  // Both callbacks must run, yet only one entry may be stored.
  for (int i = 0; i < 2; ++i)
    R().Load<engine::TextAsset>("Assets/T/a.txt", [&](auto) { ++calls; },
                                ResLoadType::ADDRESS_ABLES);
  Frames(3);
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(R().ResValues.size(), 1u);
  EXPECT_EQ(R().ResValues.begin()->second.path, "Assets/T/a.txt");
  // The stored name is the file name without folder or extension.
  EXPECT_EQ(R().ResValues.begin()->second.name, "a");
}

TEST_F(ResTest, FailedSingleLoadsNeverCallBack) {
  struct Case {
    const char* path;
    ResLoadType type;
    bool infoLine;
  };
  // A missing file, a path that climbs out of the asset folder, and an unknown name of the NONE
  // kind. All three reach the failure callback, but the last writes no info line.
  for (const Case& c : {Case{"Assets/T/none.txt", ResLoadType::ADDRESS_ABLES, true},
                        Case{"Assets/../outside.txt", ResLoadType::ADDRESS_ABLES, true},
                        Case{"NoSuchResource", ResLoadType::NONE, false}}) {
    SCOPED_TRACE(c.path);
    ScopedLogCapture log;
    bool called = false, failed = false;
    R().Load<engine::TextAsset>(c.path, [&](auto) { called = true; }, c.type,
                                [&](const std::string&, const std::string&) { failed = true; });
    Frames(3);
    EXPECT_FALSE(called);
    EXPECT_TRUE(failed);
    EXPECT_EQ(log.Count(std::string("加载资源错误：") + c.path + "===Failed", LogLevel::Info),
              c.infoLine ? 1u : 0u);
  }
}

TEST_F(ResTest, LoadJsonMatchesKeysWithoutCaseAndSkipsNulls) {
  std::vector<Row> rows;
  bool called = false;
  R().LoadJson<std::vector<Row>>("Assets/T/rows.json", [&](const std::vector<Row>& r) {
    rows = r;
    called = true;
  }, ResLoadType::ADDRESS_ABLES);
  EXPECT_FALSE(called);  // the asset store answers on a later frame
  Frames(3);
  ASSERT_TRUE(called);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].path, "x");
  EXPECT_EQ(rows[0].LoadType, 1);
  EXPECT_EQ(rows[1].path, "");

  // Built-in tables answer before LoadJson returns.
  bool now = false;
  R().LoadJson<std::map<std::string, UIPanelInfo>>(
      "UIPathInfo", [&](const std::map<std::string, UIPanelInfo>& m) { now = m.count("UIWait"); },
      ResLoadType::NONE);
  EXPECT_TRUE(now);
}

TEST_F(ResTest, LoadJsonFailuresLogTwiceAndNeverCallBack) {
  for (const char* path : {"Assets/T/broken.json", "Assets/T/none.json"}) {
    SCOPED_TRACE(path);
    ScopedLogCapture log;
    bool called = false;
    R().LoadJson<std::vector<Row>>(path, [&](const std::vector<Row>&) { called = true; },
                                   ResLoadType::ADDRESS_ABLES);
    Frames(3);
    EXPECT_FALSE(called);
    auto lines = log.Lines();
    // Stops the test before size() - 2 could wrap around on a shorter list.
    ASSERT_GE(lines.size(), 2u);
    // The line naming the path comes last, after a separate error line, whether the file was
    // missing or failed to parse.
    EXPECT_EQ(lines.back().text, std::string("LoadJson==========") + path);
    EXPECT_EQ(lines.back().level, LogLevel::Error);
    EXPECT_EQ(lines[lines.size() - 2].level, LogLevel::Error);
  }
}

TEST(ResSplit, CharRowsAreTrimmedPerLineNotPerItem) {
  // Splitting at newlines gives " a,b ,,c", a lone carriage return, "d , e" and blank lines. Blank
  // lines are dropped before trimming, so the carriage return survives as a row without items.
  // Trimming touches only the ends of a line, which is why "b " keeps its space, and the empty
  // item between two commas is dropped.
  auto rows = ResManager::ParseChar(" a,b ,,c\n\r\nd , e\n\n");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"a", "b ", "c"}));
  EXPECT_TRUE(rows[1].empty());  // a line of only a carriage return
  EXPECT_EQ(rows[2], (std::vector<std::string>{"d ", " e"}));
  EXPECT_TRUE(ResManager::ParseChar("\n\n").empty());
}

TEST(ResSplit, StrSplitsOnlyAtCommas) {
  // Carriage returns vanish and empty items are dropped, but newlines stay inside the items.
  auto items = ResManager::ParseStr("a\r\nb,,c\n");
  EXPECT_EQ(items, (std::vector<std::string>{"a\nb", "c\n"}));
}

TEST(ResSplit, IntLinesAcceptSpacesAndSignsAndRejectTheRest) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<int32_t> values;
  };
  // 2147483648 is one above the largest int32_t, so it is refused rather than wrapped. Blank lines
  // are skipped, and an empty text succeeds with no values.
  for (const Case& c : {Case{" 12 \r\n-3\n+4\n\n", true, {12, -3, 4}},
                        Case{"1\nx\n", false, {}},
                        Case{"2147483648\n", false, {}},
                        Case{"1.5\n", false, {}},
                        Case{"", true, {}}}) {
    SCOPED_TRACE(c.text);
    std::vector<int32_t> out;
    EXPECT_EQ(ResManager::ParseInt(c.text, out), c.ok);
    // After a refusal the content of out is left open, so callers must not rely on it.
    if (c.ok) EXPECT_EQ(out, c.values);
  }
}

TEST_F(ResTest, SplitLoadersLogAnEmptyTableAndStillCallBack) {
  assets_.Write("Assets/T/empty.txt", "\n\n");
  engine::AssetStore::Get().SetRoot(assets_.path());
  ScopedLogCapture log;
  bool called = false;
  // The flag turns true only if the callback runs and the table it gets is empty.
  R().SplitChar("Assets/T/empty.txt", [&](const auto& rows) { called = rows.empty(); });
  Frames(3);
  EXPECT_TRUE(called);
  EXPECT_EQ(log.Count("array.Count == 0:Assets/T/empty.txt", LogLevel::Error), 1u);
}

class PoolTest : public PanelEnv {
 protected:
  void SetUp() override {
    PanelEnv::SetUp();
    assets_.Write("Assets/UIPrefab/level/GameItem.prefab",
                  R"({"name": "GameItem", "components": [{"type": "Image"}]})");
    engine::AssetStore::Get().SetRoot(assets_.path());
  }
  // The path leaves out the .prefab extension that the file on disk has. The name is also the key
  // under which the pool is found.
  PoolProperty item{"GameItem", "Assets/UIPrefab/level/GameItem", ResLoadType::ADDRESS_ABLES};
  // Waits for the callback and returns null if the wait ends without an object, so callers check
  // the result first.
  engine::GameObject* Spawn() {
    engine::GameObject* got = nullptr;
    ResManager::Instance().LoadPools(item, [&](engine::GameObject* o) { got = o; });
    RunUntil([&] { return got != nullptr; });
    return got;
  }
};

TEST_F(PoolTest, AnEmptyPoolMakesObjectsAReturnedOneComesBackAtOnceLastInFirstOut) {
  engine::GameObject* a = Spawn();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "GameItem");
  engine::GameObject* root = engine::FindObject("ObjectPools");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->sceneIndex(), 0);  // kept across scene loads
  // Looked up before anything is parked, so the match is the pool's holder and not a returned
  // object of the same name.
  engine::GameObject* holder = root->FindDeep("GameItem");
  ASSERT_NE(holder, nullptr);
  engine::GameObject* b = Spawn();
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);

  ResManager::Instance().PoolRecovery(a);
  // A "(Clone)" suffix must not keep an object from its pool; the idle count of 2 below shows that
  // both came back.
  b->SetName("GameItem(Clone)");
  ResManager::Instance().PoolRecovery(b);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->parent(), holder);
  EXPECT_EQ(ObjectPool::Instance().Find("GameItem")->IdleCount(), 2u);

  engine::GameObject* got = nullptr;
  // With b parked after a, the first request takes b and the next takes a. Each callback runs
  // inside the call because no loading is needed.
  ObjectPool::Instance().Spawn(item, [&](engine::GameObject* o) { got = o; });
  EXPECT_EQ(got, b);  // before Spawn returned
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(b->parent(), nullptr);
  ObjectPool::Instance().Spawn(item, [&](engine::GameObject* o) { got = o; });
  EXPECT_EQ(got, a);
  EXPECT_EQ(engine::World::Get().Roots().size() > 0, true);
  size_t roots = 0;
  for (auto* r : engine::World::Get().Roots()) roots += r->name() == "ObjectPools";
  EXPECT_EQ(roots, 1u);

  // A scene switch keeps what is parked.
  ResManager::Instance().PoolRecovery(a);
  bool loaded = false;
  engine::World::Get().LoadSceneAsync("Next", [&] { loaded = true; });
  ASSERT_TRUE(RunUntil([&] { return loaded; }));
  Frames(2);
  // Only a was parked again while b stayed out, so one idle object must survive the switch.
  EXPECT_EQ(ObjectPool::Instance().Find("GameItem")->IdleCount(), 1u);
}

TEST_F(PoolTest, ObjectsOfNoPoolAndASecondRegistrationAreRefused) {
  ScopedLogCapture log;
  engine::GameObject* stray = engine::GameObject::Create("Stray");
  ResManager::Instance().PoolRecovery(stray);
  EXPECT_EQ(log.Count("当前对象池未注册！！！", LogLevel::Error), 1u);
  // A refused object is left as it was, neither hidden nor parked.
  EXPECT_TRUE(stray->activeSelf());
  ObjectPool::Instance().Resister(item);
  ObjectPool::Instance().Resister(item);
  // One error for two calls means the first found the name free.
  EXPECT_EQ(log.Count("当前对象池名字已被注册！！！", LogLevel::Error), 1u);
  PoolProperty noPath{"Empty", "", ResLoadType::ADDRESS_ABLES};
  // The empty path is reported within the call, before any frame passes.
  ObjectPool::Instance().Spawn(noPath, nullptr);
  EXPECT_EQ(log.Count("加载路径为空", LogLevel::Error), 1u);
}

}  // namespace
}  // namespace brelm::paneltest
