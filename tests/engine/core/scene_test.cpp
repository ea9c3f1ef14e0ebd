/*
 * Drives the one shared World through scene switches: a loader that finishes frames later, one
 * that finishes inside the call, ones that fail, and none at all. A typical test creates root
 * objects, asks for a scene with LoadSceneAsync, then steps time by hand with WorldFrame. What
 * happened is read back from root names, handles, captured logs and the journal that Recorder
 * components write. The order matters throughout: the switch comes with done(true), the old
 * objects go at the end of the next frame, and the completion callback follows a frame after that.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/platform/log.h"
#include "tests/engine/core/recorder.h"

namespace brelm::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Recorder;
using testing::TakeJournal;
using testing::WorldFrame;

class Scenes : public ::testing::Test {
 protected:
  // The journal is drained after the reset, because destroying leftover recorders can itself add
  // OnDisable and OnDestroy entries.
  void SetUp() override {
    World::Get().Reset();
    TakeJournal();
  }
  void TearDown() override { World::Get().Reset(); }
};

// Names come out in SceneRoots order, so an ElementsAre check on them covers order as well as
// membership.
std::vector<std::string> RootNames(int scene) {
  std::vector<std::string> out;
  for (auto* o : World::Get().SceneRoots(scene)) out.push_back(o->name());
  return out;
}

TEST_F(Scenes, SingleModeLoadKeepsKeptObjectsAndCompletesOnALaterFrame) {
  World& w = World::Get();
  GameObject* ui = GameObject::Create("UIRoot");
  GameObject::Create("Panel", ui);
  // Keeping an object moves its root to scene 0, out of the scene it was created in; its child
  // Panel travels with it.
  DontDestroyOnLoad(ui);
  GameObject* splash = GameObject::Create("Splash");
  splash->AddComponent<Recorder>();
  // The raw pointer dangles once the object is destroyed. The handle turns false instead, so it
  // can be asked later.
  Handle<GameObject> hsplash(splash);
  int start_scene = w.activeSceneIndex();
  EXPECT_THAT(RootNames(0), ElementsAre("UIRoot"));
  EXPECT_THAT(RootNames(start_scene), ElementsAre("Splash"));

  // The loader finishes a frame later, building in the scene being loaded.
  std::function<void(bool)> pending;
  std::string asked;
  // The loader only parks done, which lets the test choose the moment the load ends.
  w.SetSceneLoader([&](const std::string& name, std::function<void(bool)> done) {
    asked = name;
    pending = std::move(done);
  });
  int completed_at = -1;
  // The counter goes up before each WorldFrame, so the callback records the frame it runs in. Here
  // done(true) comes after frame 1, frame 2 destroys the old scene and frame 3 completes, hence
  // the 3 expected below.
  int frame = 0;
  w.LoadSceneAsync("Loading", [&] { completed_at = frame; });
  EXPECT_EQ(asked, "Loading");
  int loading = w.loadingSceneIndex();
  ASSERT_NE(loading, -1);
  EXPECT_EQ(w.activeSceneName(), "Start") << "the old scene stays until the loader is done";
  EXPECT_TRUE(w.switchRequestedThisFrame()) << "the host does not draw this frame";

  ++frame;
  WorldFrame();
  EXPECT_FALSE(w.switchRequestedThisFrame())
      << "a loader slower than a frame: the old scene is drawn meanwhile";
  {
    // New roots go to the active scene, which is still Start here. The scope sends them to the
    // scene being loaded.
    World::SceneBuildScope scope(loading);
    GameObject::Create("Dots")->AddComponent<Recorder>();
  }
  EXPECT_THAT(RootNames(loading), ElementsAre("Dots"));
  // Drops what creating Dots recorded, so the next journal holds the switch and the following
  // frame.
  TakeJournal();
  pending(true);
  EXPECT_EQ(w.activeSceneName(), "Loading");
  EXPECT_EQ(w.activeSceneIndex(), loading);
  EXPECT_EQ(w.loadingSceneIndex(), -1);
  EXPECT_EQ(completed_at, -1) << "never inside done()";
  EXPECT_TRUE(hsplash) << "the old scene goes at the end of the frame";
  // Lookup by name loses the old scene at the switch, although its objects live until the frame
  // ends.
  EXPECT_EQ(FindObject("Splash"), nullptr);
  ++frame;
  WorldFrame();
  EXPECT_FALSE(hsplash);
  // The new scene gets its whole first frame before the old one is torn down, and Splash gets no
  // Update in that frame.
  EXPECT_THAT(TakeJournal(), ElementsAre("Dots.Start", "Dots.Update", "Dots.LateUpdate",
                                         "Splash.OnDisable", "Splash.OnDestroy"));
  EXPECT_EQ(completed_at, -1);
  ++frame;
  WorldFrame();
  EXPECT_EQ(completed_at, 3);

  EXPECT_THAT(RootNames(0), ElementsAre("UIRoot"));
  EXPECT_NE(FindObject("/UIRoot/Panel"), nullptr);
  EXPECT_EQ(GameObject::Create("Fresh")->sceneIndex(), loading) << "roots go to the active scene";

  ScopedLogCapture log;
  DontDestroyOnLoad(ui->Find("Panel"));
  EXPECT_EQ(log.Count("not a root", LogLevel::Warning), 1u);
  EXPECT_EQ(ui->Find("Panel")->parent(), ui);
}

TEST_F(Scenes, LoaderThatFinishesInsideTheCallStillCompletesLater) {
  World& w = World::Get();
  GameObject::Create("Old");
  w.SetSceneLoader([](const std::string& name, std::function<void(bool)> done) {
    GameObject::Create(name + "Root");  // built inside the call: belongs to the new scene
    done(true);
  });
  bool completed = false;
  // Here the loader calls done before LoadSceneAsync returns, so the new scene is already active
  // on the next line.
  w.LoadSceneAsync("GameMain", [&] { completed = true; });
  EXPECT_FALSE(completed);
  EXPECT_FALSE(w.switchRequestedThisFrame()) << "already built: this frame draws the new scene";
  EXPECT_THAT(RootNames(w.activeSceneIndex()), ElementsAre("GameMainRoot"));
  WorldFrame();
  EXPECT_FALSE(completed) << "done() and the call share a frame; completion is later";
  WorldFrame();
  EXPECT_TRUE(completed);
  std::vector<std::string> all;
  for (auto* o : w.Roots()) all.push_back(o->name());
  EXPECT_THAT(all, ElementsAre("GameMainRoot"));
}

TEST_F(Scenes, FailedOrThrowingLoaderKeepsTheOldScene) {
  World& w = World::Get();
  GameObject* keep = GameObject::Create("Keep");
  int before = w.activeSceneIndex();
  // Both ways of failing must end alike: no completion, the old scene still active, half-built
  // objects gone and one error logged.
  struct Case {
    const char* what;
    World::SceneLoader loader;
  };
  const Case cases[] = {
      {"done(false)",
       [](const std::string&, std::function<void(bool)> done) {
         GameObject::Create("HalfBuilt");
         done(false);
       }},
      {"throws",
       [](const std::string&, std::function<void(bool)>) { throw std::runtime_error("io"); }},
  };
  for (const Case& c : cases) {
    w.SetSceneLoader(c.loader);
    ScopedLogCapture log;
    bool completed = false;
    w.LoadSceneAsync("Broken", [&] { completed = true; });
    // Two frames are enough for a successful load to complete, so a callback that has not run by
    // then counts as not called.
    WorldFrame();
    WorldFrame();
    EXPECT_FALSE(completed) << c.what;
    EXPECT_EQ(w.activeSceneIndex(), before) << c.what;
    EXPECT_EQ(w.activeSceneName(), "Start") << c.what;
    EXPECT_FALSE(keep->IsDestroyed()) << c.what;
    EXPECT_EQ(FindObject("HalfBuilt"), nullptr) << c.what;
    EXPECT_EQ(log.Count("'Broken' failed to load", LogLevel::Error), 1u) << c.what;
  }
  ScopedLogCapture log;
  std::function<void(bool)> late;
  w.SetSceneLoader([&](const std::string&, std::function<void(bool)> done) { late = done; });
  w.LoadSceneAsync("Twice");
  // done is good for one call; the second finds the load over and logs a warning.
  late(true);
  late(true);
  EXPECT_EQ(log.Count("already over", LogLevel::Warning), 1u);
}

TEST_F(Scenes, WithoutALoaderAnEmptySceneBecomesActive) {
  World& w = World::Get();
  GameObject* old = GameObject::Create("Old");
  old->AddComponent<Recorder>();
  GameObject* kept = GameObject::Create("Kept");
  DontDestroyOnLoad(kept);
  bool completed = false;
  w.LoadSceneAsync("Empty", [&] { completed = true; });
  EXPECT_EQ(w.activeSceneName(), "Empty");
  // The kept object does not count here, since it sits in scene 0 and not in the new scene.
  EXPECT_THAT(World::Get().SceneRoots(w.activeSceneIndex()), IsEmpty());
  WorldFrame();
  WorldFrame();
  EXPECT_TRUE(completed);
  std::vector<std::string> all;
  for (auto* o : w.Roots()) all.push_back(o->name());
  EXPECT_THAT(all, ElementsAre("Kept"));
}

}  // namespace
}  // namespace brelm::engine
