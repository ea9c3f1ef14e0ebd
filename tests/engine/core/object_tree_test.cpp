/*
 * Checks how game objects and components behave in the World: hook order, deferred and immediate
 * destruction, handles, cloning, lookup, sibling order, reparenting, exception handling and the
 * component registry, plus the parsing of hex colours. The lifecycle tests build a small tree,
 * attach Recorder components, run whole frames with WorldFrame or single World steps, and compare
 * the journal that the recorders fill. TakeJournal also empties the journal, so an expectation
 * covers just what happened since the last take. World and journal are shared by the whole
 * process, which is why the fixture clears both before a test starts.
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

// Starts a test with no objects and no journal lines, since both outlive a single test and would
// otherwise leak into the next one's expectations.
class ObjectTree : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    // Comes after the reset, so that lines written by hooks while old objects are torn down would
    // be dropped too.
    TakeJournal();
  }
  void TearDown() override { World::Get().Reset(); }
};

// Reduces objects to their names, so a wrong order shows up as readable text instead of addresses.
// Entries must not be null, as each one is dereferenced.
std::vector<std::string> Names(const std::vector<GameObject*>& objs) {
  std::vector<std::string> out;
  for (auto* o : objs) out.push_back(o->name());
  return out;
}

TEST_F(ObjectTree, LifecycleThroughActivationDeactivationAndDestroy) {
  GameObject* p = GameObject::Create("P");
  p->SetActive(false);
  GameObject* c = GameObject::Create("C", p);
  // The child gets its recorder before the parent does, so the P-before-C order expected later
  // must come from the tree and not from the order of adding.
  c->AddComponent<Recorder>();
  auto* prec = p->AddComponent<Recorder>();
  EXPECT_THAT(TakeJournal(), IsEmpty()) << "nothing wakes under an inactive parent";
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(c->activeSelf());

  // Waking goes object by object: P gets both Awake and OnEnable before C gets its Awake.
  p->SetActive(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"));
  WorldFrame();
  // The phases go the other way: one hook runs over the whole tree before the next begins, so both
  // Starts precede the first Update.
  EXPECT_THAT(TakeJournal(), ElementsAre("P.Start", "C.Start", "P.Update", "C.Update",
                                         "P.LateUpdate", "C.LateUpdate"));
  WorldFrame();
  EXPECT_THAT(TakeJournal(), ElementsAre("P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"));

  c->SetActive(false);
  EXPECT_THAT(TakeJournal(), ElementsAre("C.OnDisable"));
  WorldFrame();
  EXPECT_THAT(TakeJournal(), ElementsAre("P.Update", "P.LateUpdate"));
  c->SetActive(true);  // no second Awake or Start
  WorldFrame();
  EXPECT_THAT(TakeJournal(),
              ElementsAre("C.OnEnable", "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"));

  // Deactivating the parent disables the child's components too, parents first.
  p->SetActive(false);
  EXPECT_THAT(TakeJournal(), ElementsAre("P.OnDisable", "C.OnDisable"));
  p->SetActive(true);
  // This turns off the component and not its object, so P stays active in the tree and C's
  // recorder stays enabled. That difference decides who still gets OnDisable at the end of the
  // test.
  prec->SetEnabled(false);
  EXPECT_THAT(TakeJournal(), ElementsAre("P.OnEnable", "C.OnEnable", "P.OnDisable"));

  Destroy(p);
  EXPECT_THAT(TakeJournal(), IsEmpty()) << "Destroy waits for the end of the frame";
  // Runs the update step alone, because WorldFrame ends in FlushDestroyed and would free the tree
  // before this check.
  World::Get().RunUpdate();
  EXPECT_THAT(TakeJournal(), IsEmpty()) << "a marked object gets no more updates";
  // From here on p, c and prec dangle and must not be touched.
  World::Get().FlushDestroyed();
  // OnDisable only where still enabled; OnDestroy children first.
  EXPECT_THAT(TakeJournal(), ElementsAre("C.OnDisable", "C.OnDestroy", "P.OnDestroy"));
}

TEST_F(ObjectTree, StartComesOnceBeforeTheFirstUpdateForLateComers) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  a->AddComponent<Recorder>()->action = [b](Recorder*, const std::string& hook) {
    // A's Update runs every frame, so without the GetComponent test B would gain another recorder
    // each time.
    if (hook == "Update" && !b->GetComponent<Recorder>()) b->AddComponent<Recorder>();
  };
  TakeJournal();
  GameObject* off = GameObject::Create("Off");
  // AddComponent<Recorder>() would attach an enabled component and give it OnEnable at once, so
  // this one is built by hand and disabled before it is attached. Ownership moves into the object;
  // offrec only observes.
  auto disabled = std::make_unique<Recorder>();
  disabled->SetEnabled(false);
  auto* offrec = static_cast<Recorder*>(off->AddComponent(std::move(disabled)));
  EXPECT_THAT(TakeJournal(), ElementsAre("Off.Awake")) << "woken, but neither enabled nor started";

  WorldFrame();
  // Added during Update: woken at once, but its Start and Update wait for the next frame.
  EXPECT_THAT(TakeJournal(),
              ElementsAre("A.Start", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"));
  // OnEnable fires inside this call, ahead of the frame. Start then follows the order of the
  // roots, so B starts before Off although Off's recorder was attached earlier.
  offrec->SetEnabled(true);
  WorldFrame();
  EXPECT_THAT(TakeJournal(),
              ElementsAre("Off.OnEnable", "B.Start", "Off.Start", "A.Update", "B.Update",
                          "Off.Update", "A.LateUpdate", "B.LateUpdate", "Off.LateUpdate"));
  offrec->SetEnabled(false);
  offrec->SetEnabled(true);
  WorldFrame();
  // Counts in the journal without emptying it. The last TakeJournal already removed the real
  // Off.Start, so a count of 0 means that switching off and on again brought no second one.
  EXPECT_EQ(std::count(testing::Journal().begin(), testing::Journal().end(), "Off.Start"), 0);
}

TEST_F(ObjectTree, HandlesGoNullWhenFreedAndNeverResolveToTheSlotsNextOwner) {
  GameObject* a = GameObject::Create("A");
  auto* rec = a->AddComponent<Recorder>();
  // One handle each for an object, an ordinary component and the transform, because all three must
  // go null when the object is freed.
  Handle<GameObject> ha(a);
  Handle<Recorder> hr(rec);
  Handle<RectTransform> ht(a->transform());

  Destroy(a);
  // Reading through the raw pointer is still allowed here: Destroy has only marked the object.
  // After the flush below, a may only be compared or reached through its handle.
  EXPECT_TRUE(a->IsDestroyed());
  EXPECT_EQ(FindObject("A"), nullptr) << "unreachable by name at once";
  EXPECT_EQ(ha.Get(), a) << "still in memory until the end of the frame";
  World::Get().FlushDestroyed();
  EXPECT_FALSE(ha);
  EXPECT_EQ(hr.Get(), nullptr);
  EXPECT_EQ(ht.Get(), nullptr);

  GameObject* b = GameObject::Create("B");
  // The rest of the test means something only if B took A's slot, hence an assertion that stops
  // here otherwise. With equal indexes, the generation alone tells the old handle from the new
  // object.
  ASSERT_EQ(b->Id().index, ha.Id().index) << "the freed slot is reused";
  EXPECT_NE(b->Id().generation, ha.Id().generation);
  EXPECT_EQ(ha.Get(), nullptr);
  EXPECT_EQ(Handle<GameObject>(b).Get(), b);
  EXPECT_FALSE(Handle<GameObject>(nullptr));
  EXPECT_EQ(ResolveObject(ObjectId{}), nullptr);
  // An index of 1073741824 lies far beyond the slots in use, so it has to be answered with null
  // rather than looked up.
  EXPECT_EQ(ResolveObject(ObjectId{1u << 30, 1}), nullptr);
}

TEST_F(ObjectTree, DestroyImmediateOrderInADeepTreeAndHooksThatDestroyMore) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a);
  GameObject* d = GameObject::Create("D", b);
  // The tree is A over B and C, with D under B. C comes after B among the children, so it has not
  // been reached yet when B's OnDisable destroys it.
  GameObject* c = GameObject::Create("C", a);
  for (auto* o : {a, b, d, c}) o->AddComponent<Recorder>();
  // B's OnDisable also destroys its sibling while the tree is being torn down.
  b->GetComponent<Recorder>()->action = [c](Recorder*, const std::string& hook) {
    // The nested call finishes C completely, OnDestroy included, before B's teardown goes on to D.
    // The outer walk over A's children must therefore cope with one vanishing, and must not visit
    // C a second time.
    if (hook == "OnDisable") DestroyImmediate(c);
  };
  std::vector<std::string> freed;
  // The callback copies the name while the object can still be read; a stored pointer would
  // dangle. It also holds a reference to the local vector, so the notice is removed by its token
  // before the test ends.
  uint64_t token =
      World::Get().OnObjectDestroyed([&](GameObject* o) { freed.push_back(o->name()); });
  TakeJournal();

  Handle<GameObject> hd(d);
  DestroyImmediate(a);
  World::Get().RemoveNotice(token);
  EXPECT_THAT(TakeJournal(),
              ElementsAre("A.OnDisable", "B.OnDisable", "C.OnDisable", "C.OnDestroy", "D.OnDisable",
                          "D.OnDestroy", "B.OnDestroy", "A.OnDestroy"));
  // Objects are reported children first, in the same order as their OnDestroy lines.
  EXPECT_THAT(freed, ElementsAre("C", "D", "B", "A"));
  EXPECT_FALSE(hd);
  EXPECT_THAT(World::Get().Roots(), IsEmpty());
}

TEST_F(ObjectTree, DestroyingAComponentKeepsTheObject) {
  GameObject* a = GameObject::Create("A");
  auto* rec = a->AddComponent<Recorder>();
  Handle<Recorder> h(rec);
  TakeJournal();
  ScopedLogCapture log;
  // The transform is the one component that cannot be taken off an object: the request is refused
  // with a warning, and the transform is still there at the end.
  Destroy(a->transform());
  EXPECT_EQ(log.Count("cannot be removed", LogLevel::Warning), 1u);
  // Destroying a component waits for the end of the frame as well. The frame still runs its start
  // and update steps, yet the journal shows neither for the marked recorder.
  Destroy(rec);
  WorldFrame();
  EXPECT_THAT(TakeJournal(), ElementsAre("A.OnDisable", "A.OnDestroy"));
  EXPECT_FALSE(h);
  EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(a->transform(), nullptr);
  EXPECT_EQ(a->AddComponent<RectTransform>(), a->transform()) << "one transform per object";
}

// Holds references into (or out of) the tree that Instantiate must remap.
class Linker : public Component {
 public:
  // Both references are handles, so a target that has been freed reads as null.
  Handle<GameObject> target;
  Handle<Recorder> recorder;
  std::string note;
  // Copies the handles as they are, so a fresh clone still points into the source tree until
  // RemapReferences has run on it.
  std::unique_ptr<Component> Clone() const override {
    auto c = std::make_unique<Linker>();
    c->target = target;
    c->recorder = recorder;
    c->note = note;
    return c;
  }
  // The map gives the copy's counterpart of an object, or null when there is none, and then the
  // handle keeps its old target. An empty handle passes null to the map, as the root's Linker does
  // with its unset recorder. The casts hold because a counterpart has the same type as its source.
  void RemapReferences(const std::function<Object*(const Object*)>& map) override {
    if (auto* o = map(target.Get())) target = static_cast<GameObject*>(o);
    if (auto* o = map(recorder.Get())) recorder = static_cast<Recorder*>(o);
  }
};

// Does not override Clone, so Instantiate leaves it out of the copy and logs a warning. The
// registry test uses it as a second, distinguishable type.
class NoClone : public Component {};

TEST_F(ObjectTree, InstantiateCopiesTheTreeAndRemapsInternalReferences) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* b = GameObject::Create("B", a);
  GameObject* hidden = GameObject::Create("Hidden", root);
  // Deactivated before the recorder is added, so neither the original nor its copy is woken.
  hidden->SetActive(false);
  hidden->AddComponent<Recorder>();
  auto* brec = b->AddComponent<Recorder>();
  brec->value = 7;
  // Both references of this Linker stay inside the tree and must be redirected, while the one on
  // the root points outside and must not be.
  auto* inner = a->AddComponent<Linker>();
  inner->target = b;
  inner->recorder = brec;
  inner->note = "inner";
  auto* outer = root->AddComponent<Linker>();
  outer->target = outside;
  root->AddComponent<NoClone>();
  auto* off = a->AddComponent<Recorder>();
  off->SetEnabled(false);
  // The fields get values unlike one another where possible, so that a field forgotten or swapped
  // in copying shows up below.
  a->transform()->anchorMin = {0, 0.25f};
  a->transform()->anchorMax = {1, 0.75f};
  a->transform()->pivot = {0, 1};
  a->transform()->anchoredPosition = {3, -4};
  a->transform()->sizeDelta = {-10, 12};
  a->transform()->localScale = {2, 3, 1};
  a->transform()->localRotationZ = 15;
  // Drops the hooks of the source objects, leaving only those of the copies for the later check.
  TakeJournal();

  ScopedLogCapture log;
  GameObject* copy = Instantiate(root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Root(Clone)");
  EXPECT_EQ(log.Count("NoClone", LogLevel::Warning), 1u);
  EXPECT_EQ(copy->GetComponent<NoClone>(), nullptr);
  EXPECT_EQ(copy->sceneIndex(), World::Get().activeSceneIndex());

  GameObject* ca = copy->Find("A");
  GameObject* cb = copy->Find("A/B");
  ASSERT_TRUE(ca && cb);
  EXPECT_NE(ca, a);
  EXPECT_EQ(cb->GetComponent<Recorder>()->value, 7);
  auto* cinner = ca->GetComponent<Linker>();
  EXPECT_EQ(cinner->note, "inner");
  EXPECT_EQ(cinner->target.Get(), cb) << "a reference inside the tree points into the copy";
  EXPECT_EQ(cinner->recorder.Get(), cb->GetComponent<Recorder>());
  EXPECT_EQ(copy->GetComponent<Linker>()->target.Get(), outside) << "outside stays as it was";
  // Recorder::Clone copies just value and action, so the enabled flag has to be carried over
  // outside it, and before the copy wakes, or A would get an OnEnable.
  EXPECT_FALSE(ca->GetComponents<Recorder>().front()->enabled());

  const RectTransform& o = *a->transform();
  const RectTransform& t = *ca->transform();
  EXPECT_EQ(t.anchorMin, o.anchorMin);
  EXPECT_EQ(t.anchorMax, o.anchorMax);
  EXPECT_EQ(t.pivot, o.pivot);
  EXPECT_EQ(t.anchoredPosition, o.anchoredPosition);
  EXPECT_EQ(t.sizeDelta, o.sizeDelta);
  EXPECT_EQ(t.localScale, o.localScale);
  EXPECT_EQ(t.localRotationZ, o.localRotationZ);

  // Only the copies wake: the enabled B recorder; the disabled one and the hidden one do not
  // get OnEnable (the hidden one is not even woken).
  EXPECT_THAT(TakeJournal(), ElementsAre("A.Awake", "B.Awake", "B.OnEnable"));
  EXPECT_FALSE(copy->Find("Hidden")->activeSelf());

  EXPECT_EQ(Instantiate(nullptr), nullptr);
  EXPECT_EQ(log.Count("Instantiate", LogLevel::Error), 1u);
}

TEST_F(ObjectTree, InstantiateUnderAParentKeepsLocalOrWorldValues) {
  GameObject* src = GameObject::Create("Src");
  src->transform()->anchoredPosition = {100, 50};
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->anchoredPosition = {10, 10};
  parent->transform()->localScale = {2, 2, 1};

  GameObject* local = Instantiate(src, parent);
  EXPECT_EQ(local->parent(), parent);
  EXPECT_EQ(local->transform()->anchoredPosition, (Vec2{100, 50}));
  // With true the world pose is kept instead. Under a parent at (10,10) with scale 2, that takes a
  // local position of (45,20), from (100-10)/2 and (50-10)/2, and a local scale of 0.5.
  GameObject* world = Instantiate(src, parent, true);
  Vec3 p = world->transform()->position();
  EXPECT_NEAR(p.x, 100, 1e-4);
  EXPECT_NEAR(p.y, 50, 1e-4);
  EXPECT_NEAR(world->transform()->lossyScale().x, 1, 1e-6);
}

TEST_F(ObjectTree, FindByPathAndName) {
  GameObject* root = GameObject::Create("Root");
  GameObject* top = GameObject::Create("Top", root);
  GameObject* button = GameObject::Create("Button", top);
  GameObject* off = GameObject::Create("Off", root);
  GameObject* deep = GameObject::Create("Deep", off);
  off->SetActive(false);
  GameObject* gone = GameObject::Create("Gone", root);
  // Only marked, with no flush after it, so the object still exists in memory while the lookups
  // must already miss it.
  Destroy(gone);

  struct Case {
    const char* path;
    GameObject* expect;
  };
  // A path is relative to the object and names every step, so "Button" alone fails although it
  // exists deeper down. Empty steps, whether from a leading, doubled or trailing slash, match
  // nothing. Inactive objects are found, as "Off/Deep" shows.
  const Case cases[] = {
      {"Top", top},      {"Top/Button", button},   {"Off/Deep", deep}, {"Top/Nope", nullptr},
      {"", nullptr},     {"Top//Button", nullptr}, {"/Top", nullptr},  {"Top/", nullptr},
      {"Gone", nullptr}, {"Button", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(root->Find(c.path), c.expect) << c.path;

  EXPECT_EQ(root->FindDeep("Button"), button);
  // The search includes the object it starts from.
  EXPECT_EQ(root->FindDeep("Root"), root);
  EXPECT_EQ(root->FindDeep("Deep"), deep);
  // Deep is active itself but sits under the inactive Off, and passing false leaves it out.
  EXPECT_EQ(root->FindDeep("Deep", false), nullptr);
  EXPECT_EQ(FindObject("Button"), button);
  EXPECT_EQ(FindObject("Deep"), nullptr) << "FindObject sees active objects only";
  EXPECT_EQ(FindObject("Gone"), nullptr);
  // Unlike Find, FindObject accepts a leading slash, and the next lookup shows that it can be left
  // off.
  EXPECT_EQ(FindObject("/Root/Top/Button"), button);
  EXPECT_EQ(FindObject("Root/Top"), top);
  EXPECT_EQ(FindObject("/Root/Off/Deep"), nullptr);
  EXPECT_EQ(FindObject("/Top"), nullptr) << "a path starts at a root";
}

TEST_F(ObjectTree, SiblingOrderDrivesChildrenAndUpdates) {
  GameObject* p = GameObject::Create("P");
  GameObject* a = GameObject::Create("A", p);
  GameObject* b = GameObject::Create("B", p);
  GameObject* c = GameObject::Create("C", p);
  for (auto* o : {a, b, c}) o->AddComponent<Recorder>();
  EXPECT_THAT(Names(p->children()), ElementsAre("A", "B", "C"));

  c->SetSiblingIndex(0);
  EXPECT_THAT(Names(p->children()), ElementsAre("C", "A", "B"));
  a->SetAsLastSibling();
  EXPECT_THAT(Names(p->children()), ElementsAre("C", "B", "A"));
  // An index past the end means last: C, B, A becomes B, A, C. B is then already first, so the
  // following call leaves the order alone.
  c->SetSiblingIndex(99);
  b->SetAsFirstSibling();
  EXPECT_THAT(Names(p->children()), ElementsAre("B", "A", "C"));
  EXPECT_EQ(c->GetSiblingIndex(), 2);
  EXPECT_EQ(p->GetChild(0), b);
  EXPECT_EQ(p->GetChild(3), nullptr);

  // Reordering counts as a change of structure even though no object is added, removed or given
  // another parent.
  uint64_t before = World::Get().structureVersion();
  a->SetSiblingIndex(0);
  EXPECT_GT(World::Get().structureVersion(), before);
  TakeJournal();
  WorldFrame();
  std::vector<std::string> updates;
  // The dot in the suffix matters: "A.LateUpdate" also ends in "Update", but not in ".Update".
  for (auto& line : TakeJournal())
    if (line.ends_with(".Update")) updates.push_back(line);
  EXPECT_THAT(updates, ElementsAre("A.Update", "B.Update", "C.Update"));

  GameObject* q = GameObject::Create("Q");
  GameObject* r = GameObject::Create("R");
  EXPECT_THAT(Names(World::Get().Roots()), ElementsAre("P", "Q", "R"));
  // Roots have a sibling order of their own and move by the same calls as children.
  r->SetAsFirstSibling();
  EXPECT_THAT(Names(World::Get().Roots()), ElementsAre("R", "P", "Q"));
  EXPECT_EQ(q->GetSiblingIndex(), 2);
}

TEST_F(ObjectTree, ReparentingRefusesCyclesAndFollowsActivation) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a);
  GameObject* shelf = GameObject::Create("Shelf");
  shelf->SetActive(false);
  b->AddComponent<Recorder>();
  TakeJournal();

  ScopedLogCapture log;
  // B is A's child, so this would close a loop. The call is refused with a warning and A remains a
  // root; making A its own parent is refused likewise, which gives the two warnings.
  a->SetParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  a->SetParent(a);
  EXPECT_EQ(log.Count("SetParent", LogLevel::Warning), 2u);

  b->SetParent(shelf);
  EXPECT_EQ(b->parent(), shelf);
  EXPECT_EQ(a->childCount(), 0u);
  EXPECT_THAT(TakeJournal(), ElementsAre("B.OnDisable"));
  // B never lost its own active flag, so leaving the inactive shelf enables its recorder again.
  // With no parent it joins the end of the roots, in the active scene.
  b->SetParent(nullptr);
  EXPECT_THAT(TakeJournal(), ElementsAre("B.OnEnable"));
  EXPECT_EQ(b->sceneIndex(), World::Get().activeSceneIndex());
  EXPECT_THAT(Names(World::Get().Roots()), ElementsAre("A", "Shelf", "B"));
}

TEST_F(ObjectTree, ExceptionInAHookIsLoggedAndTheRestGoOn) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  a->AddComponent<Recorder>()->action = [](Recorder*, const std::string& hook) {
    if (hook == "Update" || hook == "Awake") throw std::runtime_error("boom " + hook);
  };
  b->AddComponent<Recorder>();
  ScopedLogCapture log;
  // Two frames, because a throw must neither stop B, which updates after A, nor bar A from
  // updating again. A.Update is counted too, since Recorder writes its line before running the
  // action that throws.
  WorldFrame();
  WorldFrame();
  EXPECT_EQ(log.Count("exception in Recorder.Update on 'A': boom Update", LogLevel::Error), 2u);
  EXPECT_EQ(std::count(testing::Journal().begin(), testing::Journal().end(), "B.Update"), 2);
  EXPECT_EQ(std::count(testing::Journal().begin(), testing::Journal().end(), "A.Update"), 2);

  // A second capture, so that the errors of the frames above do not count among the two lines
  // expected here.
  ScopedLogCapture guard_log;
  Guard("where", [] { throw std::runtime_error("what"); });
  // An int carries no message to read, so the log falls back to a fixed text.
  Guard("where", [] { throw 42; });
  auto lines = guard_log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "exception in where: what");
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_EQ(lines[1].text, "exception in where: unknown exception");
}

// The test never registers this type itself; it relies on the macro below to make the name known.
class Registered : public Component {
 public:
  std::string TypeName() const override { return "Registered"; }
};
BRELM_REGISTER_COMPONENT(Registered);

TEST_F(ObjectTree, RegistryCreatesByName) {
  auto& reg = ComponentRegistry::Get();
  EXPECT_TRUE(reg.Has("Registered"));
  auto c = reg.Create("Registered");
  ASSERT_NE(c, nullptr);
  EXPECT_NE(dynamic_cast<Registered*>(c.get()), nullptr);
  EXPECT_EQ(reg.Create("Unknown"), nullptr);

  reg.Register("Swapped", [] { return std::make_unique<Registered>(); });
  // Registering a name again replaces its factory and leaves a single entry in the list of names.
  reg.Register("Swapped", [] { return std::make_unique<NoClone>(); });
  EXPECT_NE(dynamic_cast<NoClone*>(reg.Create("Swapped").get()), nullptr);
  auto names = reg.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "Swapped"), 1);

  // The return type is spelled out because a lambda that only throws would be deduced to return
  // void. Create catches the exception, logs it and returns null.
  reg.Register("Throws", []() -> std::unique_ptr<Component> { throw std::runtime_error("no"); });
  ScopedLogCapture log;
  EXPECT_EQ(reg.Create("Throws"), nullptr);
  EXPECT_EQ(log.Count("exception in component factory Throws: no", LogLevel::Error), 1u);
}

TEST(ColorHex, ParsesOnlyTheTwoForms) {
  struct Case {
    const char* text;
    bool ok;
    Color expect;
  };
  // Accepted are a hash with six digits, where alpha becomes 1, or with eight, where the last pair
  // is alpha: 80 in hex is 128, so 128/255. Letter case does not matter.
  const Case cases[] = {
      {"#FF0000", true, {1, 0, 0, 1}},
      {"#00ff0080", true, {0, 1, 0, 128 / 255.0f}},
      {"#0000FF", true, {0, 0, 1, 1}},
      {"FF0000", false, {}},
      {"#FF00", false, {}},
      {"#GG0000", false, {}},
      {"#FF0000FF00", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    // The colour is compared for refused texts as well, where it must equal a default Color.
    Color out{0, 0, 0, 0};
    EXPECT_EQ(Color::FromHex(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.expect) << c.text;
  }
}

}  // namespace
}  // namespace brelm::engine
