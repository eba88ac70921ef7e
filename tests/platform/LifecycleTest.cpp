/*
 * Checks the order in which components are woken, started, updated and destroyed, and how objects
 * behave when they are moved, hidden, cloned or searched. Recorder components write each step into
 * a list shared through a global pointer, and the tests compare that list with the exact expected
 * order. Objects are mostly built loose and then handed to a scene: in a live scene AddRoot wakes
 * active ones at once, while starts and final destruction wait for a frame. Two tests make a
 * component's Awake throw, to see what the rest of the scene still receives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/ContentError.h"
#include "platform/Log.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

using namespace platform;

namespace {

// Points at the running test's list. It is null between tests, and Recorder then drops its notes.
std::vector<std::string>* gCalls = nullptr;

/// Records the steps it receives, tagged with its object's name.
class Recorder : public ComponentOf<Recorder> {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  // Counted instead of noted, so the expected step lists do not depend on how many frames a test
  // runs.
  void Update() override { ++updates; }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  int updates = 0;

 private:
  void Note(const char* step) {
    if (gCalls) gCalls->push_back(gameObject().name() + "." + step);
  }
};

/// Throws from Awake, as a component does whose content lacks what it needs; counts the steps it gets after that.
class FailingAwake : public ComponentOf<FailingAwake> {
 public:
  void Awake() override { throw ContentError("no \"Canvas\""); }
  // This and the steps below must stay uncalled once Awake has thrown, so a single counter for all
  // of them is enough.
  void OnEnable() override { ++steps; }
  void Start() override { ++steps; }
  void Update() override { ++steps; }
  void LateUpdate() override { ++steps; }
  int steps = 0;
};

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() { gCalls = &calls; }
  // The destructor body runs before the members are destroyed, so steps caused by the engine's
  // teardown are no longer written to the list.
  ~LifecycleTest() override { gCalls = nullptr; }
  std::vector<std::string> calls;
  Engine engine;
};

std::unique_ptr<SceneObject> WithRecorder(const std::string& name, bool active = true) {
  auto o = std::make_unique<SceneObject>(name);
  o->AddComponent<Recorder>();
  // Set before the object joins a scene, so an inactive one enters without being woken.
  o->SetActive(active);
  return o;
}

}  // namespace

TEST_F(LifecycleTest, EveryCreationStepRunsBeforeAnyStartStep) {
  // Build a non-live scene the way the loader does, then make it live.
  Scene scene(engine, "Fixture");
  scene.AddRoot(WithRecorder("A"));
  scene.AddRoot(WithRecorder("B"));
  // Adding roots to a scene that is not yet live runs nothing. Activate then wakes and enables
  // object by object, and RunStarts follows as a separate pass, so a Start can rely on all the
  // objects here being awake.
  scene.Activate();
  scene.RunStarts();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
  Scene& scene = engine.scenes.CreateScene("Fixture");
  SceneObject& hidden = scene.AddRoot(WithRecorder("Hidden", false));
  // A whole frame passes to show that an inactive object gets no steps from the frame loop either.
  engine.Frame(1.f / 60.f);
  EXPECT_TRUE(calls.empty());
  hidden.SetActive(true);
  // Awake and OnEnable run inside SetActive itself; Start has to wait for the next frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"Hidden.Awake", "Hidden.OnEnable"}));
  engine.Frame(1.f / 60.f);
  hidden.SetActive(false);
  // Switching off and on again repeats only the enable and disable steps. Awake and Start happen
  // once in the life of a component.
  hidden.SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"Hidden.Awake", "Hidden.OnEnable", "Hidden.Start", "Hidden.OnDisable",
                                             "Hidden.OnEnable"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentWakesWithParent) {
  Scene& scene = engine.scenes.CreateScene("Fixture");
  auto parent = std::make_unique<SceneObject>("Parent");
  parent->SetActive(false);
  // The child's own flag is on; it is held back by its parent alone.
  parent->AddChild(WithRecorder("Child"));
  SceneObject& p = scene.AddRoot(std::move(parent));
  EXPECT_TRUE(calls.empty());
  p.SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"Child.Awake", "Child.OnEnable"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
  Scene& scene = engine.scenes.CreateScene("Fixture");
  SceneObject& a = scene.AddRoot(WithRecorder("A"));
  Ref<SceneObject> ref(&a);
  engine.Frame(1.f / 60.f);
  // Marks the object and leaves it usable. The next frame removes it, and the Ref then tests false
  // instead of dangling.
  a.Destroy();
  EXPECT_TRUE(ref);  // still there until the frame ends
  engine.Frame(1.f / 60.f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(calls.back(), "A.OnDestroy");
}

// A child destroyed in the same frame as its parent goes with the parent, children first, and only once.
TEST_F(LifecycleTest, AChildDestroyedWithItsParentGoesOnceWithIt) {
  Scene& scene = engine.scenes.CreateScene("Fixture");
  SceneObject& parent = scene.AddRoot(WithRecorder("Parent"));
  SceneObject& child = parent.AddChild(WithRecorder("Child"));
  SceneObject& grandchild = child.AddChild(WithRecorder("Grandchild"));
  engine.Frame(1.f / 60.f);
  calls.clear();
  // The calls come in mixed order on purpose: grandchild, parent, child. The result must follow
  // the tree, from the deepest object up, with no object destroyed twice.
  grandchild.Destroy();
  parent.Destroy();
  child.Destroy();
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"Grandchild.OnDisable", "Grandchild.OnDestroy", "Child.OnDisable",
                                             "Child.OnDestroy", "Parent.OnDisable", "Parent.OnDestroy"}));
  EXPECT_TRUE(scene.roots().empty());
}

TEST_F(LifecycleTest, CloneRedirectsInnerReferencesAndKeepsOuterOnes) {
  struct Linker : ComponentOf<Linker> {
    Ref<SceneObject> inner, outer;
  };
  ComponentRegistry::Global().Register<Linker>("TestLinker").Field("inner", &Linker::inner).Field("outer",
                                                                                                  &Linker::outer);
  SceneObject outside("Outside");
  SceneObject root("Root");
  SceneObject& child = root.CreateChild("Child");
  auto& link = root.AddComponent<Linker>();
  link.inner.Reset(&child);
  link.outer.Reset(&outside);

  // None of these objects is in a scene, so cloning works on loose trees. A reference into the
  // copied tree must move to the matching object of the copy, while one that leads outside it
  // keeps its target.
  std::unique_ptr<SceneObject> copy = root.Clone();
  auto* copied = copy->GetComponent<Linker>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->inner.get(), copy->Find("Child"));
  EXPECT_EQ(copied->outer.get(), &outside);
}

TEST_F(LifecycleTest, SetParentKeepsWorldPose) {
  Scene& scene = engine.scenes.CreateScene("Fixture");
  SceneObject& a = scene.AddRoot(std::make_unique<SceneObject>("A"));
  a.transform().SetPosition({10, 0, 0});
  a.transform().SetEulerAngles({0, 90, 0});
  a.transform().SetLocalScale({2, 2, 2});
  SceneObject& b = scene.AddRoot(std::make_unique<SceneObject>("B"));
  b.transform().SetPosition({1, 2, 3});
  // Passing true keeps the world pose, so the local one must absorb A's turn and scale. B lies
  // (-9, 2, 3) from A; turned back by 90 degrees that is (-3, 2, -9), and halved it gives a local
  // position of (-1.5, 1, -4.5).
  b.SetParent(&a, true);
  const Vec3 p = b.transform().position();
  // The way through rotation and scale and back is float arithmetic, so the result is compared
  // with a tolerance.
  EXPECT_NEAR(p.x, 1, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(p.z, 3, 1e-4);
  EXPECT_EQ(scene.Find("/A/B"), &b);
}

TEST_F(LifecycleTest, AContentErrorWhileTheSceneWakesIsLoggedAndTheRestWakes) {
  struct Broken : ComponentOf<Broken> {
    void Awake() override { throw ContentError("broken content"); }
  };
  std::vector<std::string> lines;
  const int id = Log::AddListener([&](std::string_view l) { lines.emplace_back(l); });
  Scene scene(engine, "Fixture");
  auto broken = std::make_unique<SceneObject>("Broken");
  broken->AddComponent<Broken>();
  scene.AddRoot(std::move(broken));
  scene.AddRoot(WithRecorder("After"));
  // Here the error ends up in the log and does not reach the caller, so one broken object cannot
  // keep the following roots from waking. Adding a failing object to a live scene throws instead,
  // as the last test shows.
  scene.Activate();
  Log::RemoveListener(id);
  EXPECT_EQ(lines, std::vector<std::string>{"broken content"});
  EXPECT_EQ(calls, (std::vector<std::string>{"After.Awake", "After.OnEnable"}));
}

TEST_F(LifecycleTest, WorldPoseFollowsAncestorsAndNewParents) {
  Scene& scene = engine.scenes.CreateScene("Fixture");
  SceneObject& a = scene.AddRoot(std::make_unique<SceneObject>("A"));
  SceneObject& b = a.CreateChild("B");
  SceneObject& c = b.CreateChild("C");
  b.transform().SetLocalPosition({1, 0, 0});
  c.transform().SetLocalPosition({0, 0, 1});
  auto near = [](Vec3 p, Vec3 q) { return glm::distance(p, q) < 1e-4f; };
  EXPECT_TRUE(near(c.transform().position(), {1, 0, 1}));  // read once: the chain's poses are now cached

  const unsigned long long before = c.transform().changeCount();
  a.transform().SetEulerAngles({0, 90, 0});  // +z turns to +x
  // The count of C rises although only its grandparent was changed, so code that watches the count
  // also learns of movement inherited from above.
  EXPECT_GT(c.transform().changeCount(), before);
  // With +z turned to +x, +x turns to -z: the offset (1, 0, 1) becomes (1, 0, -1). A stale cached
  // pose would still give the old value.
  EXPECT_TRUE(near(c.transform().position(), {1, 0, -1}));
  a.transform().SetLocalScale(Vec3(2.f));
  EXPECT_TRUE(near(c.transform().position(), {2, 0, -2}));
  EXPECT_TRUE(near(c.transform().lossyScale(), Vec3(2.f)));

  SceneObject& d = scene.AddRoot(std::make_unique<SceneObject>("D"));
  d.transform().SetPosition({0, 5, 0});
  c.SetParent(&d, false);  // keeps its local pose under the new parent
  // C's local position is still (0, 0, 1), so under D at (0, 5, 0) it lands at (0, 5, 1).
  EXPECT_TRUE(near(c.transform().position(), {0, 5, 1}));
  d.transform().SetPosition({0, 6, 0});
  EXPECT_TRUE(near(c.transform().position(), {0, 6, 1}));
  // Without a parent, the local position is the world position.
  c.SetParent(nullptr, false);
  EXPECT_TRUE(near(c.transform().position(), {0, 0, 1}));
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsAncestorsAndNewParents) {
  Scene& scene = engine.scenes.CreateScene("Fixture");
  SceneObject& a = scene.AddRoot(std::make_unique<SceneObject>("A"));
  SceneObject& b = a.CreateChild("B");
  SceneObject& c = b.CreateChild("C");
  SceneObject& hidden = scene.AddRoot(std::make_unique<SceneObject>("Hidden"));
  hidden.SetActive(false);

  a.SetActive(false);
  // C is two levels below the object that was switched off, so the state has to travel through B.
  EXPECT_FALSE(c.activeInHierarchy());
  c.SetActive(false);
  a.SetActive(true);
  EXPECT_TRUE(b.activeInHierarchy());
  EXPECT_FALSE(c.activeInHierarchy());  // still off by its own flag
  c.SetActive(true);
  EXPECT_TRUE(c.activeInHierarchy());

  // B and C both have their own flags on; the inactive new parent is what turns them off, and
  // leaving it turns them on again.
  b.SetParent(&hidden);
  EXPECT_FALSE(b.activeInHierarchy());
  EXPECT_FALSE(c.activeInHierarchy());
  b.SetParent(nullptr);
  EXPECT_TRUE(c.activeInHierarchy());
  auto loose = std::make_unique<SceneObject>("Loose");
  SceneObject& inner = loose->CreateChild("Inner");
  // The tree is built before it has a parent, so Inner must take on the hidden state when its root
  // is attached.
  hidden.AddChild(std::move(loose));
  EXPECT_FALSE(inner.activeInHierarchy());
}

TEST_F(LifecycleTest, GetComponentFindsByClassBaseClassAndInterface) {
  // Not a component at all: a plain interface, which GetComponent must find on a component that
  // also implements it.
  struct Shouts {
    virtual ~Shouts() = default;
  };
  struct Base : ComponentOf<Base> {};
  struct Derived : ComponentOf<Derived, Base>, Shouts {};
  struct Other : ComponentOf<Other> {};
  SceneObject o("O");
  // Added first, so a search for the other types has to pass over a component that does not match.
  auto& other = o.AddComponent<Other>();
  auto& derived = o.AddComponent<Derived>();
  SceneObject plain("Plain");
  plain.AddComponent<Other>();
  for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what the first one learned
    EXPECT_EQ(o.GetComponent<Other>(), &other);
    EXPECT_EQ(o.GetComponent<Derived>(), &derived);
    EXPECT_EQ(o.GetComponent<Base>(), static_cast<Base*>(&derived));
    // The interface part of Derived may sit at another address than the object itself, so the
    // expected pointer is cast the same way before comparing.
    EXPECT_EQ(o.GetComponent<Shouts>(), static_cast<Shouts*>(&derived));
    EXPECT_EQ(o.GetComponents<Component>().size(), 2u);
    // Asked right after the same question succeeded on the other object, so an answer remembered
    // from there must not leak into this one.
    EXPECT_EQ(plain.GetComponent<Base>(), nullptr);
    EXPECT_EQ(plain.GetComponent<Shouts>(), nullptr);
  }
}

TEST_F(LifecycleTest, AComponentWithoutAnUpdateStillStartsAndGetsItsLateUpdate) {
  struct LateOnly : ComponentOf<LateOnly> {
    void Start() override { ++starts; }
    void LateUpdate() override { ++lates; }
    int starts = 0, lates = 0;
  };
  Scene& scene = engine.scenes.CreateScene("Fixture");
  SceneObject& o = scene.AddRoot(std::make_unique<SceneObject>("O"));
  auto& late = o.AddComponent<LateOnly>();
  auto& recorder = o.AddComponent<Recorder>();
  for (int i = 0; i < 3; ++i) engine.Frame(1.f / 60.f);
  EXPECT_EQ(late.starts, 1);
  EXPECT_EQ(late.lates, 3);
  EXPECT_EQ(recorder.updates, 3);
  late.SetEnabled(false);
  recorder.SetEnabled(false);
  engine.Frame(1.f / 60.f);
  late.SetEnabled(true);
  recorder.SetEnabled(true);
  engine.Frame(1.f / 60.f);
  // Three frames, one missed while disabled, and one more give 4. Enabling again resumes the calls
  // without making up for the missed frame.
  EXPECT_EQ(late.lates, 4);
  EXPECT_EQ(recorder.updates, 4);
}

TEST_F(LifecycleTest, AComponentWhoseAwakeFailedGetsNoLaterStepWhileTheRestOfItsObjectWakes) {
  Scene& scene = engine.scenes.CreateScene("Fixture");
  engine.Frame(1.f / 60.f);
  auto spawned = std::make_unique<SceneObject>("Broken");
  // This reference is read after AddRoot has thrown, which works because the scene keeps the
  // object despite the error.
  FailingAwake& failing = spawned->AddComponent<FailingAwake>();
  spawned->AddComponent<Recorder>();
  spawned->AddChild(WithRecorder("Child"));
  // The exception reaches the caller only after the sibling component and the child have been
  // woken, as the recorded steps below show.
  EXPECT_THROW(scene.AddRoot(std::move(spawned)), ContentError) << "whoever spawned it ends too";
  for (int i = 0; i < 3; ++i) engine.Frame(1.f / 60.f);
  EXPECT_EQ(failing.steps, 0);
  // Wakes run from the parent down, while the starts in this case come from the child first.
  EXPECT_EQ(calls, (std::vector<std::string>{"Broken.Awake", "Broken.OnEnable", "Child.Awake", "Child.OnEnable",
                                             "Child.Start", "Broken.Start"}));
}
