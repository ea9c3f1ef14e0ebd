/*
 * Exercises the asset store against fixture files and scratch folders: lookup by path or short
 * address, completion on a later frame, batches, caching, refusal of addresses that leave the
 * root, template parsing and instantiation, failure listeners and scene loading. The fixture
 * resets the shared Loop, World and AssetStore around every test and collects failed addresses in
 * failed_. Probe and Tag are components for the templates to name; their fields show what was
 * read, which references were resolved and when Awake ran. Callback loads need a Frame() before
 * their results can be checked, whereas the calls ending in Now return them directly.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"

namespace fs = std::filesystem;
using namespace brelm::engine;

namespace {

// Reads its fields through the mixin; Awake records what it could already see.
class Tag;
class Probe : public Component, public TemplateFields {
 public:
  std::string label;
  int count = 0;
  Color tint;
  Handle<GameObject> target;
  Handle<Probe> peer;
  Handle<Tag> tag;
  std::vector<Handle<GameObject>> items;

  // Snapshots taken in Awake: checking target or label after Instantiate would not show whether
  // they were already set when Awake ran.
  int awakes = 0;
  bool awake_saw_target = false;
  std::string awake_label;

  std::string TypeName() const override { return "Probe"; }
  void ReadFields(const Json& f, TemplateContext& ctx) override {
    ctx.Read(f, "label", label);
    ctx.Read(f, "count", count);
    ctx.Read(f, "tint", tint);
    ctx.BindRef(TemplateContext::Field(f, "target"), target);
    ctx.BindRef(TemplateContext::Field(f, "peer"), peer);
    ctx.BindRef(TemplateContext::Field(f, "tag"), tag);
    ctx.BindRefs(TemplateContext::Field(f, "items"), items);
  }

 protected:
  void Awake() override {
    ++awakes;
    awake_saw_target = static_cast<bool>(target);
    awake_label = label;
  }
};

// Knows nothing of templates; its fields come through a registered reader.
class Tag : public Component {
 public:
  std::string text;
  std::string TypeName() const override { return "Tag"; }
};

// Registration is what lets a template create these classes from its type string; a name without
// it, such as "NoSuchComponent" below, is skipped with a warning.
BRELM_REGISTER_COMPONENT(Probe);
BRELM_REGISTER_COMPONENT(Tag);

// The value itself means nothing; initialising it registers the reader before the tests run. The
// cast to Tag relies on the reader being filed under "Tag", the type name that class returns.
const bool kTagReader = [] {
  TemplateFieldReaders::Get().Register("Tag",
                                       [](Component& c, const Json& f, TemplateContext& ctx) {
                                         ctx.Read(f, "text", static_cast<Tag&>(c).text);
                                       });
  return true;
}();

const fs::path kFixtures = fs::path(BRELM_TEST_DATA_DIR) / "assets";

// A scratch asset root, removed afterwards.
class TempRoot {
 public:
  // The process id keeps parallel test runs apart, and the counter separates several roots in one
  // process. The asset root is a subfolder of dir_, so files can be placed just above it and still
  // be removed with it.
  TempRoot() {
    static std::atomic<int> n{0};
    dir_ = fs::temp_directory_path() /
           ("brelm-assets-" + std::to_string(getpid()) + "-" + std::to_string(n++));
    fs::create_directories(dir_ / "root");
    // Canonical, because the temporary folder may itself be reached through a symlink, and the
    // root test compares this path with the store's for equality.
    root_ = fs::canonical(dir_ / "root");
  }
  ~TempRoot() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& root() const { return root_; }
  fs::path outside() const { return dir_; }
  void Write(const std::string& rel, const std::string& text) const {
    fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    // Binary mode keeps line ends as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before the next load.
    std::ofstream(p, std::ios::binary) << text;
  }

 private:
  fs::path dir_, root_;
};

class AssetsTest : public ::testing::Test {
 protected:
  // Frames run only when a test calls Frame() or RunFrames. SetRoot follows Reset because a reset
  // drops the root set before it; the root test further down depends on that.
  void SetUp() override {
    Loop::Get().Reset();
    Loop::Get().SetClock(std::make_shared<VirtualClock>());
    World::Get().Reset();
    AssetStore::Get().Reset();
    AssetStore::Get().SetRoot(kFixtures);
    failures_token_ = AssetStore::Get().OnLoadFailed(
        [this](const std::string& a, const std::string&) { failed_.push_back(a); });
  }
  void TearDown() override {
    World::Get().Reset();
    AssetStore::Get().Reset();
    Loop::Get().Reset();
  }
  static AssetStore& store() { return AssetStore::Get(); }
  static void Frame() { Loop::Get().RunFrames(1); }

  std::vector<std::string> failed_;  // addresses the failure notice reported
  uint64_t failures_token_ = 0;
};

// An empty path means the root itself. A wrong path and an object without a Probe both give null,
// so a null result does not tell which of the two went wrong.
Probe* ProbeAt(GameObject* root, const std::string& path) {
  GameObject* o = path.empty() ? root : root->Find(path);
  return o ? o->GetComponent<Probe>() : nullptr;
}

// ---- sources and lookup ----

TEST_F(AssetsTest, TextAndJsonByPathAndByAddress) {
  struct Case {
    const char* kind;
    const char* address;
    const char* expect;  // in the text, or the JSON dump
  } cases[] = {
      {"text", "Other/Note", "resource note"},
      {"json", "UIPathInfo", "\"LoadType\":1"},
      {"json", "UIPathInfo.json", "\"UIShop\""},
      // One name, two files: each kind takes its own extension first.
      {"text", "Other/Both", "both as text"},
      {"json", "Other/Both", "\"flavour\":\"json\""},
      {"json", "Assets/Config/JsonCnf/shop/ShopCnf.json", "\"Coin\":6500"},
      {"text", "Assets/Config/StringCNF/area/AreaNetwork.txt", "1,2,3\r\n4,5"},
  };
  std::vector<std::string> got(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The callbacks run in Frame(), after this loop has ended, so i is captured by value while
    // got, which outlives them, goes by reference.
    store().Load(cases[i].kind, cases[i].address, [&got, i](std::shared_ptr<const Asset> a) {
      if (auto j = std::dynamic_pointer_cast<const JsonAsset>(a))
        got[i] = j->value.dump();
      else if (auto t = std::dynamic_pointer_cast<const TextAsset>(a))
        got[i] = t->text;
    });
  }
  Frame();
  // A load that never completed leaves its slot empty, so it fails here as well. The expected JSON
  // pieces have no space after the colon since dump() without an indent writes compact text.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NE(got[i].find(cases[i].expect), std::string::npos)
        << cases[i].kind << " " << cases[i].address << " gave: " << got[i];
  EXPECT_TRUE(failed_.empty());

  // The byte-order mark is gone from the text; the JSON keeps file order.
  auto area = store().LoadTextNow("Assets/Config/StringCNF/area/AreaNetwork.txt");
  ASSERT_TRUE(area);
  EXPECT_EQ(area->text.rfind("1,2,3", 0), 0u);
  EXPECT_EQ(area->name(), "AreaNetwork");
  auto registry = store().LoadJsonNow("UIPathInfo");
  ASSERT_TRUE(registry);
  EXPECT_EQ(registry->value.begin().key(), "UIShop");
  EXPECT_EQ(registry->value["UITips"]["Path"], "Assets/UIPrefab/UITips");
}

TEST_F(AssetsTest, MissingFileAndUnknownKindFail) {
  ScopedLogCapture log;
  bool done = false;
  std::string reason;
  store().LoadText(
      "Assets/Config/none.txt", [&](auto) { done = true; },
      [&](const std::string&, const std::string& r) { reason = r; });
  // Other/Note exists as text, so the unknown kind alone makes this load fail.
  store().Load("spline", "Other/Note", [&](auto) { done = true; });
  Frame();
  EXPECT_FALSE(done);
  EXPECT_NE(reason.find("not found"), std::string::npos) << reason;
  // Both failures are reported in the order of the requests, and the listener also hears about the
  // one that was given no failure callback.
  EXPECT_EQ(failed_, (std::vector<std::string>{"Assets/Config/none.txt", "Other/Note"}));
  EXPECT_EQ(log.Count("Assets/Config/none.txt", LogLevel::Error), 1u);
  EXPECT_EQ(log.Count("unknown asset kind \"spline\"", LogLevel::Error), 1u);
}

TEST_F(AssetsTest, RootComesFromTheSettingElseTheBuildsAssetFolder) {
  TempRoot tmp;
  Settings::Get().Set("assets.root", tmp.root().string());
  // The setting takes effect through the reset: Reset drops the fixture's root, and Root() then
  // follows "assets.root". An empty value counts as not set and brings back the build's folder.
  store().Reset();
  EXPECT_EQ(store().Root(), tmp.root());
  Settings::Get().Set("assets.root", "");
  store().Reset();
  EXPECT_EQ(fs::canonical(store().Root()), fs::canonical(BRELM_ASSET_ROOT));
}

// ---- frames ----

TEST_F(AssetsTest, CompletesOnTheNextFrameNeverInsideTheCall) {
  Frame();
  const uint64_t requested = Time::frameCount();
  // Zero stands for not called yet. If the request is made in frame N, the first load completes in
  // N + 1; the request chained inside it and the cached one made right after that frame both
  // complete in N + 2.
  uint64_t first_at = 0, cached_at = 0, chained_at = 0;
  store().LoadText("Other/Note", [&](auto) {
    first_at = Time::frameCount();
    // A request made from a completion waits for the frame after.
    store().LoadText("Other/Note", [&](auto) { chained_at = Time::frameCount(); });
  });
  EXPECT_EQ(first_at, 0u);
  Frame();
  EXPECT_EQ(first_at, requested + 1);
  EXPECT_EQ(chained_at, 0u);

  ASSERT_TRUE(store().IsCached("text", "Other/Note"));
  store().LoadText("Other/Note", [&](auto) { cached_at = Time::frameCount(); });
  EXPECT_EQ(cached_at, 0u) << "a cached asset must not complete inside the call";
  Frame();
  EXPECT_EQ(chained_at, requested + 2);
  EXPECT_EQ(cached_at, requested + 2);
  EXPECT_EQ(store().PendingCount(), 0u);
}

TEST_F(AssetsTest, FailureIsReportedOnALaterFrameToo) {
  int failures = 0;
  // The success callback is left empty, which is allowed for a load that fails.
  store().LoadJson("Assets/none.json", {}, [&](auto&, auto&) { ++failures; });
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(failed_.empty());
  Frame();
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(failed_.size(), 1u);
}

// ---- batches ----

TEST_F(AssetsTest, BatchCompletesOnceWithEveryResultInOrder) {
  ScopedLogCapture log;
  // The second entry is malformed and the fourth repeats the first, so one batch covers a failure
  // in the middle and a repeated address.
  const std::vector<std::string> addresses = {"Assets/Config/JsonCnf/shop/ShopCnf.json",
                                              "Assets/Config/JsonCnf/broken.json", "UIPathInfo",
                                              "Assets/Config/JsonCnf/shop/ShopCnf.json"};
  int done_calls = 0;
  std::vector<LoadResult> results;
  std::vector<size_t> each;
  store().LoadBatch(
      "json", addresses,
      [&](const std::vector<LoadResult>& r) {
        ++done_calls;
        results = r;
      },
      [&](size_t i, const LoadResult&) {
        EXPECT_EQ(done_calls, 0) << "items arrive before the batch completes";
        each.push_back(i);
      });
  EXPECT_EQ(done_calls, 0);
  Frame();
  // The extra frame would expose a second completion call.
  Frame();
  EXPECT_EQ(done_calls, 1);
  EXPECT_EQ(each, (std::vector<size_t>{0, 1, 2, 3}));
  ASSERT_EQ(results.size(), 4u);
  for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i].address, addresses[i]);
  EXPECT_TRUE(results[0].ok());
  EXPECT_FALSE(results[1].ok());
  EXPECT_EQ(results[1].asset, nullptr);
  EXPECT_STREQ(StatusName(results[1].status), "Failed");
  EXPECT_NE(results[1].reason.find("malformed JSON"), std::string::npos);
  EXPECT_TRUE(results[2].ok());
  EXPECT_EQ(results[3].asset, results[0].asset) << "the repeat is the cached asset";
  EXPECT_EQ(failed_, (std::vector<std::string>{"Assets/Config/JsonCnf/broken.json"}));
  EXPECT_EQ(log.Count("Asset load failed", LogLevel::Error), 1u);

  // Later single loads are served from what the batch left in the cache.
  EXPECT_TRUE(store().IsCached("json", "UIPathInfo"));
}

TEST_F(AssetsTest, EmptyBatchCompletesOnceOnTheNextFrame) {
  int done = 0;
  // Starts at a value that an empty result cannot give, so the zero checked below must come from
  // the callback.
  size_t count = 99;
  store().LoadBatch("template", {}, [&](const std::vector<LoadResult>& r) {
    ++done;
    count = r.size();
  });
  EXPECT_EQ(done, 0);
  Frame();
  Frame();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(count, 0u);
}

// ---- cache ----

TEST_F(AssetsTest, LoadedAssetsStayCachedButFailuresAreRetried) {
  TempRoot tmp;
  tmp.Write("Assets/Config/a.json", R"({"v": 1})");
  store().SetRoot(tmp.root());

  auto first = store().LoadJsonNow("Assets/Config/a.json");
  ASSERT_TRUE(first);
  // The file changes under a cached asset. Both loads must give the same object with v still 1, so
  // an edit on disk is not seen while the asset stays cached.
  tmp.Write("Assets/Config/a.json", R"({"v": 2})");
  std::shared_ptr<const JsonAsset> second;
  store().LoadJson("Assets/Config/a.json", [&](auto a) { second = a; });
  Frame();
  ASSERT_TRUE(second);
  EXPECT_EQ(second, first) << "served from memory, not read again";
  EXPECT_EQ(second->id(), first->id());
  EXPECT_EQ(second->value["v"], 1);
  EXPECT_NE(first->id(), 0u);

  // A failure leaves nothing behind: once the file exists, the same address loads.
  EXPECT_FALSE(store().LoadJsonNow("Assets/Config/b.json"));
  // An array at the top level is accepted for plain JSON, whereas a template must be an object.
  tmp.Write("Assets/Config/b.json", "[]");
  EXPECT_TRUE(store().LoadJsonNow("Assets/Config/b.json"));
  EXPECT_EQ(failed_.size(), 1u);
}

// ---- confinement ----

TEST_F(AssetsTest, AddressesLeavingTheRootAreRefused) {
  // A file really exists above the root, so only the refusal keeps these from loading.
  TempRoot tmp;
  tmp.Write("Assets/ok.json", "{}");
  std::ofstream(tmp.outside() / "secret.json") << R"({"secret": true})";
  store().SetRoot(tmp.root());

  // The explicit length keeps the NUL inside: 14 characters for Assets/ok.json, one for the NUL
  // and four for .txt make 19. Without it the string would end at the NUL and name the valid file.
  const std::string nul_address("Assets/ok.json\0.txt", 19);
  // "Assets/.." would resolve to the root itself, still inside, yet it is refused too: the rule
  // goes by the ".." segment and not by where the path ends up.
  struct Case {
    std::string address;
    const char* reason;
  } cases[] = {
      {"Assets/../../secret.json", "\"..\""},
      {"../secret.json", "\"..\""},
      {"Assets/..", "\"..\""},
      {(tmp.outside() / "secret.json").string(), "absolute"},
      {"/etc/passwd", "absolute"},
      {"Assets\\ok.json", "backslash"},
      {nul_address, "NUL"},
      {"", "empty"},
  };
  ScopedLogCapture log;
  for (const auto& c : cases) {
    bool done = false;
    std::string reason;
    store().LoadJson(
        c.address, [&](auto) { done = true; },
        [&](const std::string&, const std::string& r) { reason = r; });
    Frame();
    EXPECT_FALSE(done) << c.address;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.address << ": " << reason;
  }
  EXPECT_EQ(failed_.size(), std::size(cases));
  EXPECT_EQ(log.Count("Asset load failed", LogLevel::Error), std::size(cases));
  // The NUL is shown, not cut: the log line names the whole address.
  EXPECT_TRUE(log.Contains("Assets/ok.json\\x00.txt"));
  EXPECT_TRUE(store().LoadJsonNow("Assets/ok.json"));
}

TEST_F(AssetsTest, SymlinksAreFollowedOnlyWithinTheRoot) {
  TempRoot tmp;
  tmp.Write("Assets/real.json", R"({"real": true})");
  fs::create_directories(tmp.outside() / "elsewhere");
  std::ofstream(tmp.outside() / "elsewhere" / "secret.json") << "{}";
  // Neither of the two escaping addresses holds a "..", so a check on the spelling alone would let
  // both through; the links have to be resolved. One link is the file itself, the other a folder
  // on the way to it.
  fs::create_symlink(tmp.outside() / "elsewhere" / "secret.json", tmp.root() / "Assets/file.json");
  fs::create_directory_symlink(tmp.outside() / "elsewhere", tmp.root() / "Assets/Dir");
  fs::create_symlink(tmp.root() / "Assets/real.json", tmp.root() / "Assets/alias.json");
  store().SetRoot(tmp.root());

  for (const char* escaping : {"Assets/file.json", "Assets/Dir/secret.json"}) {
    // LoadNow reports to the failure listeners as well as in its result, hence the count of two at
    // the end.
    LoadResult r = store().LoadNow("json", escaping);
    EXPECT_FALSE(r.ok()) << escaping;
    EXPECT_NE(r.reason.find("outside the asset root"), std::string::npos) << r.reason;
  }
  auto alias = store().LoadJsonNow("Assets/alias.json");
  ASSERT_TRUE(alias) << "a link that stays inside the root is fine";
  EXPECT_EQ(alias->value["real"], true);
  EXPECT_EQ(failed_.size(), 2u);
}

// ---- malformed content ----

TEST_F(AssetsTest, MalformedJsonFailsWithoutSuccess) {
  ScopedLogCapture log;
  bool done = false;
  // No failure callback is given; the failure still reaches the listener and the log.
  store().LoadJson("Assets/Config/JsonCnf/broken.json", [&](auto) { done = true; });
  Frame();
  EXPECT_FALSE(done);
  EXPECT_EQ(failed_.size(), 1u);
  EXPECT_EQ(log.Count("Assets/Config/JsonCnf/broken.json", LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("malformed JSON"));
  // The same bytes are fine as text: only the JSON kind parses.
  EXPECT_TRUE(store().LoadTextNow("Assets/Config/JsonCnf/broken.json"));
}

TEST_F(AssetsTest, MalformedTemplatesFailTheLoad) {
  TempRoot tmp;
  tmp.Write("Assets/UIPrefab/Good.prefab", R"({"name": "Good"})");
  // CycleA and CycleB name each other, and Self names itself. Their files are written here because
  // the table's entries for CycleA and Self carry a null text, which the writing loop skips.
  tmp.Write("Assets/UIPrefab/CycleA.prefab",
            R"({"children": [{"template": "Assets/UIPrefab/CycleB"}]})");
  tmp.Write("Assets/UIPrefab/CycleB.prefab",
            R"({"children": [{"template": "Assets/UIPrefab/CycleA"}]})");
  tmp.Write("Assets/UIPrefab/Self.prefab", R"({"template": "Assets/UIPrefab/Self"})");
  struct Case {
    const char* file;
    const char* text;
    const char* reason;
  } cases[] = {
      {"NotJson", R"({"name": "X", )", "malformed JSON"},
      {"Array", R"([{"name": "X"}])", "must be a JSON object"},
      {"ChildrenObject", R"({"children": {"name": "A"}})", "\"children\" must be an array"},
      {"ChildNotObject", R"({"children": [{"name": "A"}, 3]})", "children[1]"},
      {"NoType", R"({"components": [{"color": "#FFFFFF"}]})", "components[0]"},
      {"NameNumber", R"({"name": 5})", "\"name\" must be a string"},
      {"ActiveString", R"({"children": [{"active": "yes"}]})", "\"active\""},
      {"BadPivot", R"({"rect": {"pivot": [0.5]}})", "rect.pivot"},
      {"BadScale", R"({"rect": {"scale": "big"}})", "rect.scale"},
      {"MissingNested", R"({"children": [{"template": "Assets/UIPrefab/Gone"}]})",
       "Assets/UIPrefab/Gone"},
      {"NestedWithChildren",
       R"({"children": [{"template": "Assets/UIPrefab/Good", "children": []}]})",
       "only name, active and rect"},
      {"CycleA", nullptr, "cycle"},
      {"Self", nullptr, "cycle"},
  };
  for (const auto& c : cases)
    if (c.text) tmp.Write(std::string("Assets/UIPrefab/") + c.file + ".prefab", c.text);
  store().SetRoot(tmp.root());

  for (const auto& c : cases) {
    const std::string address = std::string("Assets/UIPrefab/") + c.file;
    ScopedLogCapture log;
    bool done = false;
    std::string reason;
    store().LoadTemplate(
        address, [&](auto) { done = true; },
        [&](const std::string&, const std::string& r) { reason = r; });
    Frame();
    EXPECT_FALSE(done) << c.file;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.file << ": " << reason;
    // One line per load, even where a nested template is the cause: for MissingNested the reason
    // given to the outer load names the inner address, and no separate failure is added, so
    // failed_ ends with one entry per case.
    EXPECT_EQ(log.Count("Asset load failed", LogLevel::Error), 1u) << c.file;
  }
  EXPECT_EQ(failed_.size(), std::size(cases));
  EXPECT_TRUE(store().LoadTemplateNow("Assets/UIPrefab/Good"));
}

// A document parsed ahead (by a prefetch of the template's pictures) serves the template's load
// only while the file still holds the bytes it was parsed from.
TEST_F(AssetsTest, ATemplateParsedAheadServesItsLoadOnlyForTheSameBytes) {
  TempRoot tmp;
  const std::string on_disk = R"({"name": "OnDisk"})";
  tmp.Write("Assets/UIPrefab/Page.prefab", on_disk);
  const fs::path file = tmp.root() / "Assets/UIPrefab/Page.prefab";
  // The offered document has a root name found in neither text, so rootName() tells which source
  // was used. In the second case the offer comes with bytes that differ from the disk, and the
  // file itself is parsed.
  const struct {
    const char* label;
    std::string bytes;
    const char* root;
  } cases[] = {
      {"same bytes", on_disk, "Offered"},
      {"the file changed since", R"({"name": "Older"})", "OnDisk"},
  };
  for (const auto& c : cases) {
    // Without the reset the second case could be served the template cached by the first.
    store().Reset();
    store().SetRoot(tmp.root());
    store().OfferParsedTemplate("Assets/UIPrefab/Page", file, c.bytes,
                                Json::parse(R"({"name": "Offered"})"));
    auto t = store().LoadTemplateNow("Assets/UIPrefab/Page");
    ASSERT_TRUE(t) << c.label;
    EXPECT_EQ(t->rootName(), c.root) << c.label;
  }
}

TEST_F(AssetsTest, UnknownComponentTypeIsSkippedAndLoggedOnce) {
  ScopedLogCapture log;
  auto tpl = store().LoadTemplateNow("Assets/UIPrefab/Unknown");
  ASSERT_TRUE(tpl);
  EXPECT_EQ(log.Count("unknown component type \"NoSuchComponent\"", LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("Assets/UIPrefab/Unknown"));

  GameObject* a = tpl->Instantiate();
  GameObject* b = tpl->Instantiate();
  for (GameObject* o : {a, b}) {
    ASSERT_TRUE(o);
    Probe* p = o->GetComponent<Probe>();
    ASSERT_TRUE(p) << "the known component after the unknown one is still there";
    EXPECT_EQ(p->label, "kept");
    EXPECT_EQ(o->components().size(), 2u);  // RectTransform + Probe
    EXPECT_TRUE(o->Find("Child"));
  }
  EXPECT_EQ(log.Count("NoSuchComponent"), 1u) << "logged at load, not at every copy";
  EXPECT_TRUE(failed_.empty());
}

TEST_F(AssetsTest, BadFieldValuesWarnAndKeepDefaults) {
  TempRoot tmp;
  // Each value has the wrong form for its field: a number for a string, a fraction for an int, a
  // plain word for a colour, and a number and a string where a reference and a list are wanted.
  // Loading and instantiating still succeed.
  tmp.Write("Assets/UIPrefab/Fields.prefab", R"({
    "components": [{"type": "Probe", "label": 12, "count": 2.5, "tint": "red",
                    "target": 7, "items": "Top"}]
  })");
  store().SetRoot(tmp.root());
  ScopedLogCapture log;
  auto tpl = store().LoadTemplateNow("Assets/UIPrefab/Fields");
  ASSERT_TRUE(tpl);
  GameObject* o = tpl->Instantiate();
  Probe* p = o->GetComponent<Probe>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->label, "");
  EXPECT_EQ(p->count, 0);
  EXPECT_EQ(p->tint, Color{});
  EXPECT_FALSE(p->target);
  EXPECT_TRUE(p->items.empty());
  for (const char* field : {"\"label\"", "\"count\"", "\"tint\""})
    EXPECT_EQ(log.Count(field, LogLevel::Warning), 1u) << field;
  EXPECT_EQ(log.Count("a reference must be", LogLevel::Warning), 1u);
  EXPECT_EQ(log.Count("a reference list must be an array", LogLevel::Warning), 1u);
  // With no "name" in the template the root is called after its file, and the suffix is the one
  // Instantiate adds.
  EXPECT_TRUE(log.Contains("object \"Fields(Clone)\" component \"Probe\""));
}

// ---- instantiation ----

TEST_F(AssetsTest, InstantiateBuildsTheTreeWithReferencesResolved) {
  std::shared_ptr<const Template> tpl;
  store().LoadTemplate("Assets/UIPrefab/Panel", [&](auto t) { tpl = t; });
  Frame();
  ASSERT_TRUE(tpl);
  EXPECT_EQ(tpl->name(), "Panel");
  EXPECT_EQ(tpl->objectCount(), 7u);  // Panel, Top, Button, Title, Badge, Icon, Broken
  EXPECT_TRUE(store().IsCached("template", "Assets/UIPrefab/common/Badge"))
      << "nested templates load with the outer one";

  // "Outside" sits beside the copy, so only the tree's own edge keeps "../../Outside" unresolved.
  GameObject* holder = GameObject::Create("Holder");
  GameObject::Create("Outside", holder);
  ScopedLogCapture log;
  GameObject* root = tpl->Instantiate(holder);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->name(), "Panel(Clone)");
  EXPECT_TRUE(root->activeSelf());
  GameObject* top = root->Find("Top");
  GameObject* button = root->Find("Top/Button");
  GameObject* title = root->Find("Top/Title");
  GameObject* badge = root->Find("Badge");
  GameObject* icon = root->Find("Badge/Icon");
  GameObject* broken = root->Find("Broken");
  ASSERT_TRUE(top && button && title && badge && icon && broken);
  EXPECT_FALSE(title->activeSelf());

  // Rect values, and the nested root's rect overridden member by member.
  EXPECT_EQ(top->transform()->pivot, (Vec2{0.5f, 1}));
  EXPECT_EQ(top->transform()->anchoredPosition, (Vec2{0, -40}));
  EXPECT_EQ(top->transform()->sizeDelta, (Vec2{0, 160}));
  EXPECT_EQ(top->transform()->localScale, (Vec3{2, 2, 1}));
  EXPECT_EQ(top->transform()->localRotationZ, 15.0f);
  EXPECT_EQ(badge->transform()->anchoredPosition, (Vec2{10, 20}));
  EXPECT_EQ(badge->transform()->sizeDelta, (Vec2{64, 64}));

  Probe* rp = ProbeAt(root, "");
  ASSERT_TRUE(rp);
  EXPECT_EQ(rp->label, "root");
  EXPECT_EQ(rp->count, 3);
  // The alpha is a byte divided by 255, so 128 gives about 0.502 and not 0.5.
  EXPECT_EQ(rp->tint, (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(rp->target.Get(), button);
  ASSERT_TRUE(rp->tag);
  // tag and target lead to the same object: the type of the handle decides whether a reference
  // gives the object itself or a component on it.
  EXPECT_EQ(rp->tag->gameObject(), button);
  EXPECT_EQ(rp->tag->text, "close");  // read by the registered field reader
  ASSERT_EQ(rp->items.size(), 3u);
  EXPECT_EQ(rp->items[0].Get(), top);
  EXPECT_EQ(rp->items[1].Get(), button);
  EXPECT_EQ(rp->items[2].Get(), icon) << "an outer reference reaches into a nested template";
  EXPECT_EQ(rp->awakes, 1);
  EXPECT_TRUE(rp->awake_saw_target) << "Awake runs after references are set";
  EXPECT_EQ(rp->awake_label, "root");

  Probe* bp = ProbeAt(root, "Top/Button");
  ASSERT_TRUE(bp);
  EXPECT_EQ(bp->target.Get(), title) << "\"../Title\" from Button";
  EXPECT_EQ(bp->peer.Get(), rp) << "\"/\" is the template's root";

  // Inside the nested template "/" and ".." stay relative to the nested tree.
  Probe* badge_probe = ProbeAt(root, "Badge");
  Probe* icon_probe = ProbeAt(root, "Badge/Icon");
  ASSERT_TRUE(badge_probe && icon_probe);
  EXPECT_EQ(badge_probe->target.Get(), icon);
  EXPECT_EQ(icon_probe->target.Get(), badge);
  EXPECT_EQ(icon_probe->peer.Get(), badge_probe);

  // Above the built root, a missing path and a component of the wrong type: warned, left empty.
  Probe* xp = ProbeAt(root, "Broken");
  ASSERT_TRUE(xp);
  EXPECT_FALSE(xp->target);
  EXPECT_FALSE(xp->peer);
  // An entry that cannot be resolved keeps its slot as an empty handle, so the later entries do
  // not move down.
  ASSERT_EQ(xp->items.size(), 2u);
  EXPECT_FALSE(xp->items[0]);
  EXPECT_EQ(xp->items[1].Get(), broken);
  EXPECT_EQ(log.Count("\"../../Outside\" names no object", LogLevel::Warning), 1u);
  EXPECT_EQ(log.Count("\"Nope/Nothing\" names no object", LogLevel::Warning), 1u);
  EXPECT_EQ(log.Count("\"../Top/Button\" is not of the type", LogLevel::Warning), 1u);
  EXPECT_EQ(log.Lines().size(), 3u) << "nothing else was wrong";
  tpl->InstantiateNamed(nullptr, "Again");
  EXPECT_EQ(log.Lines().size(), 3u) << "a broken reference is told once per template";
}

TEST_F(AssetsTest, TwoInstancesAreIndependentTrees) {
  auto tpl = store().LoadTemplateNow("Assets/UIPrefab/Panel");
  ASSERT_TRUE(tpl);
  GameObject* parent = GameObject::Create("UICanvas");
  GameObject* a = tpl->Instantiate(parent);
  GameObject* b = tpl->InstantiateNamed(parent, "Second");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->parent(), parent);
  EXPECT_EQ(b->name(), "Second");

  Probe* pa = ProbeAt(a, "");
  Probe* pb = ProbeAt(b, "");
  EXPECT_EQ(pa->target.Get(), a->Find("Top/Button"));
  EXPECT_EQ(pb->target.Get(), b->Find("Top/Button")) << "references point into their own copy";
  EXPECT_NE(pa->target.Get(), pb->target.Get());
  EXPECT_EQ(ProbeAt(b, "Badge/Icon")->target.Get(), b->Find("Badge"));

  // Changes to the first copy, and then its destruction, must leave the second copy and the
  // template alone. Renaming Top matters: had the template shared its tree with a copy, Top/Button
  // would not be found in the third one.
  pa->label = "changed";
  a->Find("Top")->SetName("Renamed");
  DestroyImmediate(a);
  EXPECT_FALSE(pb->target.Get() == nullptr);
  EXPECT_EQ(pb->label, "root");
  EXPECT_TRUE(b->Find("Top/Button"));
  EXPECT_FALSE(pb->target->IsDestroyed());

  // A third copy after all that is built from the template, not from a live copy.
  GameObject* c = tpl->Instantiate();
  EXPECT_EQ(ProbeAt(c, "")->label, "root");
  EXPECT_TRUE(c->Find("Top/Button"));
}

TEST_F(AssetsTest, InactiveTemplateRootDefersAwake) {
  TempRoot tmp;
  // The scratch root starts empty, so the nested Badge template has to be copied in for Variant to
  // load.
  fs::create_directories(tmp.root() / "Assets/UIPrefab/common");
  fs::copy_file(kFixtures / "Assets/UIPrefab/common/Badge.prefab",
                tmp.root() / "Assets/UIPrefab/common/Badge.prefab");
  // A template whose root is itself a nested template, switched off; a null name overrides nothing.
  tmp.Write("Assets/UIPrefab/Variant.prefab",
            R"({"template": "Assets/UIPrefab/common/Badge", "active": false, "name": null})");
  store().SetRoot(tmp.root());
  auto tpl = store().LoadTemplateNow("Assets/UIPrefab/Variant");
  ASSERT_TRUE(tpl);
  EXPECT_EQ(tpl->rootName(), "BadgeRoot");
  GameObject* o = tpl->Instantiate();
  EXPECT_EQ(o->name(), "BadgeRoot(Clone)");
  EXPECT_FALSE(o->activeSelf());
  Probe* p = o->GetComponent<Probe>();
  ASSERT_TRUE(p);
  // References are resolved while the object is still inactive; only Awake waits, and
  // SetActive(true) runs it inside the call, with no frame in between.
  EXPECT_EQ(p->awakes, 0);
  EXPECT_EQ(p->target.Get(), o->Find("Icon"));
  o->SetActive(true);
  EXPECT_EQ(p->awakes, 1);
  EXPECT_TRUE(p->awake_saw_target);
}

// ---- failure notice ----

TEST_F(AssetsTest, FailureListenersAreRemovedByToken) {
  std::vector<std::string> second;
  // The fixture's own listener stays registered throughout, so failed_ gets both addresses while
  // second stops at the first.
  uint64_t t =
      store().OnLoadFailed([&](const std::string& a, const std::string&) { second.push_back(a); });
  store().LoadNow("text", "Nothing/Here");
  store().RemoveLoadFailed(t);
  store().LoadNow("text", "Nothing/There");
  EXPECT_EQ(second, (std::vector<std::string>{"Nothing/Here"}));
  EXPECT_EQ(failed_, (std::vector<std::string>{"Nothing/Here", "Nothing/There"}));
}

// ---- scenes ----

TEST_F(AssetsTest, SceneLoaderBuildsTheSceneFromItsTemplate) {
  // The installed loader turns a scene name into a template address, as the failed address
  // Assets/Scenes/NoSuchScene at the end shows.
  store().InstallSceneLoader();
  // The handle becomes empty once its object is destroyed, so it shows whether the old scene is
  // gone without touching a dead pointer.
  Handle<GameObject> old_root(GameObject::Create("OldStuff"));
  bool completed = false;
  World::Get().LoadSceneAsync("TestScene", [&] { completed = true; });
  EXPECT_FALSE(completed);
  // Three frames leave room for the load and the scene switch; the test pins down no exact frame.
  Loop::Get().RunFrames(3);
  EXPECT_TRUE(completed);
  EXPECT_EQ(World::Get().activeSceneName(), "TestScene");
  auto roots = World::Get().SceneRoots(World::Get().activeSceneIndex());
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->name(), "SceneRoot");
  GameObject* canvas = FindObject("UICanvas");
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->GetComponent<Probe>()->awakes, 1);
  EXPECT_FALSE(old_root) << "single mode drops the previous scene";

  completed = false;
  // A missing scene ends in the failure notice: the completion is not called and the scene loaded
  // before stays active.
  World::Get().LoadSceneAsync("NoSuchScene", [&] { completed = true; });
  Loop::Get().RunFrames(3);
  EXPECT_FALSE(completed);
  EXPECT_EQ(World::Get().activeSceneName(), "TestScene");
  EXPECT_EQ(failed_, (std::vector<std::string>{"Assets/Scenes/NoSuchScene"}));
}

}  // namespace
