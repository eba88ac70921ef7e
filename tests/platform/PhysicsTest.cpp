/*
 * Drives the physics system through a live Engine and checks what callers can observe: query
 * results, hit data, the order of trigger events and where a walking character ends up. The
 * fixture builds small scenes of colliders, and the helper components act from inside the engine
 * by moving objects, recording callbacks or disturbing a step. Shapes are edited after their
 * collider is registered, so a test must run SyncTransforms or a frame before its queries can rely
 * on the new shape. Trigger tests share one event list that the logging components append to, so a
 * single comparison covers count, side and order. The last test builds its own engine from a scene
 * file on disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using namespace platform;

namespace {

// Sixty of these make one second, so after Frames(60) an unhindered walker has moved by its
// velocity: 6 units a second ends at x 6. The sum is built from rounded floats, hence the small
// tolerances on positions.
constexpr float kFrame = 1.f / 60.f;
const Vec3 kDown{0.f, -1.f, 0.f};

/// Records the trigger events its object receives: "Trigger+Body" on enter, "Trigger-Body" on exit.
class TriggerLog : public ComponentOf<TriggerLog> {
 public:
  // Not owned. It is assigned after AddComponent has returned, and while it is null the callbacks
  // record nothing.
  std::vector<std::string>* events = nullptr;
  void OnTriggerEnter(Collider& other) override { Note('+', other); }
  void OnTriggerExit(Collider& other) override { Note('-', other); }

 private:
  // The receiver's name comes first, so "Counter+Player" is what the counter heard and
  // "Player+Counter" is the player's side of the same contact.
  void Note(char sign, Collider& other) {
    if (events) events->push_back(gameObject().name() + sign + other.gameObject().name());
  }
};

/// Moves its object at a constant velocity in the per-frame step, with no obstacle test (as the player walks).
class Walker : public ComponentOf<Walker> {
 public:
  // In units per second: 60 gives one unit a frame at kFrame, and 120 gives two.
  Vec3 velocity{0.f};
  void Update() override { transform().SetPosition(transform().position() + velocity * engine().time.deltaTime); }
};

/// On entering a trigger, turns off the collider it was given.
class DisableOnEnter : public ComponentOf<DisableOnEnter> {
 public:
  // Not owned; null leaves the callback without effect.
  Collider* target = nullptr;
  void OnTriggerEnter(Collider&) override {
    if (target) target->SetEnabled(false);
  }
};

/// Asks the physics what lies around it in its per-frame step, as the shop keeper does before others move.
class Prober : public ComponentOf<Prober> {
 public:
  // The result is dropped on purpose. What matters is that a query runs in the middle of the
  // update step, while other objects have yet to move.
  void Update() override { engine().System<Physics>().OverlapSphere(transform().position(), 1.f); }
};

/// Throws from its trigger callback, as broken content does.
class ThrowOnEnter : public ComponentOf<ThrowOnEnter> {
 public:
  void OnTriggerEnter(Collider&) override { throw std::runtime_error("找不到对应商品柜台"); }
};

// Keeps the order of the query result, so comparing against a list of names checks the order as
// well as the content.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> names;
  for (Collider* c : colliders) names.push_back(c->gameObject().name());
  return names;
}

class PhysicsTest : public ::testing::Test {
 protected:
  // Position and layer are set before the object joins the scene. The scene takes ownership and
  // the returned reference points into it. Going through activeScene() rather than the fixture's
  // scene member lets the helpers follow a test that creates further scenes.
  SceneObject& Object(const std::string& name, Vec3 position, const char* layer = "Default") {
    auto object = std::make_unique<SceneObject>(name);
    object->transform().SetPosition(position);
    object->SetLayer(engine.layers.Find(layer));
    return engine.activeScene()->AddRoot(std::move(object));
  }
  BoxCollider& Box(const std::string& name, Vec3 position, Vec3 size, const char* layer = "Default",
                   bool trigger = false) {
    SceneObject& o = Object(name, position, layer);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    physics.SyncTransforms();  // the shape changed after the collider was enabled
    return box;
  }
  SphereCollider& Ball(const std::string& name, Vec3 position, float radius, const char* layer = "Default",
                       bool trigger = false) {
    SceneObject& o = Object(name, position, layer);
    auto& ball = o.AddComponent<SphereCollider>();
    ball.radius = radius;
    ball.isTrigger = trigger;
    // As in Box, the radius was assigned after the collider had been added, so the shape has to be
    // read again.
    physics.SyncTransforms();
    return ball;
  }
  /// A trigger box that logs what enters it.
  BoxCollider& TriggerBox(const std::string& name, Vec3 position, Vec3 size) {
    BoxCollider& box = Box(name, position, size, "Default", true);
    box.gameObject().AddComponent<TriggerLog>().events = &events;
    return box;
  }
  /// A body (a sphere marked isBody) that logs its trigger events.
  SphereCollider& BodyBall(const std::string& name, Vec3 position, float radius = 0.5f) {
    SphereCollider& ball = Ball(name, position, radius);
    ball.isBody = true;
    // The ball was already in the scene when isBody was set, so the physics is told to look at
    // this object again.
    physics.RefreshBodies(ball.gameObject());
    ball.gameObject().AddComponent<TriggerLog>().events = &events;
    return ball;
  }
  /// A player-like walker with a character body.
  CharacterBody& Player(Vec3 position, Vec3 velocity, float radius = 0.5f) {
    // The object gets no collider here. A test that expects trigger events from the player has to
    // add one, as the moving door test does.
    SceneObject& o = Object("Player", position);
    auto& body = o.AddComponent<CharacterBody>();
    body.radius = radius;
    o.AddComponent<Walker>().velocity = velocity;
    return body;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  unsigned Mask(std::initializer_list<const char*> names) const { return engine.layers.Mask(names); }

  // Declaration order matters: scene and physics are references obtained from engine, so engine
  // has to be constructed before them.
  Engine engine;
  Scene& scene = engine.scenes.CreateScene("Test");
  Physics& physics = engine.System<Physics>();
  std::vector<std::string> events;
};

}  // namespace

// --- Overlap queries --------------------------------------------------------------------------------------------

TEST_F(PhysicsTest, OverlapSphereMeetsEachShapeExactly) {
  Box("Box", {0, 0, 0}, {2, 2, 2});
  Ball("Ball", {10, 0, 0}, 1.f);
  auto& capsule = Object("Capsule", {20, 0, 0}).AddComponent<CapsuleCollider>();
  capsule.radius = 0.5f;
  capsule.height = 3.f;  // core from y -1 to 1
  physics.SyncTransforms();

  struct Case {
    Vec3 probe;
    std::vector<std::string> found;
  };
  // Each pair of probes straddles a limit with radius 0.5. The box face is at 1, so contact ends
  // at 1.5. At the edge, 1.3 leaves a distance of sqrt(0.09 + 0.09) = 0.42, a hit, while 1.4
  // leaves 0.57, a miss that a test with square corners would report as a hit. The capsule reaches
  // 1.5 from its middle to its end, so contact there ends at 2.
  const Case cases[] = {
      {{1.4f, 0, 0}, {"Box"}},     {{1.6f, 0, 0}, {}},         // past a face
      {{1.3f, 1.3f, 0}, {"Box"}},  {{1.4f, 1.4f, 0}, {}},      // past an edge: the corner is round
      {{11.4f, 0, 0}, {"Ball"}},   {{11.6f, 0, 0}, {}},        // sphere
      {{20.9f, 0, 0}, {"Capsule"}}, {{21.1f, 0, 0}, {}},       // capsule side
      {{20, 1.9f, 0}, {"Capsule"}}, {{20, 2.1f, 0}, {}},       // capsule end
  };
  for (const Case& c : cases)
    EXPECT_EQ(Names(physics.OverlapSphere(c.probe, 0.5f)), c.found)
        << c.probe.x << "," << c.probe.y << "," << c.probe.z;
}

TEST_F(PhysicsTest, OverlapBoxUsesTheWorldBoundsOfTurnedAndScaledBoxes) {
  // Four units long in x before the turn. After 90 degrees about y it spans z -2 to 2 and only x
  // -0.5 to 0.5.
  BoxCollider& turned = Box("Turned", {0, 0, 0}, {4, 1, 1});
  turned.transform().SetEulerAngles({0, 90, 0});
  SceneObject& parent = Object("Parent", {10, 0, 0});
  parent.transform().SetLocalScale(Vec3(2.f));
  // The collider keeps its default size, so the doubling comes from the parent's scale alone: the
  // world bounds run from x 9 to 11. The probe's half size of 0.1 makes 10.9 a hit, while 11.2
  // starts at 11.1 and misses.
  parent.CreateChild("Scaled").AddComponent<BoxCollider>();
  physics.SyncTransforms();

  struct Case {
    Vec3 center;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {{0, 0, 1.8f}, {"Turned"}},   // along z after the turn
      {{1.8f, 0, 0}, {}},           // no longer along x
      {{10.9f, 0, 0.9f}, {"Scaled"}},  // the unit box doubled by its parent
      {{11.2f, 0, 0}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Names(physics.OverlapBox(c.center, Vec3(0.1f))), c.found) << c.center.x << "," << c.center.z;
}

TEST_F(PhysicsTest, OverlapKeepsToTheLayerMaskAndTheTriggerSwitch) {
  // All three boxes fill the same space, so only the mask and the trigger switch can decide which
  // are returned.
  Box("Wall", {0, 0, 0}, {1, 1, 1}, "Ob");
  Box("Floor", {0, 0, 0}, {1, 1, 1}, "ShopGround");
  Box("Zone", {0, 0, 0}, {1, 1, 1}, "Default", true);

  struct Case {
    unsigned mask;
    bool triggers;
    std::vector<std::string> found;
  };
  // The only box on "Default" is the trigger, so that mask with triggers off finds nothing. An
  // empty mask finds nothing either; it does not stand for all layers.
  const Case cases[] = {
      {Physics::kAllLayers, true, {"Wall", "Floor", "Zone"}},
      {Physics::kAllLayers, false, {"Wall", "Floor"}},
      {Mask({"Ob"}), true, {"Wall"}},
      {Mask({"Ob", "ShopGround"}), true, {"Wall", "Floor"}},
      {Mask({"Default"}), false, {}},
      {0u, true, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 1.f, c.mask, c.triggers)), c.found);
    EXPECT_EQ(Names(physics.OverlapBox({0, 0, 0}, Vec3(1.f), c.mask, c.triggers)), c.found);
  }
}

TEST_F(PhysicsTest, OverlapOrderIsRegistrationOrderWhateverThePlaceOrAddress) {
  auto build = [&](Scene& s) {
    // Neither sorting by name (Apple, Banana, Cherry, Date) nor by x (Apple, Banana, Date, Cherry)
    // gives the creation order, so a result in either order fails the test.
    const std::pair<const char*, float> fruits[] = {{"Cherry", 3.f}, {"Apple", -3.f}, {"Banana", 0.f}, {"Date", 1.f}};
    for (auto [name, x] : fruits) {
      auto o = std::make_unique<SceneObject>(name);
      o->transform().SetPosition({x, 0, 0});
      s.AddRoot(std::move(o)).AddComponent<SphereCollider>().radius = 1.f;
    }
    return Names(physics.OverlapSphere({0, 0, 0}, 10.f));
  };
  const std::vector<std::string> expected{"Cherry", "Apple", "Banana", "Date"};
  EXPECT_EQ(build(scene), expected);
  // Only the new scene's four may come back, so the colliders of the first scene must no longer
  // answer queries.
  EXPECT_EQ(build(engine.scenes.CreateScene("Again")), expected);

  // Turning a collider off and on again keeps its place.
  Collider* apple = engine.activeScene()->Find("Apple")->GetComponent<Collider>();
  // Putting a re-enabled collider at the end of the list would give Cherry, Banana, Date, Apple in
  // the last check.
  apple->SetEnabled(false);
  EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 10.f)), (std::vector<std::string>{"Cherry", "Banana", "Date"}));
  apple->SetEnabled(true);
  EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 10.f)), expected);
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsAreNeverHit) {
  SceneObject& parent = Object("Parent", {0, 0, 0});
  SceneObject& child = parent.CreateChild("Crate");
  auto& box = child.AddComponent<BoxCollider>();

  struct Case {
    const char* what;
    std::function<void(bool)> set;
  };
  const Case cases[] = {
      {"collider disabled", [&](bool on) { box.SetEnabled(on); }},
      {"object inactive", [&](bool on) { child.SetActive(on); }},
      {"parent inactive", [&](bool on) { parent.SetActive(on); }},
  };
  RaycastHit hit;
  for (const Case& c : cases) {
    // No sync or frame runs between the switch and the queries, so turning something off or on has
    // to take effect at once.
    c.set(false);
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 1.f).empty()) << c.what;
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, kDown, hit, 10.f)) << c.what;
    c.set(true);
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1.f).size(), 1u) << c.what;
    EXPECT_TRUE(physics.Raycast({0, 5, 0}, kDown, hit, 10.f)) << c.what;
  }
  // After three rounds of off and on the one box must still count once; a repeated registration
  // would show up here.
  EXPECT_EQ(physics.colliderCount(), 1);
}

TEST_F(PhysicsTest, MovedCollidersAreSeenAtTheNextFrame) {
  BoxCollider& box = Box("Crate", {0, 0, 0}, {1, 1, 1});
  engine.Frame(kFrame);
  // Setting the transform moves the object only. The frame that follows carries the new place into
  // the physics, and at the end SyncTransforms does the same without a frame.
  box.transform().SetPosition({50, 0, 0});  // into other grid cells
  engine.Frame(kFrame);
  EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 1.f).empty());
  EXPECT_EQ(Names(physics.OverlapSphere({50, 0, 0}, 1.f)), (std::vector<std::string>{"Crate"}));
  box.transform().SetPosition({-50, 0, 0});
  physics.SyncTransforms();
  EXPECT_EQ(Names(physics.OverlapSphere({-50, 0, 0}, 1.f)), (std::vector<std::string>{"Crate"}));
}

// --- Ray casts --------------------------------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastFindsTheNearestOnTheMaskWithinTheMaximumLength) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, "ShopGround");  // top at y 0
  Box("Counter", {5, 0.5f, 0}, {1, 1, 1}, "Ob");           // top at y 1
  Ball("Zone", {-5, 2, 0}, 0.5f, "Default", true);         // top at y 2.5

  struct Case {
    const char* what;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    unsigned mask;
    bool triggers;
    const char* found;  // "" for a miss
    float distance;
  };
  const unsigned all = Physics::kAllLayers, ob = Mask({"Ob"}), ground = Mask({"ShopGround"});
  // The distances follow from the surface heights. Down from y 4 the floor is 4 away, the counter
  // 3 and the zone 1.5. A maximum of exactly 4 still reaches the floor and 3.9 does not. Sideways
  // from x -20 the counter's near face is at 4.5, so 24.5. A ray that starts inside a shape hits
  // it at distance 0.
  const Case cases[] = {
      {"floor is not an obstacle", {0, 4, 0}, kDown, 5, ob, true, "", 0},
      {"floor on its layer", {0, 4, 0}, kDown, 5, ground, true, "Floor", 4},
      {"too short", {0, 4, 0}, kDown, 3.9f, ground, true, "", 0},
      {"exactly long enough", {0, 4, 0}, kDown, 4, ground, true, "Floor", 4},
      {"nearest of two layers", {5, 4, 0}, kDown, 5, ob | ground, true, "Counter", 3},
      {"through what the mask leaves out", {5, 4, 0}, kDown, 5, ground, true, "Floor", 4},
      {"trigger in the way", {-5, 4, 0}, kDown, 5, all, true, "Zone", 1.5f},
      {"triggers left out", {-5, 4, 0}, kDown, 5, all, false, "Floor", 4},
      {"sideways, unbounded", {-20, 0.5f, 0}, {1, 0, 0}, Physics::kInfinity, ob, true, "Counter", 24.5f},
      {"length of direction ignored", {0, 4, 0}, {0, -10, 0}, 5, ground, true, "Floor", 4},
      {"starting inside", {5, 0.5f, 0}, {1, 0, 0}, 1, ob, true, "Counter", 0},
      {"pointing away", {0, 4, 0}, {0, 1, 0}, 100, all, true, "", 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool found = physics.Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
    // Stops the test on a mismatch, because the checks below read through hit.collider, which is
    // null when nothing was found.
    ASSERT_EQ(found, *c.found != '\0') << c.what;
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject().name(), c.found) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
    // The direction is normalized for the expected point, since distance is in world units
    // whatever the length of the vector passed in: {0, -10, 0} still lands at y 0, not far below.
    EXPECT_NEAR(glm::distance(hit.point, c.origin + glm::normalize(c.direction) * c.distance), 0.f, 1e-4f)
        << c.what;
  }
}

TEST_F(PhysicsTest, RaycastReportsTheSurfaceNormal) {
  Box("Crate", {0, 0, 0}, {2, 2, 2});
  Ball("Ball", {10, 0, 0}, 1.f);
  auto& capsule = Object("Capsule", {20, 0, 0}).AddComponent<CapsuleCollider>();
  capsule.radius = 1.f;
  capsule.height = 4.f;  // core from y -1 to 1
  physics.SyncTransforms();

  struct Case {
    Vec3 origin;
    Vec3 direction;
    Vec3 normal;
    float distance;
  };
  // Each distance is the gap to the surface. The capsule's side is at x 19, so 4 from x 15, and
  // its top is at y 2, so 3 from y 5. The last ray starts 5 units from the centre of the lower
  // cap, whose radius is 1, so it travels 4 and the normal points straight back along it.
  const Case cases[] = {
      {{0, 5, 0}, kDown, {0, 1, 0}, 4},
      {{-5, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 4},
      {{10, 0, 5}, {0, 0, -1}, {0, 0, 1}, 4},
      {{15, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 4},  // capsule side
      {{20, 5, 0}, kDown, {0, 1, 0}, 3},       // capsule end
      {Vec3{20, -1, 0} - 5.f * glm::normalize(Vec3{1, 1, 0}), {1, 1, 0}, glm::normalize(Vec3{-1, -1, 0}),
       4},  // at the lower end's centre from below, at 45 degrees
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(c.origin, c.direction, hit)) << c.origin.x;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.origin.x;
    EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.f, 1e-4f) << c.origin.x;
  }
}

TEST_F(PhysicsTest, RaycastLeavesTheHitAloneOnAMiss) {
  Box("Crate", {0, 0, 0}, {1, 1, 1});
  RaycastHit hit;
  // A marker value: if a missed cast wrote to the distance, 42 would be gone.
  hit.distance = 42.f;
  EXPECT_FALSE(physics.Raycast({5, 5, 5}, kDown, hit, 100.f));
  // This origin is right above the crate, so the miss comes from the zero direction, which gives
  // the ray nowhere to go.
  EXPECT_FALSE(physics.Raycast({0, 5, 0}, Vec3(0.f), hit, 100.f));
  EXPECT_EQ(hit.collider, nullptr);
  EXPECT_EQ(hit.distance, 42.f);
}

// --- Broad phase ------------------------------------------------------------------------------------------------

TEST_F(PhysicsTest, GridAnswersAsBruteForceDoesOnARandomScene) {
  // Scene and queries draw from this one generator, so adding, removing or reordering a draw
  // changes everything generated after it.
  Random& rnd = engine.random;
  const char* layers[] = {"Default", "Ob", "ShopGround"};
  std::vector<SceneObject*> objects;
  // A turned, scaled and shifted parent, so that the objects below it only get the right bounds if
  // the whole chain of transforms is applied.
  SceneObject& group = Object("Group", {3, 0, -7});
  group.transform().SetEulerAngles({0, 30, 0});
  group.transform().SetLocalScale(Vec3(1.5f));
  for (int i = 0; i < 600; ++i) {
    auto o = std::make_unique<SceneObject>("C" + std::to_string(i));
    // The braces fix the order of the draws as x, y, z; arguments in plain parentheses could be
    // evaluated in another order.
    o->transform().SetPosition({rnd.Range(-100.f, 100.f), rnd.Range(-2.f, 4.f), rnd.Range(-100.f, 100.f)});
    o->transform().SetEulerAngles({0, rnd.Range(0.f, 360.f), 0});
    // The upper bound of an integer Range is exclusive, so 0 to 3 gives the indices 0, 1 and 2 of
    // the layer list.
    o->SetLayer(engine.layers.Find(layers[rnd.Range(0, 3)]));
    SceneObject& placed = i % 5 == 0 ? group.AddChild(std::move(o)) : scene.AddRoot(std::move(o));
    const int kind = rnd.Range(0, 3);
    Collider* c = nullptr;
    if (kind == 0) {
      auto& box = placed.AddComponent<BoxCollider>();
      // Now and then a box is 400 long, wider than the area the objects are scattered over. It
      // covers a great many grid cells, yet must be returned once and not be overlooked.
      box.size = i % 97 == 0 ? Vec3{400, 1, 3} : Vec3{rnd.Range(0.2f, 6.f), rnd.Range(0.2f, 6.f), rnd.Range(0.2f, 6.f)};
      c = &box;
    } else if (kind == 1) {
      auto& ball = placed.AddComponent<SphereCollider>();
      ball.radius = rnd.Range(0.1f, 3.f);
      c = &ball;
    } else {
      auto& capsule = placed.AddComponent<CapsuleCollider>();
      capsule.radius = rnd.Range(0.1f, 1.5f);
      capsule.height = rnd.Range(0.2f, 5.f);
      c = &capsule;
    }
    // Moves the shape off its object's origin, so the offset has to turn and scale with the object
    // too.
    c->center = {rnd.Range(-1.f, 1.f), 0, rnd.Range(-1.f, 1.f)};
    c->isTrigger = rnd.Range(0, 5) == 0;
    objects.push_back(&placed);
  }

  // Puts the same random queries to both broad phases and demands equal answers. Brute force
  // serves as the reference, and the sync at the top takes in whatever was changed since the last
  // round.
  auto compare = [&](const char* round) {
    physics.SyncTransforms();
    int hits = 0;
    for (int q = 0; q < 300; ++q) {
      const Vec3 p{rnd.Range(-110.f, 110.f), rnd.Range(-3.f, 5.f), rnd.Range(-110.f, 110.f)};
      // Every fourth query uses all layers; the others use a mask from 1 to 7, a combination of
      // the lowest three layer bits.
      const unsigned mask = q % 4 == 0 ? Physics::kAllLayers : unsigned(rnd.Range(1, 8));
      const bool triggers = q % 3 != 0;
      const float radius = rnd.Range(0.1f, 15.f);
      const Vec3 half{rnd.Range(0.1f, 12.f), rnd.Range(0.1f, 3.f), rnd.Range(0.1f, 12.f)};
      const Vec3 direction = q % 2 ? kDown : Vec3{rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f)};
      // Every seventh ray has no length limit, so the grid must also cope with a ray that leaves
      // the populated area.
      const float length = q % 7 == 0 ? Physics::kInfinity : rnd.Range(1.f, 80.f);

      std::vector<Collider*> gridResults[2], bruteResults[2];
      RaycastHit gridHit, bruteHit;
      // Each pass ends with brute force selected. The moves made after the first round and the
      // sync at the start of the second therefore happen in that mode, and the switch back to the
      // grid must still give current answers.
      physics.SetBroadPhase(Physics::BroadPhase::Grid);
      gridResults[0] = physics.OverlapSphere(p, radius, mask, triggers);
      gridResults[1] = physics.OverlapBox(p, half, mask, triggers);
      const bool gridFound = physics.Raycast(p, direction, gridHit, length, mask, triggers);
      physics.SetBroadPhase(Physics::BroadPhase::BruteForce);
      bruteResults[0] = physics.OverlapSphere(p, radius, mask, triggers);
      bruteResults[1] = physics.OverlapBox(p, half, mask, triggers);
      const bool bruteFound = physics.Raycast(p, direction, bruteHit, length, mask, triggers);

      // Compares pointers in order, so a missing, doubled or misplaced collider fails. It stops at
      // the first difference.
      ASSERT_EQ(gridResults[0], bruteResults[0]) << round << " sphere query " << q;
      ASSERT_EQ(gridResults[1], bruteResults[1]) << round << " box query " << q;
      ASSERT_EQ(gridFound, bruteFound) << round << " ray " << q;
      if (gridFound) {
        EXPECT_EQ(gridHit.collider, bruteHit.collider) << round << " ray " << q;
        // Exact equality is intended: the broad phase may only choose which colliders are tested,
        // not alter the distance computed for them.
        EXPECT_EQ(gridHit.distance, bruteHit.distance) << round << " ray " << q;
      }
      // Up to three points a query, so 900 at most. The check after the loop guards against a test
      // that passes because both sides keep finding nothing.
      hits += int(!gridResults[0].empty()) + int(!gridResults[1].empty()) + int(gridFound);
    }
    EXPECT_GT(hits, 300) << round << ": the queries should find something";
  };
  compare("as built");

  // Move, disable and hide some, then ask again: the grid must follow.
  for (size_t i = 0; i < objects.size(); ++i) {
    if (i % 3 == 0) objects[i]->transform().SetPosition({rnd.Range(-100.f, 100.f), 0, rnd.Range(-100.f, 100.f)});
    if (i % 11 == 0) objects[i]->GetComponent<Collider>()->SetEnabled(false);
    if (i % 13 == 0) objects[i]->SetActive(false);
  }
  // Shifts the group's children through their parent, including those whose own transform was left
  // alone.
  group.transform().SetPosition({-20, 0, 15});
  compare("after moving");
}

// --- Trigger events ---------------------------------------------------------------------------------------------

TEST_F(PhysicsTest, EnterAndExitFireOnceEachOnBothSides) {
  // The ball's radius of 0.5 and the box's half size of 1 make them overlap from x -1.5 to 1.5. At
  // 0.1 a frame that is about 30 frames of contact, none of which may repeat the enter.
  TriggerBox("Counter", {0, 0, 0}, {2, 2, 2});
  SphereCollider& body = BodyBall("Player", {-5, 0, 0});
  body.gameObject().AddComponent<Walker>().velocity = {6, 0, 0};
  Frames(120);  // from x -5 to 7: in, then out
  EXPECT_EQ(events, (std::vector<std::string>{"Counter+Player", "Player+Counter", "Counter-Player", "Player-Counter"}));
}

TEST_F(PhysicsTest, WhatCountsAsABody) {
  struct Case {
    const char* what;
    std::function<void(SceneObject&, Collider&)> make;
    bool reported;
  };
  const Case cases[] = {
      {"plain collider", [](SceneObject&, Collider&) {}, false},
      {"isBody", [](SceneObject&, Collider& c) { c.isBody = true; }, true},
      {"character body", [](SceneObject& o, Collider&) { o.AddComponent<CharacterBody>(); }, true},
      {"navigation agent", [](SceneObject& o, Collider&) { o.AddComponent<NavAgent>(); }, true},
  };
  for (const Case& c : cases) {
    events.clear();
    Scene& s = engine.scenes.CreateScene(c.what);
    auto trigger = std::make_unique<SceneObject>("Zone");
    // Only the zone has a log, so a reported visitor gives one event instead of the usual two.
    trigger->AddComponent<TriggerLog>().events = &events;
    trigger->AddComponent<BoxCollider>().isTrigger = true;
    s.AddRoot(std::move(trigger));
    auto visitor = std::make_unique<SceneObject>("Visitor");
    auto& collider = visitor->AddComponent<SphereCollider>();
    // The visitor is completed before it joins the scene, so its body status has to be found on
    // registration, without a call to RefreshBodies.
    c.make(*visitor, collider);
    s.AddRoot(std::move(visitor));
    Frames(1);
    EXPECT_EQ(events.size(), c.reported ? 1u : 0u) << c.what;
  }
}

TEST_F(PhysicsTest, SolidsBetweenThemselvesAndTriggersBetweenThemselvesReportNothing) {
  // Two separate places with one excluded pairing each: body against solid at x 0, and trigger
  // against trigger at x 10. Several frames are run in case a contact shows up late.
  BodyBall("Player", {0, 0, 0});
  Box("Wall", {0, 0, 0}, {2, 2, 2});                   // solid, overlapping the body
  TriggerBox("ZoneA", {10, 0, 0}, {2, 2, 2});          // two triggers without a body
  TriggerBox("ZoneB", {10, 0, 0}, {2, 2, 2});
  Frames(3);
  EXPECT_TRUE(events.empty());
}

TEST_F(PhysicsTest, ABodyThatIsItselfATriggerEntersTriggers) {
  TriggerBox("Entrance", {0, 0, 0}, {2, 2, 2});
  SphereCollider& customer = BodyBall("Customer", {0, 0, 0});
  // Changed after the ball was set up as a body; the sync within the next frame picks it up. Being
  // a trigger must not cost it its role as a body.
  customer.isTrigger = true;
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"Entrance+Customer", "Customer+Entrance"}));
}

TEST_F(PhysicsTest, LayersThatIgnoreEachOthersTriggersMakeNoContactsButMeetTheRest) {
  const int people = engine.layers.NameToLayer("Character");
  TriggerBox("Entrance", {0, 0, 0}, {4, 2, 2});
  // Both customers stand in the entrance and in each other. All three pairs overlap, and only the
  // pair of customers is to be left out.
  for (const char* name : {"CustomerA", "CustomerB"}) {
    SphereCollider& customer = BodyBall(name, {0, 0, 0});
    customer.isTrigger = true;
    customer.gameObject().SetLayer(people);
  }
  physics.IgnoreLayerTriggers(people, people);
  EXPECT_TRUE(physics.LayerTriggersIgnored(people, people));
  // Ignoring a layer against itself must not spread to its pairing with other layers.
  EXPECT_FALSE(physics.LayerTriggersIgnored(people, 0));
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"Entrance+CustomerA", "CustomerA+Entrance", "Entrance+CustomerB",
                                              "CustomerB+Entrance"}));

  // The contacts with the entrance are already under way and are not reported again, so the four
  // events expected below belong to the two customers alone.
  events.clear();
  physics.IgnoreLayerTriggers(people, people, false);  // they meet in the next step, and part when ignored again
  Frames(1);
  physics.IgnoreLayerTriggers(people, people);
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"CustomerA+CustomerB", "CustomerB+CustomerA", "CustomerA-CustomerB",
                                              "CustomerB-CustomerA"}));
}

TEST_F(PhysicsTest, ASolidMadeATriggerMeetsAStillBodyInTheFramesItArrivesAndLeaves) {
  Object("Prober", {50, 0, 0}).AddComponent<Prober>();  // its query reads every shape before the door moves
  CharacterBody& player = Player({5, 0, 0}, {0, 0, 0});
  player.gameObject().AddComponent<SphereCollider>();
  player.gameObject().AddComponent<TriggerLog>().events = &events;
  BoxCollider& door = TriggerBox("Door", {0, 0, 0}, {2, 2, 2});
  // The door has to start as a solid, so that following it as a trigger begins with a change of
  // its flag and not with its registration.
  door.isTrigger = false;
  Frames(2);
  door.isTrigger = true;  // seen from the next sync on, and then followed as a trigger
  Frames(2);
  ASSERT_TRUE(events.empty());

  // The door stands at x = frame number. After frame 3 it spans 2..4, short of the player's 4.5.
  // After frame 4 it spans 3..5 and touches. After frame 6 it spans 5..7 and still touches; after
  // frame 7 it spans 6..8 and has left. Contacts worked out from the shapes the probe read before
  // the move would come a frame late, at 5 and 8.
  door.gameObject().AddComponent<Walker>().velocity = {60, 0, 0};  // one unit a frame, after the probe's query
  std::vector<int> reportedAt;
  for (int frame = 1; frame <= 10; ++frame) {
    const size_t before = events.size();
    Frames(1);
    if (events.size() != before) reportedAt.push_back(frame);
  }
  EXPECT_EQ(reportedAt, (std::vector<int>{4, 7})) << "the door spans x-1..x+1, the player 4.5..5.5";
  EXPECT_EQ(events, (std::vector<std::string>{"Door+Player", "Player+Door", "Door-Player", "Player-Door"}));
}

TEST_F(PhysicsTest, ABodyIsNotTriggeredByItsOwnParts) {
  SphereCollider& body = BodyBall("Player", {0, 0, 0});
  // The plate lies inside the player's ball and would count as a contact if it belonged to another
  // object. Being a child of the body's object is what rules it out.
  auto& plate = body.gameObject().CreateChild("Plate");
  plate.AddComponent<TriggerLog>().events = &events;
  plate.AddComponent<BoxCollider>().isTrigger = true;
  Frames(2);
  EXPECT_TRUE(events.empty());
}

TEST_F(PhysicsTest, ADisabledTriggerReportsTheExitOnceAndThenStaysSilent) {
  BoxCollider& zone = TriggerBox("Building", {0, 0, 0}, {2, 2, 2});
  BodyBall("Player", {0, 0, 0});
  Frames(1);
  ASSERT_EQ(events.size(), 2u);
  events.clear();

  zone.SetEnabled(false);  // bought: its trigger goes off with the player still on it
  // Five frames, so that an exit repeated while the trigger stays off would be noticed.
  Frames(5);
  EXPECT_EQ(events, (std::vector<std::string>{"Building-Player", "Player-Building"}));

  events.clear();
  // Nothing has moved, yet both sides get a fresh enter: disabling ended the contact, so enabling
  // starts a new one.
  zone.SetEnabled(true);
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"Building+Player", "Player+Building"}));
}

TEST_F(PhysicsTest, AnInactiveObjectHearsNothingButItsPartnerGetsTheExit) {
  TriggerBox("Entrance", {0, 0, 0}, {2, 2, 2});
  SphereCollider& body = BodyBall("Customer", {0, 0, 0});
  Frames(1);
  events.clear();
  // Unlike a disabled collider, whose object still hears its own exit, an inactive object receives
  // no callback, so "Customer-Entrance" must be absent.
  body.gameObject().SetActive(false);  // back to the pool
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"Entrance-Customer"}));
}

TEST_F(PhysicsTest, DisabledComponentsStillReceiveEvents) {
  // Switches off the logging component only. The collider stays enabled, so the contact is still
  // made and the callback still arrives.
  TriggerBox("Counter", {0, 0, 0}, {2, 2, 2}).gameObject().GetComponent<TriggerLog>()->SetEnabled(false);
  BodyBall("Player", {0, 0, 0});
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"Counter+Player", "Player+Counter"}));
}

TEST_F(PhysicsTest, ADestroyedBodyEndsItsContactsSilently) {
  TriggerBox("Counter", {0, 0, 0}, {2, 2, 2});
  SphereCollider& body = BodyBall("Player", {0, 0, 0});
  Frames(1);
  events.clear();
  // Differs from deactivation: here the partner gets no exit either. The final count of one shows
  // that only the counter's collider is left registered.
  body.gameObject().Destroy();
  Frames(3);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(physics.colliderCount(), 1);
}

TEST_F(PhysicsTest, ACallbackThatDisablesAnotherTriggerCancelsItsPendingEnter) {
  TriggerBox("First", {0, 0, 0}, {2, 2, 2});
  // Must be created after "First". Its contact then comes later in the same step and is still
  // waiting when the first contact's callbacks run.
  BoxCollider& second = TriggerBox("Second", {0, 0, 0}, {2, 2, 2});
  BodyBall("Player", {0, 0, 0});
  // The callback turns the second box off in the middle of the event round. Its enter is dropped,
  // and since it was not delivered, no exit follows in the later frames.
  scene.Find("First")->AddComponent<DisableOnEnter>().target = &second;
  Frames(3);
  EXPECT_EQ(events, (std::vector<std::string>{"First+Player", "Player+First"}));
}

TEST_F(PhysicsTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
  std::vector<std::string> log;
  // The listener captures a local by reference, so it has to be removed before the test ends.
  const int id = Log::AddListener([&](std::string_view line) { log.emplace_back(line); });
  BoxCollider& zone = TriggerBox("Counter", {0, 0, 0}, {2, 2, 2});
  zone.gameObject().AddComponent<ThrowOnEnter>();
  // The counter now has two logs with the thrower between them, which is why "Counter+Player" is
  // expected twice: once from before the throw and once from after it. The player's own event
  // shows that the other side is served too.
  zone.gameObject().AddComponent<TriggerLog>().events = &events;  // after the thrower
  BodyBall("Player", {0, 0, 0});
  Frames(1);
  Log::RemoveListener(id);
  EXPECT_EQ(log, (std::vector<std::string>{"找不到对应商品柜台"}));
  EXPECT_EQ(events, (std::vector<std::string>{"Counter+Player", "Counter+Player", "Player+Counter"}));
}

// --- Character body ---------------------------------------------------------------------------------------------

TEST_F(PhysicsTest, CharacterBodyCannotPassThroughAWallAtAnySpeed) {
  // The walker sets the position without looking, and the body corrects it in the same frame. At
  // 120 the first step goes from x 0 to 2 and the next would clear the wall, so a check of the end
  // position alone is not enough; the path between has to be tested. At each speed the body must
  // stop at 2 - 0.5 = 1.5.
  for (float speed : {5.f, 30.f, 120.f}) {  // 120 m/s covers 2 m a frame, ten times the wall's thickness
    Scene& s = engine.scenes.CreateScene("Run");
    auto wall = std::make_unique<SceneObject>("Wall");
    wall->transform().SetPosition({2.1f, 1, 0});
    wall->AddComponent<BoxCollider>().size = {0.2f, 2, 20};  // x from 2 to 2.2
    s.AddRoot(std::move(wall));
    CharacterBody& body = Player({0, 0, 0}, {speed, 0, 0});
    Frames(60);
    EXPECT_NEAR(body.transform().position().x, 2.f - body.radius, 1e-3f) << speed;
  }
}

TEST_F(PhysicsTest, CharacterBodySlidesAlongAWall) {
  // Spans z -20 to 20, so the body does not reach its end during the slide.
  Box("Wall", {2.1f, 1, 0}, {0.2f, 2, 40});
  const float speed = 6.f;
  CharacterBody& body = Player({0, 0, 0}, speed * glm::normalize(Vec3{1, 0, 1}));
  Frames(60);
  const Vec3 p = body.transform().position();
  EXPECT_NEAR(p.x, 1.5f, 1e-3f);
  EXPECT_NEAR(p.z, speed / std::sqrt(2.f), 1e-2f);  // the part along the wall is kept in full
  // Exact on purpose: resolving the wall must not lift or lower the body at all.
  EXPECT_EQ(p.y, 0.f);
}

TEST_F(PhysicsTest, CharacterBodyIsPushedOutOfRoundObstaclesAlongTheNormal) {
  Ball("Pillar", {0, 1, 0}, 1.f);
  // The start is sqrt(0.36 + 0.64) = 1 from the pillar's axis, and the two radii require 1 + 0.5 =
  // 1.5. Pushed out along the same direction, the body lands at (0.9, 1.2) in x and z.
  CharacterBody& body = Player({0.6f, 0, 0.8f}, Vec3(0.f));  // 1 from the centre, inside
  Frames(1);
  const Vec3 p = body.transform().position();
  EXPECT_NEAR(p.x, 0.6f * 1.5f, 1e-4f);
  EXPECT_NEAR(p.z, 0.8f * 1.5f, 1e-4f);
}

TEST_F(PhysicsTest, CharacterBodyPassesWhatDoesNotBlockIt) {
  struct Case {
    const char* what;
    Vec3 center;
    const char* layer;
    bool trigger;
  };
  // Each block lies across the path at x 2 and has one property that should let the body through.
  // The first three sit at y 1, within the body's height, so layer or trigger flag must decide;
  // the last two are solid on "Default", so only their height can.
  const Case cases[] = {
      {"floor layer", {2, 1, 0}, "ShopGround", false},
      {"trigger", {2, 1, 0}, "Default", true},
      {"layer not listed", {2, 1, 0}, "UI", false},
      {"below the step", {2, 0.1f, 0}, "Default", false},  // top at 0.2
      {"above the head", {2, 3.5f, 0}, "Default", false},  // bottom at 3.4
  };
  for (const Case& c : cases) {
    Scene& s = engine.scenes.CreateScene(c.what);
    auto block = std::make_unique<SceneObject>("Block");
    block->transform().SetPosition(c.center);
    block->SetLayer(engine.layers.Find(c.layer));
    auto& box = block->AddComponent<BoxCollider>();
    box.size = {0.2f, 0.2f, 20};
    box.isTrigger = c.trigger;
    s.AddRoot(std::move(block));
    CharacterBody& body = Player({0, 0, 0}, {6, 0, 0});
    Frames(60);
    EXPECT_NEAR(body.transform().position().x, 6.f, 1e-3f) << c.what;
  }
}

TEST_F(PhysicsTest, CharacterBodyIsNotBlockedByItsOwnColliders) {
  CharacterBody& body = Player({0, 0, 0}, {6, 0, 0});
  body.gameObject().AddComponent<CapsuleCollider>();
  // The unit box spans x 0.1 to 1.1 ahead of the player and moves along with it. If it counted as
  // an obstacle, it would push the body back frame after frame.
  body.gameObject().CreateChild("Plate").AddComponent<BoxCollider>().center = {0.6f, 1, 0};
  Frames(60);
  EXPECT_NEAR(body.transform().position().x, 6.f, 1e-3f);
}

TEST_F(PhysicsTest, CharacterBodyPlacedFarAwayIsNotSweptBack) {
  Box("Wall", {2.1f, 1, 0}, {0.2f, 2, 20});
  CharacterBody& body = Player({0, 0, 0}, Vec3(0.f));
  Frames(1);
  // Ten units in one frame must be taken as a placement, while the two units a frame of the
  // fastest runner above must still be swept. A limit on the step length has to lie between the
  // two.
  body.transform().SetPosition({10, 0, 0});  // a placement beyond the wall, not a walk
  Frames(1);
  // Compared exactly, because a placement is to be left as it is, without even a small correction.
  EXPECT_EQ(body.transform().position().x, 10.f);
}

// --- Content ----------------------------------------------------------------------------------------------------

namespace {

/// A content folder in /tmp for one test, removed afterwards.
struct ScratchContent {
  ScratchContent() { std::filesystem::create_directories(dir / "scenes"); }
  // Runs as well when a failed ASSERT leaves the test early, so the folder does not stay behind.
  ~ScratchContent() { std::filesystem::remove_all(dir); }
  // Initialized before the constructor body that uses it, although it is declared further down.
  // The process id keeps test processes running at the same time out of each other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("physics-content-" + std::to_string(::getpid()));
};

}  // namespace

TEST(PhysicsContent, CollidersAndBodiesLoadWithTheirFields) {
  ScratchContent content;
  const auto& dir = content.dir;
  // The stream is a temporary that is closed at the end of this statement, so the file is complete
  // before the engine loads it.
  std::ofstream(dir / "scenes" / "Shop.json") << R"({"layers":["Ob","Character"],
      "ignoreLayerTriggers":[["Character","Character"]],"objects":[
      {"name":"Player","layer":"Default","components":[
        {"type":"CapsuleCollider","radius":0.4,"height":1.8,"center":[0,0.9,0]},
        {"type":"CharacterBody","radius":0.4,"height":1.8,"stepOffset":0.2,"collideWith":["Ob","Nope"]}]},
      {"name":"Counter","layer":"Ob","components":[
        {"type":"BoxCollider","size":[2,1,1],"center":[0,0.5,0]},
        {"type":"BoxCollider","size":[3,2,3],"isTrigger":true}]},
      {"name":"Coin","components":[{"type":"SphereCollider","radius":0.25,"isBody":true,"enabled":false}]}]})";
  std::vector<std::string> log;
  // Registered before the engine exists, so that messages from its start are caught as well as
  // those from loading.
  const int id = Log::AddListener([&](std::string_view line) { log.emplace_back(line); });
  Engine engine(EngineOptions{dir.string()});
  Scene& scene = engine.scenes.LoadScene("Shop");
  // Removed before the first ASSERT: an early return would otherwise leave a listener that refers
  // to a log which is gone.
  Log::RemoveListener(id);
  // Drops the lines that do not begin with the prefix; rfind with position 0 can only match at the
  // start. Other parts of the engine may then log without upsetting the comparison below.
  std::erase_if(log, [](const std::string& line) { return line.rfind("PHYSICS: ", 0) != 0; });

  auto* body = scene.Find("Player")->GetComponent<CharacterBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->stepOffset, 0.2f);
  // The unknown name adds nothing to the mask and is reported, while the valid name beside it
  // still counts.
  EXPECT_EQ(body->collisionMask(), engine.layers.Mask({"Ob"}));
  EXPECT_EQ(log, (std::vector<std::string>{"PHYSICS: /Player: unknown layer \"Nope\" in collideWith"}));
  auto* capsule = scene.Find("Player")->GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule->height, 1.8f);
  // The file sets no isBody on the capsule; it counts as a body because its object also has a
  // CharacterBody.
  EXPECT_TRUE(capsule->IsBody());
  auto boxes = scene.Find("Counter")->GetComponents<BoxCollider>();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]->size, (Vec3{2, 1, 1}));
  EXPECT_TRUE(boxes[1]->isTrigger);
  auto* coin = scene.Find("Coin")->GetComponent<SphereCollider>();
  EXPECT_TRUE(coin->isBody);
  EXPECT_FALSE(coin->registered());

  Physics& physics = engine.System<Physics>();
  // The capsule and the counter's two boxes. The coin's collider is disabled and so is not
  // registered, and the CharacterBody does not count as a collider.
  EXPECT_EQ(physics.colliderCount(), 3);
  const int people = engine.layers.Find("Character");
  EXPECT_TRUE(physics.LayerTriggersIgnored(people, people));
  EXPECT_FALSE(physics.LayerTriggersIgnored(people, engine.layers.Find("Ob")));
  RaycastHit hit;
  // Both boxes on the counter have their top at y 1, so switching triggers off is what makes the
  // solid one the answer, at 4 - 1 = 3. The player's capsule reaches up to 1.8 in the same place,
  // and the mask keeps it out.
  ASSERT_TRUE(physics.Raycast({0, 4, 0}, kDown, hit, 5.f, engine.layers.Mask({"Ob"}), false));
  EXPECT_EQ(hit.collider, boxes[0]);
  EXPECT_NEAR(hit.distance, 3.f, 1e-5f);
}
