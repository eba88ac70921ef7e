/*
 * Exercises navigation from baking a mesh to agents walking on it, mostly through a live engine
 * with a scene built in code. A typical test puts up floors, obstacles and agents, runs one frame
 * so that the mesh is baked and the agents are placed, then sets destinations and runs frames
 * until a condition holds or game time runs out. Time advances only through the frames a test asks
 * for. Refusals and broken content are checked through return values and the recorded log lines.
 * The builder tests bake directly from box corners without an engine, and the last test loads its
 * scene from a JSON file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavVolumes.h"
#include "platform/nav/Navigation.h"

using namespace platform;

namespace {

// At thirty crowd steps a second, two of these frames make one step. A single frame may therefore
// pass without one.
constexpr float kFrame = 1.f / 60.f;

// Leaves out height, because the mesh surface may lie a few centimetres off the floor's top.
float Flat(Vec3 a, Vec3 b) { return glm::length(Vec2{a.x - b.x, a.z - b.z}); }

/// Where the agents stand and what they report, for failure messages.
std::string Describe(const std::vector<NavAgent*>& agents) {
  std::ostringstream out;
  for (const NavAgent* a : agents) {
    const Vec3 p = a->transform().position();
    out << "\n  " << a->gameObject().name() << " at (" << p.x << ", " << p.z << ") arrived " << a->reachedDestination()
        << " remaining " << a->remainingDistance() << " speed " << glm::length(a->velocity());
  }
  return out.str();
}

/// A live scene built in code, with a floor helper and a record of the log.
class NavTest : public ::testing::Test {
 protected:
  // The listener is added after the engine, the scene and the navigation system exist, so lines
  // logged while those are set up are not counted by LogLines.
  NavTest() : logId_(Log::AddListener([this](std::string_view line) { log_.emplace_back(line); })) {}
  // Must come before the members go: log_ is destroyed ahead of the engine, and a line logged
  // during the engine's teardown would otherwise be written into a dead vector.
  ~NavTest() override { Log::RemoveListener(logId_); }

  // The object is already in the scene when the callers add their component and set its size. The
  // size still counts, because the bake comes later, in a frame or a Rebuild.
  SceneObject& Box(const std::string& name, Vec3 position) {
    auto object = std::make_unique<SceneObject>(name);
    object->transform().SetPosition(position);
    return scene.AddRoot(std::move(object));
  }
  /// A floor whose top is at y = 0.
  NavFloor& Floor(Vec3 center, Vec2 size) {
    // The height of center is ignored. With a thickness of 0.1, a centre at -0.05 puts the top at
    // 0.
    auto& floor = Box("Floor", {center.x, -0.05f, center.z}).AddComponent<NavFloor>();
    floor.size = {size.x, 0.1f, size.y};
    return floor;
  }
  // Unlike Floor, this keeps the given height, so an obstacle standing on the floor needs a centre
  // at half its height: 0.5 for a size of 1.
  NavObstacle& Obstacle(Vec3 center, Vec3 size) {
    auto& obstacle = Box("Obstacle", center).AddComponent<NavObstacle>();
    obstacle.size = size;
    return obstacle;
  }
  // Position and stopping distance are set before the object joins the scene, so the agent starts
  // there with both in place. The scene then owns the object, and the returned reference is good
  // only until it is destroyed.
  NavAgent& Agent(const std::string& name, Vec3 at, float stoppingDistance = 0.1f) {
    auto object = std::make_unique<SceneObject>(name);
    object->transform().SetPosition(at);
    auto& agent = object->AddComponent<NavAgent>();
    agent.stoppingDistance = stoppingDistance;
    scene.AddRoot(std::move(object));
    return agent;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(kFrame);
  }
  /// Runs frames until the crowd has taken its next step.
  void Step() {
    // Waiting for the counter, not for a number of frames, makes sure that a change just made has
    // been through a crowd step. Ten frames are far more than the usual two and end the loop if
    // the crowd stands still.
    const auto steps = nav.crowdSteps();
    for (int i = 0; i < 10 && nav.crowdSteps() == steps; ++i) engine.Frame(kFrame);
    // A failed assertion here returns from this helper only; the calling test goes on with the
    // failure recorded.
    ASSERT_GT(nav.crowdSteps(), steps) << "the crowd takes a step within a few frames";
  }
  /// Runs frames until `done` holds or `seconds` of game time pass; true if it held.
  template <class Done>
  bool RunUntil(float seconds, Done done) {
    // The condition is tested after each frame, so at least one frame runs even if it held
    // beforehand. Six seconds come to about 360 frames.
    for (int i = 0; i < int(seconds / kFrame); ++i) {
      engine.Frame(kFrame);
      if (done()) return true;
    }
    return false;
  }
  /// Largest per-frame move of any of `agents` over `frames` frames.
  float LargestStep(const std::vector<NavAgent*>& agents, int frames) {
    // Compares positions before and after each single frame, so one sudden jump shows even if the
    // agent returns afterwards. Height counts too.
    float largest = 0.f;
    for (int i = 0; i < frames; ++i) {
      std::vector<Vec3> before;
      for (NavAgent* a : agents) before.push_back(a->transform().position());
      engine.Frame(kFrame);
      for (size_t k = 0; k < agents.size(); ++k)
        largest = std::max(largest, glm::length(agents[k]->transform().position() - before[k]));
    }
    return largest;
  }
  int LogLines(std::string_view containing) const {
    // Counts lines that contain the text, so a line holding it twice counts once.
    return int(std::count_if(log_.begin(), log_.end(),
                             [&](const std::string& line) { return line.find(containing) != std::string::npos; }));
  }

  // Declared first because the two references below are taken from it, and members are initialised
  // in order of declaration.
  Engine engine;
  Scene& scene = engine.scenes.CreateScene("NavTest");
  Navigation& nav = engine.System<Navigation>();

 private:
  // Must stay above logId_, whose initialiser registers the listener that appends to this vector.
  std::vector<std::string> log_;
  int logId_;
};

}  // namespace

// --- Baking -----------------------------------------------------------------------------------------------------

TEST_F(NavTest, FloorIsWalkableAndObstacleIsCutOutWithTheAgentRadius) {
  // The floor reaches 5 m from the origin and the obstacle 1 m, which leaves a ring of ground
  // between them.
  Floor({0, 0, 0}, {10, 10});
  Obstacle({0, 0.5f, 0}, {2, 1, 2});
  ASSERT_TRUE(nav.Rebuild());
  EXPECT_TRUE(nav.NearestPoint({3, 0, 3}, 0.1f));
  EXPECT_FALSE(nav.NearestPoint({0, 0, 0}, 0.5f)) << "the middle of the obstacle is off the mesh";
  EXPECT_FALSE(nav.NearestPoint({8, 0, 0}, 0.5f)) << "beyond the floor is off the mesh";
  // The point is 0.1 m from the obstacle's face, closer than the agent's radius, so the nearest
  // walkable point must lie further out.
  const auto beside = nav.NearestPoint({1.1f, 0, 0}, 0.5f);
  ASSERT_TRUE(beside);
  // An agent's centre has to keep its radius from the face at x = 1. The bake works in cells, so
  // the edge may fall up to one cell short of that.
  EXPECT_GE(beside->x, 1.f + nav.settings.agentRadius - nav.settings.cellSize);
  EXPECT_NEAR(beside->y, 0.f, 0.06f);
}

TEST_F(NavTest, EnablingAnObstacleRebakesBeforeAgentsMove) {
  Floor({0, 0, 0}, {10, 10});
  NavObstacle& obstacle = Obstacle({0, 0.5f, 0}, {2, 1, 2});
  // Switched off before the first frame, so the first bake sees open floor.
  obstacle.gameObject().SetActive(false);
  Frames(1);
  EXPECT_TRUE(nav.NearestPoint({0, 0, 0}, 0.1f));
  obstacle.gameObject().SetActive(true);
  // No Rebuild is called: the change has to be picked up by the very next frame.
  Frames(1);
  EXPECT_FALSE(nav.NearestPoint({0, 0, 0}, 0.5f));
  obstacle.gameObject().SetActive(false);
  Frames(1);
  EXPECT_TRUE(nav.NearestPoint({0, 0, 0}, 0.1f));
}

TEST_F(NavTest, AFloorThatGivesNoNewGroundBakesNothing) {
  NavFloor& shop = Floor({0, 0, 0}, {10, 10});
  Frames(1);
  EXPECT_EQ(nav.fullBakes(), 1);
  NavFloor& area = Floor({20, 0, 0}, {10, 10});  // a bought area, popping in from nothing
  // At scale zero the box has no area. The floor is present in the scene but adds no ground.
  area.transform().SetLocalScale(Vec3(0.f));
  Frames(1);
  // Off and on again between two frames leaves the same floors as before, so the next frame has
  // nothing to bake.
  shop.SetEnabled(false);
  shop.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(nav.fullBakes(), 1);
  EXPECT_FALSE(nav.NearestPoint({20, 0, 0}, 0.5f));

  area.transform().SetLocalScale(Vec3(1.f));
  // A requested rebuild is a full bake whatever has changed, which brings the count to two.
  ASSERT_TRUE(nav.Rebuild());
  EXPECT_TRUE(nav.NearestPoint({20, 0, 0}, 0.1f));
  // Taking ground away does need a bake, the third.
  shop.SetEnabled(false);
  Frames(1);
  EXPECT_EQ(nav.fullBakes(), 3);
  EXPECT_FALSE(nav.NearestPoint({0, 0, 0}, 0.5f));
}

TEST_F(NavTest, GroundAddedWithinTheTileGridRebuildsOnlyItsTiles) {
  // Together the aisles reach from x = -12 to 12 and from z = -10 to 10, so the area about the
  // origin lies inside the grid they set up.
  Floor({-10, 0, 0}, {4, 20});  // two aisles that span the grid; the area between them comes later
  Floor({10, 0, 0}, {4, 20});
  NavFloor& area = Floor({0, 0, 0}, {8, 8});
  area.transform().SetLocalScale(Vec3(0.f));
  Frames(1);
  ASSERT_EQ(nav.fullBakes(), 1);
  EXPECT_FALSE(nav.NearestPoint({0, 0, 0}, 0.5f));

  area.transform().SetLocalScale(Vec3(1.f));
  // This only announces the change; the work is done in the next frame, and the count of full
  // bakes must not rise.
  nav.FloorsChanged();
  Frames(1);
  EXPECT_EQ(nav.fullBakes(), 1);
  EXPECT_TRUE(nav.NearestPoint({0, 0, 0}, 0.1f));
  EXPECT_FALSE(nav.FindPath({-10, 0, 0}, {10, 0, 0}, 0.1f).empty()) << "the new ground joins the old";

  Floor({20, 0, 0}, {4, 4});  // past the grid's far side: more tiles, still in place
  Frames(1);
  EXPECT_EQ(nav.fullBakes(), 1);
  EXPECT_TRUE(nav.NearestPoint({20, 0, 0}, 0.1f));
  // This floor starts at x = -42, while the grid began with the aisle at -12. Tiles count upwards
  // from the mesh's origin, so the origin itself has to move.
  Floor({-40, 0, 0}, {4, 4});  // before its origin: the whole mesh
  Frames(1);
  EXPECT_EQ(nav.fullBakes(), 2);
  EXPECT_TRUE(nav.NearestPoint({-40, 0, 0}, 0.1f));
  EXPECT_TRUE(nav.NearestPoint({0, 0, 0}, 0.1f));
}

// The cases share one box and differ only in its transform. As it is the only floor, an unwalkable
// one leaves nothing to bake, which shows as a ContentError.
TEST(NavMeshBuilder, FloorOrientationDecidesWhatIsWalkable) {
  struct Case {
    const char* name;
    // Twenty degrees about x must be walkable and sixty must not, so the slope limit has to lie
    // between them.
    Vec3 eulerDegrees;
    // A negative x mirrors the box and so reverses the winding of its faces. Its top must still
    // count as a top.
    Vec3 scale;
    bool walkable;
  };
  const Case cases[] = {
      {"level", {0, 0, 0}, {1, 1, 1}, true},
      {"turned about y", {0, 45, 0}, {1, 1, 1}, true},
      {"mirrored", {0, 0, 0}, {-1, 1, 1}, true},
      {"gentle slope", {20, 0, 0}, {1, 1, 1}, true},
      {"too steep", {60, 0, 0}, {1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SceneObject floor("Floor");
    floor.transform().SetLocalEulerAngles(c.eulerDegrees);
    floor.transform().SetLocalScale(c.scale);
    // Rotation and scale reach the bake only through these corners, which are already in world
    // space.
    NavBakeInput input{"Fixture", {WorldBoxCorners(floor.transform(), {0, 0, 0}, {8, 0.1f, 8})}, {}};
    if (c.walkable)
      EXPECT_TRUE(BakeNavMesh(input)) << c.name;
    else
      EXPECT_THROW(BakeNavMesh(input), ContentError) << c.name;
  }
}

TEST(NavMeshBuilder, BrokenFloorsThrowAContentErrorNamingTheScene) {
  SceneObject origin("Origin");
  const NavBoxCorners floor = WorldBoxCorners(origin.transform(), {0, -0.05f, 0}, {4, 0.1f, 4});
  // Five metres square over a floor of four, so it covers the floor with half a metre to spare on
  // each side.
  const NavBoxCorners cover = WorldBoxCorners(origin.transform(), {0, 0.5f, 0}, {5, 1, 5});
  // One input has no floor at all; the other has a floor that is covered completely.
  const NavBakeInput inputs[] = {{"Shop", {}, {}}, {"Shop", {floor}, {cover}}};
  for (const NavBakeInput& input : inputs) {
    try {
      BakeNavMesh(input);
      // Reached only when nothing was thrown. An exception of another type passes the catch below
      // and fails the test as well.
      ADD_FAILURE() << "expected a content error";
    } catch (const ContentError& e) {
      // Searching backwards from position 0 can match only at the very start, so this checks that
      // the message begins with the prefix.
      EXPECT_EQ(std::string(e.what()).rfind("NAV: scene \"Shop\": ", 0), 0u) << e.what();
    }
  }
}

TEST(NavMeshBuilder, LargeFloorsGetLargerTilesAndHugeOnesAreRefused) {
  SceneObject origin("Origin");
  const NavBakeInput store{"Store", {WorldBoxCorners(origin.transform(), {0, 0, 0}, {30, 0.1f, 30})}, {}};
  const NavBakeInput city{"City", {WorldBoxCorners(origin.transform(), {0, 0, 0}, {400, 0.1f, 400})}, {}};
  const NavBakeInput country{"Country", {WorldBoxCorners(origin.transform(), {0, 0, 0}, {5000, 0.1f, 5000})}, {}};
  const NavMeshBuilder small(store, {}), large(city, {});
  // 30 / 9.6 is 3.125, and the part of a tile left over still needs a column.
  EXPECT_EQ(small.columns(), 4);  // 30 m in 9.6 m tiles
  EXPECT_LE(large.columns() * large.rows(), 4096);
  EXPECT_GE(large.columns() * 9.6f, 400.f);
  // The constructor itself refuses, before any tile is baked. In 9.6 m tiles this floor would take
  // 521 columns by 521 rows, or 271441 tiles.
  EXPECT_THROW(NavMeshBuilder(country, {}), ContentError);
}

// --- Walking ----------------------------------------------------------------------------------------------------

TEST_F(NavTest, AgentWalksAroundAWallArrivesAndHoldsStill) {
  Floor({0, 0, 0}, {20, 20});
  // The wall runs from x = -6 to 6 and is 0.4 m thick, so it blocks the straight way from z = -4
  // to z = 4 but leaves room at both ends.
  Obstacle({0, 1, 0}, {12, 2, 0.4f});
  NavAgent& agent = Agent("Walker", {0, 0, -4});
  // This frame bakes the mesh and places the agent on it, so that the destination can be set right
  // after.
  Frames(1);
  const Vec3 goal{0, 0, 4};
  ASSERT_TRUE(agent.SetDestination(goal));
  EXPECT_FALSE(agent.reachedDestination());
  float widest = 0.f;
  const bool arrived = RunUntil(20.f, [&] {
    const Vec3 p = agent.transform().position();
    // Distance from the agent to the wall's outline seen from above: how far it is past the half
    // extents on each axis, with negative values cut to zero. At (7, 1) that is (1, 0.8), about
    // 1.28 m.
    const float outside = glm::length(glm::max(Vec2{std::abs(p.x) - 6.f, std::abs(p.z) - 0.2f}, Vec2{0.f}));
    // Checked in every frame of the walk, so cutting the corner even briefly fails the test.
    EXPECT_GE(outside, nav.settings.agentRadius - nav.settings.cellSize) << "at " << p.x << ", " << p.z;
    widest = std::max(widest, std::abs(p.x));
    return agent.reachedDestination();
  });
  ASSERT_TRUE(arrived);
  EXPECT_GE(widest, 6.f) << "the path goes around the end of the wall";
  EXPECT_LE(Flat(agent.transform().position(), goal), agent.stoppingDistance + 0.01f);
  EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance + 0.01f);
  // Arriving does not drop the path; only the agent's motion ends.
  EXPECT_TRUE(agent.hasPath());
  EXPECT_LT(LargestStep({&agent}, 120), 1e-3f);
  EXPECT_TRUE(agent.reachedDestination());
  EXPECT_EQ(agent.velocity(), Vec3(0.f));
}

TEST_F(NavTest, WalkingAgentReportsPathVelocityAndFacesWhereItGoes) {
  Floor({0, 0, 0}, {20, 20});
  NavAgent& agent = Agent("Walker", {-6, 0, 0});
  Frames(1);
  ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
  EXPECT_TRUE(agent.hasPath());
  EXPECT_NEAR(agent.destination().x, 6.f, 0.01f);
  // One second, which leaves the agent time to reach full speed while still well short of its
  // goal.
  Frames(60);
  EXPECT_FALSE(agent.pathPending());
  // The way is a straight line along x, so the distance left is simply the difference in x.
  EXPECT_NEAR(agent.remainingDistance(), 6.f - agent.transform().position().x, 0.05f);
  EXPECT_NEAR(glm::length(agent.velocity()), agent.speed, 0.1f);
  // The x part of the forward direction is the cosine of the angle to the goal; above 0.99 means
  // within about eight degrees.
  EXPECT_GT(agent.transform().forward().x, 0.99f);
}

TEST_F(NavTest, EightAgentsSentToOneSpotAllArriveAndSettle) {
  Floor({0, 0, 0}, {20, 20});
  std::vector<NavAgent*> agents;
  // A row of agents one metre apart, from x = -3.5 to 3.5.
  for (int i = 0; i < 8; ++i) agents.push_back(&Agent("Customer" + std::to_string(i), {-3.5f + i, 0, -6}));
  Frames(1);
  const Vec3 exit{0, 0, 3};
  // Only one of them can stand on the spot itself, so the others must count as arrived once they
  // have settled close by.
  for (NavAgent* a : agents) ASSERT_TRUE(a->SetDestination(exit));
  const bool allArrived = RunUntil(12.f, [&] {
    return std::all_of(agents.begin(), agents.end(), [](NavAgent* a) { return a->reachedDestination(); });
  });
  ASSERT_TRUE(allArrived) << Describe(agents);
  // They gather around the spot (a few rows deep on the side they came from) instead of stopping on the way.
  for (NavAgent* a : agents) EXPECT_LT(Flat(a->transform().position(), exit), 3.5f) << a->gameObject().name();
  EXPECT_LT(LargestStep(agents, 60), 1e-3f);
}

TEST_F(NavTest, TwoAgentsReachTwoCloseCounterPointsWithoutBlockingEachOther) {
  Floor({0, 0, 0}, {20, 20});
  // The counter's front is at z = 0.7, half a metre behind the two points, which are 0.8 m apart.
  Obstacle({0, 0.5f, 1.0f}, {3, 1, 0.6f});  // the counter
  const Vec3 left{-0.4f, 0, 0.2f}, right{0.4f, 0, 0.2f};
  NavAgent& a = Agent("A", {3, 0, -5});
  NavAgent& b = Agent("B", {-3, 0, -5});
  Frames(1);
  ASSERT_TRUE(a.SetDestination(left));  // their ways cross
  ASSERT_TRUE(b.SetDestination(right));
  ASSERT_TRUE(RunUntil(10.f, [&] { return a.reachedDestination() && b.reachedDestination(); })) << Describe({&a, &b});
  // Half a second more, so that the positions are measured at rest and one agent pushing the other
  // away after arrival would show.
  Frames(30);
  // The stopping distance of 0.1 plus two centimetres.
  EXPECT_LE(Flat(a.transform().position(), left), 0.12f);
  EXPECT_LE(Flat(b.transform().position(), right), 0.12f);
}

TEST_F(NavTest, AgentWaitingBehindAnotherTakesTheSpotWhenItIsFree) {
  Floor({0, 0, 0}, {20, 20});
  const Vec3 spot{0, 0, 0};
  NavAgent& first = Agent("First", spot);
  NavAgent& second = Agent("Second", {0, 0, -4});
  Frames(1);
  ASSERT_TRUE(first.SetDestination(spot));
  ASSERT_TRUE(second.SetDestination(spot));
  ASSERT_TRUE(RunUntil(6.f, [&] { return first.reachedDestination() && second.reachedDestination(); }));
  // The second reports its arrival although it is further off than its stopping distance, because
  // the spot is taken.
  EXPECT_GT(Flat(second.transform().position(), spot), 0.4f) << "it waits beside the first";
  EXPECT_LT(LargestStep({&first, &second}, 30), 1e-3f);

  // Only the first agent gets a new destination. The second has to move up by itself on the one it
  // already has.
  ASSERT_TRUE(first.SetDestination({5, 0, 5}));
  ASSERT_TRUE(RunUntil(6.f, [&] {
    // The second counted as arrived while it was waiting, so its report alone would prove nothing;
    // it must also be on the spot.
    return second.reachedDestination() && Flat(second.transform().position(), spot) <= second.stoppingDistance + 0.01f;
  }));
}

TEST_F(NavTest, WallAppearingAcrossTheWayIsWalkedAround) {
  Floor({0, 0, 0}, {20, 20});
  NavAgent& agent = Agent("Walker", {-6, 0, 0});
  Frames(1);
  ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
  Frames(30);
  // The shelf reaches from z = -4 to 4 at x = 2. After half a second of walking from x = -6 the
  // agent is still in front of it.
  Obstacle({2, 1, 0}, {0.4f, 2, 8});  // a bought shelf, between the agent and its goal
  bool passedTheEnd = false;
  ASSERT_TRUE(RunUntil(15.f, [&] {
    const Vec3 p = agent.transform().position();
    const float outside = glm::length(glm::max(Vec2{std::abs(p.x - 2.f) - 0.2f, std::abs(p.z) - 4.f}, Vec2{0.f}));
    EXPECT_GE(outside, nav.settings.agentRadius - nav.settings.cellSize) << "at " << p.x << ", " << p.z;
    // Kept once true, since the agent is back near z = 0 by the time it arrives.
    passedTheEnd = passedTheEnd || std::abs(p.z) > 4.f;
    return agent.reachedDestination();
  }));
  EXPECT_TRUE(passedTheEnd);
}

TEST_F(NavTest, ObstacleAppearingOnAStandingAgentPushesItOut) {
  Floor({0, 0, 0}, {20, 20});
  NavAgent& agent = Agent("Customer", {0, 0, 0});
  Frames(1);
  // A destination at its own feet makes the agent a settled one, with nowhere to go when the
  // obstacle appears.
  ASSERT_TRUE(agent.SetDestination({0, 0, 0}));
  Frames(2);
  ASSERT_TRUE(agent.reachedDestination());
  // Covers x from -0.3 to 0.7 and z from -0.5 to 0.5, so the agent at the origin is inside.
  Obstacle({0.2f, 0.5f, 0}, {1, 1, 1});
  Frames(2);
  const Vec3 p = agent.transform().position();
  // 0.7 is half the box plus 0.2 of clearance. Being clear on one axis is enough to be outside,
  // whichever side the agent was pushed to.
  EXPECT_TRUE(std::abs(p.x - 0.2f) >= 0.7f || std::abs(p.z) >= 0.7f) << "at " << p.x << ", " << p.z;
  EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavTest, StoppedAgentStandsStillAndResumesItsPath) {
  Floor({0, 0, 0}, {20, 20});
  NavAgent& agent = Agent("Waiter", {-6, 0, 0});
  Frames(1);
  ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
  Frames(30);
  agent.SetStopped(true);
  // Lets the stop take effect before movement is measured.
  Frames(1);
  EXPECT_LT(LargestStep({&agent}, 30), 1e-3f);
  EXPECT_EQ(agent.velocity(), Vec3(0.f));
  // Stopping keeps the path, unlike ResetPath, so the agent can walk on below without a new
  // destination.
  EXPECT_TRUE(agent.hasPath());
  EXPECT_FALSE(agent.reachedDestination());
  agent.SetStopped(false);
  ASSERT_TRUE(RunUntil(6.f, [&] { return agent.reachedDestination(); }));
  EXPECT_NEAR(agent.transform().position().x, 6.f, agent.stoppingDistance + 0.01f);
}

// The crowd steps at a fixed rate whatever the frames' length; a walker's object still moves on in every frame, by
// what its speed covers in that frame, not in leaps at the crowd's steps.
TEST_F(NavTest, TheCrowdStepsThirtyTimesAGameSecondAndWalkersMoveEveryFrame) {
  Floor({0, 0, 0}, {30, 30});
  NavAgent& agent = Agent("Walker", {-12, 0, 0});
  Frames(1);
  ASSERT_TRUE(agent.SetDestination({12, 0, 0}));
  // The frames below are compared with the agent's full speed, so it must have finished
  // accelerating.
  ASSERT_TRUE(RunUntil(3.f, [&] { return glm::length(agent.velocity()) > 0.99f * agent.speed; }));
  const auto before = nav.crowdSteps();
  for (int i = 0; i < 30; ++i) {
    const Vec3 from = agent.transform().position();
    engine.Frame(kFrame);
    const float moved = glm::length(agent.transform().position() - from);
    // Movement only at the crowd's steps would give frames of zero and of double length, both far
    // outside this tenth.
    EXPECT_NEAR(moved, agent.speed * kFrame, 0.1f * agent.speed * kFrame) << "frame " << i;
  }
  // Thirty frames are half a second, which is fifteen steps.
  EXPECT_EQ(nav.crowdSteps() - before, 15u);
  const auto afterEven = nav.crowdSteps();
  // A tenth of a second holds three steps, so five frames make fifteen.
  for (int i = 0; i < 5; ++i) engine.Frame(0.1f);
  EXPECT_EQ(nav.crowdSteps() - afterEven, 15u) << "a long frame takes several steps";
  // Seven frames of 1/144 s are about 0.049 s, one whole step of 1/30 s and a part of the next.
  // The part does not count yet, so the total goes from 15 to 16.
  for (int i = 0; i < 7; ++i) engine.Frame(1.f / 144.f);
  EXPECT_EQ(nav.crowdSteps() - afterEven, 16u) << "short frames wait for a whole step";
}

TEST_F(NavTest, OnlyWalkersWithOthersInRangeSampleAvoidance) {
  Floor({0, 0, 0}, {20, 20});
  NavAgent& seated = Agent("Seated", {2, 0, 2});
  Agent("Idle", {-2, 0, 2});  // never given a path
  NavAgent& waiter = Agent("Waiter", {-4, 0, 1});
  Frames(1);
  // Sent to where it already is, the agent arrives at once and stands there as a settled one.
  ASSERT_TRUE(seated.SetDestination({2, 0, 2}));
  Frames(2);
  ASSERT_TRUE(seated.reachedDestination());
  EXPECT_EQ(nav.avoidanceSamples(), 0) << "nobody walks";

  ASSERT_TRUE(waiter.SetDestination({8, 0, 1}));
  Frames(10);
  EXPECT_GT(nav.avoidanceSamples(), 0) << "the waiter walks past the idle agent";
  waiter.SetStopped(true);
  // One frame might hold no crowd step and leave the old count in place. The count drops back to
  // zero here, so it stands for the latest work and is not a running total.
  Step();
  EXPECT_EQ(nav.avoidanceSamples(), 0) << "the waiter is stopped";
  waiter.SetStopped(false);
  Step();
  EXPECT_GT(nav.avoidanceSamples(), 0) << "the waiter walks on";
  // At x = 5.5 the waiter is 3.5 m past the seated agent and still short of its goal at 8, so it
  // walks with nobody near.
  ASSERT_TRUE(RunUntil(6.f, [&] { return waiter.transform().position().x > 5.5f; }));
  Step();
  EXPECT_EQ(nav.avoidanceSamples(), 0) << "nobody within range: the path alone steers the waiter";
  ASSERT_TRUE(RunUntil(6.f, [&] { return waiter.reachedDestination(); }));
  Step();
  EXPECT_EQ(nav.avoidanceSamples(), 0) << "the waiter arrived";
}

TEST_F(NavTest, WalkerSteersAroundStandingAgentsWithoutPushingThem) {
  Floor({0, 0, 0}, {20, 20});
  std::vector<NavAgent*> seated;
  // Three agents 0.7 m apart form a short barrier across the walker's straight line.
  for (float z : {-0.7f, 0.f, 0.7f}) seated.push_back(&Agent("Seated", {0, 0, z}));
  NavAgent& walker = Agent("Walker", {-6, 0, 0.1f});
  Frames(1);
  for (NavAgent* s : seated) ASSERT_TRUE(s->SetDestination(s->transform().position()));
  std::vector<Vec3> seats;
  // Read after the first frame, because placing an agent on the mesh may shift it slightly; the
  // seats are compared with where it really stood.
  for (NavAgent* s : seated) seats.push_back(s->transform().position());
  ASSERT_TRUE(walker.SetDestination({6, 0, 0.1f}));
  // Larger than any distance on this floor, whose diagonal is about 28 m.
  float closest = 100.f;
  ASSERT_TRUE(RunUntil(10.f, [&] {
    for (NavAgent* s : seated)
      closest = std::min(closest, Flat(s->transform().position(), walker.transform().position()));
    return walker.reachedDestination();
  })) << Describe({seated[0], seated[1], seated[2], &walker});
  EXPECT_LT(Flat(walker.transform().position(), {6, 0, 0.1f}), walker.stoppingDistance + 0.01f);
  // Two agents touch when their centres are the sum of their radii apart. Five centimetres of
  // overlap are allowed.
  EXPECT_GE(closest, walker.radius + seated[0]->radius - 0.05f) << "the walker went through a seated agent";
  for (size_t i = 0; i < seated.size(); ++i)
    EXPECT_LT(Flat(seated[i]->transform().position(), seats[i]), 0.05f) << "seat " << i;
}

// Two customers stand at a counter a little less than a waiter's width apart and a little less than its width
// from the counter, and the waiter stands in the pocket between them and the counter: no side step has room, and
// nobody standing will ever move, so only passing through them gets it out.
struct BoxedInCase {
  const char* name;
  Vec3 goal;
};
// GoogleTest finds this by the type of its argument, so it must stay in the same namespace as
// BoxedInCase. Failures then show the name, not raw bytes.
void PrintTo(const BoxedInCase& c, std::ostream* out) { *out << c.name; }

// NavTest already brings in the test base class, so only the parameter interface is added here.
class NavBoxedInTest : public NavTest, public ::testing::WithParamInterface<BoxedInCase> {};

TEST_P(NavBoxedInTest, WalkerBetweenStandingAgentsAndACounterGetsOut) {
  const Vec3 goal = GetParam().goal;
  Floor({0, 0, 0}, {20, 20});
  Obstacle({0, 0.5f, 1.0f}, {6, 1, 1});  // its walkable edge runs along z = 0.2
  std::vector<NavAgent*> seated;
  // The centres are 1.22 m apart. Less a radius of 0.35 on each side, that leaves a gap of 0.52 m,
  // while the waiter is 0.7 m wide.
  for (float x : {0.42f, -0.8f}) {
    NavAgent& customer = Agent("Customer", {x, 0, -0.33f});
    customer.radius = 0.35f;
    seated.push_back(&customer);
  }
  // The customers reach to z = 0.02 and the counter begins at 0.5, so this pocket is 0.48 m deep,
  // also less than the waiter's width.
  NavAgent& waiter = Agent("Waiter", {0, 0, 0.2f});
  waiter.radius = 0.35f;
  waiter.speed = 4.f;
  Frames(1);
  std::vector<Vec3> seats;
  for (NavAgent* s : seated) {
    ASSERT_TRUE(s->SetDestination(s->transform().position()));
    seats.push_back(s->transform().position());
  }
  // Gives the customers a crowd step to settle, so that the waiter meets standing agents from the
  // start.
  Frames(2);
  ASSERT_TRUE(waiter.SetDestination(goal));
  const bool out = RunUntil(8.f, [&] {
    return waiter.reachedDestination() && Flat(waiter.transform().position(), goal) <= 0.2f;
  });
  EXPECT_TRUE(out) << Describe({seated[0], seated[1], &waiter});
  // Passing through the customers is allowed, but moving them is not.
  for (size_t i = 0; i < seated.size(); ++i)
    EXPECT_LT(Flat(seated[i]->transform().position(), seats[i]), 0.05f) << "customer " << i << " was pushed";
}

// The last argument turns each case's name into the end of its test name. GoogleTest takes only
// letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(NavTest, NavBoxedInTest,
                         ::testing::Values(BoxedInCase{"AlongTheCounterPastTheOneAhead", {4, 0, 0.2f}},
                                           BoxedInCase{"AlongTheCounterPastTheOneBehind", {-4, 0, 0.2f}},
                                           BoxedInCase{"AroundTheCountersEnd", {5, 0, 2}},
                                           BoxedInCase{"BehindTheCustomers", {0, 0, -4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, StoppingAndResumingInOneStepDoesNotPause) {
  Floor({0, 0, 0}, {20, 20});
  NavAgent& agent = Agent("Waiter", {-6, 0, 0});
  Frames(1);
  ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
  Frames(30);
  const float speedBefore = glm::length(agent.velocity());
  agent.SetStopped(true);
  // No frame runs between the two calls, so the crowd should see an agent that was walking all
  // along and keep its speed.
  agent.SetStopped(false);
  Frames(1);
  EXPECT_NEAR(glm::length(agent.velocity()), speedBefore, 0.2f);
}

TEST_F(NavTest, ZeroTimeScaleFreezesAgents) {
  Floor({0, 0, 0}, {20, 20});
  NavAgent& agent = Agent("Walker", {-6, 0, 0});
  Frames(1);
  ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
  Frames(20);
  engine.time.timeScale = 0.f;
  // Exactly zero, with no tolerance: at time scale 0 the position must not change at all.
  EXPECT_EQ(LargestStep({&agent}, 60), 0.f);
  engine.time.timeScale = 1.f;
  const float x = agent.transform().position().x;
  Frames(10);
  // Ten frames are a sixth of a second, so 0.3 m needs an average of 1.8 m/s. The agent must take
  // up its walk again without a new destination.
  EXPECT_GT(agent.transform().position().x, x + 0.3f);
}

TEST_F(NavTest, ResetPathStopsTheAgentWhereItIs) {
  Floor({0, 0, 0}, {20, 20});
  NavAgent& agent = Agent("Walker", {-6, 0, 0});
  Frames(1);
  ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
  Frames(30);
  agent.ResetPath();
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.reachedDestination());
  // Without a path the distance is zero although nothing was reached, so a zero here does not by
  // itself mean arrival.
  EXPECT_EQ(agent.remainingDistance(), 0.f);
  EXPECT_LT(LargestStep({&agent}, 30), 1e-3f);
}

TEST_F(NavTest, WarpPutsTheAgentOnTheMeshWithoutAPath) {
  Floor({0, 0, 0}, {20, 20});
  NavAgent& agent = Agent("Walker", {-6, 0, 0});
  Frames(1);
  ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
  Frames(10);
  // The target is 0.3 m above the floor. The agent is put on the mesh below it, near y = 0.
  ASSERT_TRUE(agent.Warp({2, 0.3f, 5}));
  EXPECT_FALSE(agent.hasPath());
  EXPECT_LT(glm::length(agent.transform().position() - Vec3(2, 0, 5)), 0.06f);
  EXPECT_LT(LargestStep({&agent}, 10), 1e-3f);
  // 30 m past the floor's edge there is no mesh to snap to, so the warp is refused and logged.
  EXPECT_FALSE(agent.Warp({40, 0, 0}));
  EXPECT_EQ(LogLines("NAV: /Walker cannot warp to"), 1);
}

// --- Broken content ---------------------------------------------------------------------------------------------

TEST_F(NavTest, DestinationOffTheMeshIsRefusedAndLogged) {
  Floor({0, 0, 0}, {10, 10});
  Obstacle({3, 0.5f, 3}, {3, 1, 3});
  NavAgent& agent = Agent("Customer", {-3, 0, -3});
  Frames(1);
  ASSERT_TRUE(agent.SetDestination({-3, 0, 3}));
  // Read back from the agent, since the stored destination may be a point snapped to the mesh and
  // not exactly the one asked for.
  const Vec3 kept = agent.destination();
  struct Case {
    const char* name;
    Vec3 point;
  };
  const Case refused[] = {
      {"beyond the floor", {9, 0, 0}},
      {"inside an obstacle", {3, 0, 3}},
      {"far above the floor", {0, 5, 0}},
  };
  for (const Case& c : refused) {
    // The cases log the same wording, so each one checks that the count rises by exactly one.
    const int before = LogLines("NAV: /Customer cannot walk to");
    EXPECT_FALSE(agent.SetDestination(c.point)) << c.name;
    EXPECT_EQ(LogLines("NAV: /Customer cannot walk to"), before + 1) << c.name;
    EXPECT_EQ(agent.destination(), kept) << c.name << ": the previous path is kept";
  }
  // The floor ends at x = 5, but walkable ground ends an agent's radius before that. The point is
  // on the floor, off the mesh, and close enough to be moved inwards.
  EXPECT_TRUE(agent.SetDestination({4.9f, 0, 0})) << "a point just past the walkable edge snaps onto it";
  EXPECT_LT(agent.destination().x, 4.9f);
}

TEST_F(NavTest, SceneWithAgentsButNoFloorLogsOnceAndAgentsStayPut) {
  NavAgent& agent = Agent("Customer", {1, 0, 2});
  // Several frames, to show that the complaint is made once and not again in each frame.
  Frames(3);
  EXPECT_EQ(LogLines("NAV: scene \"NavTest\" has navigation agents but no NavFloor"), 1);
  EXPECT_FALSE(agent.SetDestination({3, 0, 3}));
  EXPECT_EQ(LogLines("NAV: /Customer cannot walk to (3.00, 0.00, 3.00): the scene has no navigation mesh"), 1);
  Frames(3);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.reachedDestination());
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_EQ(agent.transform().position(), Vec3(1, 0, 2));
}

TEST_F(NavTest, FloorThatLeavesNoWalkableAreaIsAContentErrorLoggedOncePerBake) {
  Floor({0, 0, 0}, {4, 4});
  // Five metres square over a floor of four, so nothing walkable is left.
  Obstacle({0, 0.5f, 0}, {5, 1, 5});
  Agent("Customer", {0, 0, 0});
  Frames(3);
  // Three frames give one line: a bake that failed is not tried again while nothing has changed.
  EXPECT_EQ(LogLines("NAV: scene \"NavTest\": its 1 floor(s) and 1 obstacle(s) leave no walkable area"), 1);
  EXPECT_FALSE(nav.hasMesh());
  // Rebuild reports the failure by returning false and logging it, where BakeNavMesh throws. As a
  // new bake it logs a second line.
  EXPECT_FALSE(nav.Rebuild());
  EXPECT_EQ(LogLines("leave no walkable area"), 2);
}

TEST_F(NavTest, DestinationOnASeparateFloorIsLoggedAndTheAgentStopsAtTheNearestReachablePoint) {
  Floor({0, 0, 0}, {10, 10});
  // The main floor ends at x = 5 and this one begins at 7.
  Floor({9, 0, 0}, {4, 4});  // an island two metres away
  NavAgent& agent = Agent("Customer", {-2, 0, 0});
  Frames(1);
  // Accepted, because the point itself lies on the mesh. That no way leads there shows only in the
  // log line checked below.
  ASSERT_TRUE(agent.SetDestination({9, 0, 0}));
  ASSERT_TRUE(RunUntil(6.f, [&] { return agent.reachedDestination(); }));
  EXPECT_EQ(LogLines("NAV: /Customer cannot reach"), 1);
  // The walkable edge is an agent's radius inside the floor's end at x = 5, and the agent stops
  // its stopping distance before that.
  EXPECT_NEAR(agent.transform().position().x, 5.f - nav.settings.agentRadius - agent.stoppingDistance, 0.15f);
  EXPECT_LT(LargestStep({&agent}, 30), 1e-3f);
}

TEST_F(NavTest, AgentWithABrokenRadiusIsReportedOnceAndStaysPut) {
  Floor({0, 0, 0}, {10, 10});
  NavAgent& agent = Agent("Customer", {0, 0, 0});
  // The radius is changed while the agent is off, so it comes back on with the broken value
  // already in place.
  agent.gameObject().SetActive(false);
  agent.radius = 0.f;
  agent.gameObject().SetActive(true);
  Frames(3);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_EQ(LogLines("NAV: /Customer has a radius 0.000000"), 1);
  EXPECT_FALSE(agent.SetDestination({2, 0, 2}));
}

TEST_F(NavTest, AgentStandingFarOffTheMeshIsReportedAndStaysPut) {
  Floor({0, 0, 0}, {10, 10});
  // 25 m past the floor's edge, too far to be snapped onto the mesh.
  NavAgent& agent = Agent("Customer", {30, 0, 0});
  Frames(3);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_EQ(LogLines("NAV: /Customer stands off the navigation mesh at (30.00, 0.00, 0.00)"), 1);
  EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
  // Compared exactly: an agent that was not placed must not have its transform written to.
  EXPECT_EQ(agent.transform().position(), Vec3(30, 0, 0));
}

// --- Pooling ----------------------------------------------------------------------------------------------------

TEST_F(NavTest, ReusedAgentStartsCleanlyAtItsNewSpot) {
  // A pool may move the object before or after showing it again.
  for (const bool moveBeforeShowing : {true, false}) {
    // The scene is emptied at the end of each round, so the floor has to be put up again.
    Floor({0, 0, 0}, {20, 20});
    NavAgent& agent = Agent("Customer", {-6, 0, -6});
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({6, 0, -6}));
    Frames(30);
    // Hidden halfway through a walk, so there is an old path, velocity and position that could
    // leak into the next use.
    agent.gameObject().SetActive(false);
    Frames(5);
    const Vec3 spot{2, 0, 6};
    if (moveBeforeShowing) agent.transform().SetPosition(spot);
    agent.gameObject().SetActive(true);
    if (!moveBeforeShowing) agent.transform().SetPosition(spot);
    // Checked before any frame runs: the old path must be gone as soon as the agent is shown.
    EXPECT_FALSE(agent.hasPath());
    Frames(2);
    // Measured after two frames, to catch an agent pulled back to the place where it was hidden.
    EXPECT_LT(glm::length(agent.transform().position() - spot), 0.06f) << moveBeforeShowing;
    EXPECT_EQ(agent.velocity(), Vec3(0.f));
    const Vec3 goal{-2, 0, 6};
    ASSERT_TRUE(agent.SetDestination(goal));
    ASSERT_TRUE(RunUntil(4.f, [&] { return agent.reachedDestination(); })) << moveBeforeShowing;
    EXPECT_LT(Flat(agent.transform().position(), goal), agent.stoppingDistance + 0.01f);
    // Ends the life of agent, so the reference must not be used beyond this point. The frame after
    // it lets the engine go on without the objects before the next round.
    scene.DestroyAll();
    Frames(1);
  }
}

TEST_F(NavTest, ObjectMovedFromOutsideKeepsItsDestination) {
  Floor({0, 0, 0}, {20, 20});
  NavAgent& agent = Agent("Customer", {-6, 0, 0});
  Frames(1);
  ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
  Frames(10);
  // Written straight to the transform, not through Warp, which would drop the path. The agent must
  // take up the new place and walk on to its old goal.
  agent.transform().SetPosition({0, 0, 5});
  Frames(1);
  EXPECT_LT(Flat(agent.transform().position(), {0, 0, 5}), 0.2f);
  ASSERT_TRUE(RunUntil(6.f, [&] { return agent.reachedDestination(); }));
  EXPECT_LT(Flat(agent.transform().position(), {6, 0, 0}), agent.stoppingDistance + 0.01f);
}

TEST_F(NavTest, AgentsKeepTheirDestinationsAcrossARebake) {
  Floor({0, 0, 0}, {20, 20});
  NavAgent& agent = Agent("Customer", {-6, 0, 0});
  Frames(1);
  ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
  Frames(20);
  const Vec3 before = agent.transform().position();
  // Stands from z = 5 to 7, clear of the straight way along z = 0, so the bake changes the mesh
  // but not the route.
  Obstacle({0, 0.5f, 6}, {2, 1, 2});  // a building appears elsewhere
  Frames(1);
  // Room for one frame of ordinary walking, but not for a jump caused by placing the agent on the
  // new mesh.
  EXPECT_LT(glm::length(agent.transform().position() - before), 0.2f);
  ASSERT_TRUE(RunUntil(6.f, [&] { return agent.reachedDestination(); }));
}

TEST_F(NavTest, ManyAgentsGrowTheCrowd) {
  Floor({0, 0, 0}, {30, 30});
  std::vector<NavAgent*> agents;
  // Ten columns 2.5 m apart and ten rows 1 m apart, from z = -12 to -3.
  for (int i = 0; i < 100; ++i)
    agents.push_back(&Agent("Customer" + std::to_string(i), {-12.f + float(i % 10) * 2.5f, 0, -12.f + float(i / 10)}));
  Frames(1);
  for (NavAgent* a : agents) {
    ASSERT_TRUE(a->isOnNavMesh());
    // Everyone walks 12 m the same way. The front row ends at z = 9, inside the floor's edge at
    // 15.
    ASSERT_TRUE(a->SetDestination(a->transform().position() + Vec3(0, 0, 12)));
  }
  Frames(30);
  // Half a second in, an agent the crowd had no room for would still be standing.
  for (NavAgent* a : agents) EXPECT_GT(glm::length(a->velocity()), 0.5f) << a->gameObject().name();
}

TEST_F(NavTest, CopyOfAnAgentTakesItsSettingsButNotItsPath) {
  Floor({0, 0, 0}, {20, 20});
  NavAgent& agent = Agent("Customer", {0, 0, 0});
  agent.speed = 2.f;
  agent.radius = 0.4f;
  Frames(1);
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  // The copy is not added to the scene, so it has its settings but no place on the mesh.
  std::unique_ptr<SceneObject> copy = agent.gameObject().Clone();
  const NavAgent* copied = copy->GetComponent<NavAgent>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->speed, 2.f);
  EXPECT_EQ(copied->radius, 0.4f);
  EXPECT_FALSE(copied->hasPath());
  EXPECT_FALSE(copied->isOnNavMesh());
}

TEST(NavTypes, SceneFromContentBakesItsFloorWhenItBecomesLive) {
  const auto dir = std::filesystem::temp_directory_path() / ("nav-content-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "scenes");
  // The unnamed stream is closed at the end of this statement, so the file is complete before the
  // engine reads it.
  std::ofstream(dir / "scenes" / "Shop.json") << R"({"objects":[
    {"name":"Floor","position":[0,-0.05,0],"components":[{"type":"NavFloor","size":[10,0.1,10]}]},
    {"name":"Counter","position":[2,0.5,0],"components":[{"type":"NavObstacle","center":[0,0,0],"size":[1,1,3]}]},
    {"name":"Customer","position":[-3,0,0],"components":[
      {"type":"NavAgent","speed":2,"angularSpeed":180,"acceleration":6,"radius":0.25,"stoppingDistance":0.3}]}]})";
  {
    // The block around the engine ends its life before the content folder is removed.
    Engine engine(EngineOptions{dir.string()});
    Scene& scene = engine.scenes.LoadScene("Shop");
    Navigation& nav = engine.System<Navigation>();
    // No frame has run since LoadScene, so loading the scene must have baked the mesh and placed
    // the agent.
    EXPECT_TRUE(nav.hasMesh());
    EXPECT_FALSE(nav.NearestPoint({2, 0, 0}, 0.5f)) << "the counter is cut out";
    const NavAgent* agent = scene.Find("Customer")->GetComponent<NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());
    // The five values in the JSON differ from one another, so a field read into the wrong member
    // would show.
    EXPECT_EQ(agent->speed, 2.f);
    EXPECT_EQ(agent->angularSpeed, 180.f);
    EXPECT_EQ(agent->acceleration, 6.f);
    EXPECT_EQ(agent->radius, 0.25f);
    EXPECT_EQ(agent->stoppingDistance, 0.3f);
  }
  std::filesystem::remove_all(dir);
}
