#include "bot/BotSteering.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bot/BotFixture.h"
#include "bot/JoystickDriver.h"

using bottest::Floor;
using bottest::kFrame;
using platform::Vec2;
using platform::Vec3;

namespace {

float Flat(Vec3 a, Vec3 b) { return glm::length(Vec2{a.x - b.x, a.z - b.z}); }

// World x is screen x and world z is screen y: pushing the stick a way walks the player that way.
struct PushCase {
  Vec2 way;
  Vec3 expected;  // unit direction of the walk
};

class JoystickDriverPush : public ::testing::TestWithParam<PushCase> {};

TEST_P(JoystickDriverPush, WalksThePlayerTheWayOfThePush) {
  Floor floor;
  JoystickDriver stick(floor.engine);
  const Vec3 start = floor.position();
  for (int i = 0; i < 90; ++i) {
    stick.Push(GetParam().way);
    floor.engine.Frame(kFrame);
  }
  EXPECT_EQ(floor.stick(), DownType::Move);
  const Vec3 moved = floor.position() - start;
  EXPECT_GT(glm::length(moved), 5.f);
  // After the first turn the walk runs straight along the push.
  EXPECT_GT(glm::dot(glm::normalize(Vec3(moved.x, 0.f, moved.z)), GetParam().expected), 0.9f);
}

INSTANTIATE_TEST_SUITE_P(
    JoystickDriver, JoystickDriverPush,
    ::testing::Values(PushCase{{1.f, 0.f}, {1.f, 0.f, 0.f}}, PushCase{{0.f, 1.f}, {0.f, 0.f, 1.f}},
                      PushCase{{-1.f, 0.f}, {-1.f, 0.f, 0.f}}, PushCase{{0.f, -3.f}, {0.f, 0.f, -1.f}}),
    [](const ::testing::TestParamInfo<PushCase>& info) {
      const Vec2 way = info.param.way;
      const std::string side = way.x > 0 ? "Right" : way.x < 0 ? "Left" : way.y > 0 ? "Up" : "Down";
      return side + (glm::length(way) > 1.f ? "PastTheRim" : "");
    });

TEST(JoystickDriver, ReleaseStopsThePlayerAndHidesTheStick) {
  Floor floor;
  JoystickDriver stick(floor.engine);
  for (int i = 0; i < 30; ++i) {
    stick.Push({1.f, 1.f});
    floor.engine.Frame(kFrame);
  }
  ASSERT_TRUE(stick.pressed());
  stick.Release();
  floor.engine.Frame(kFrame);
  const Vec3 stopped = floor.position();
  floor.engine.Frame(kFrame);
  EXPECT_FALSE(stick.pressed());
  EXPECT_EQ(floor.stick(), DownType::Up);
  EXPECT_FALSE(floor.player->isMove);
  EXPECT_EQ(floor.position(), stopped);
}

TEST(JoystickDriver, ZeroPushLiftsTheFinger) {
  Floor floor;
  JoystickDriver stick(floor.engine);
  stick.Push({0.f, 1.f});
  floor.engine.Frame(kFrame);
  stick.Push({0.f, 0.f});
  floor.engine.Frame(kFrame);
  EXPECT_FALSE(stick.pressed());
  EXPECT_EQ(floor.stick(), DownType::Up);
}

/// Runs the steering toward `goal` until it reports arrival or `seconds` pass; true on arrival. `eastmost`, when
/// given, records the largest x the player reached.
bool Walk(Floor& floor, BotSteering& steering, Vec3 goal, float radius, float seconds, float* eastmost = nullptr) {
  for (int i = 0; i < int(seconds * 60.f); ++i) {
    if (eastmost) *eastmost = std::max(*eastmost, floor.position().x);
    if (steering.WalkTo(goal, radius)) return true;
    floor.engine.Frame(kFrame);
  }
  return false;
}

TEST(BotSteering, ReachesAGoalInTheOpenAndLiftsTheFinger) {
  Floor floor;
  JoystickDriver stick(floor.engine);
  BotSteering steering(floor.engine, stick);
  const Vec3 goal{8.f, 0.f, 6.f};
  ASSERT_TRUE(Walk(floor, steering, goal, 0.4f, 5.f));
  EXPECT_LE(Flat(floor.position(), goal), 0.4f);
  EXPECT_FALSE(stick.pressed());
}

TEST(BotSteering, WalksAroundAWallToTheGoalBehindIt) {
  // A wall across the way from (0, 0, 0) to (0, 0, 12), open only east of x = 10.
  Floor floor;
  floor.Wall({-4.f, 1.f, 6.f}, {28.f, 2.f, 1.f});
  JoystickDriver stick(floor.engine);
  BotSteering steering(floor.engine, stick);
  const Vec3 goal{0.f, 0.f, 12.f};
  float eastmost = 0.f;
  ASSERT_TRUE(Walk(floor, steering, goal, 0.4f, 15.f, &eastmost))
      << "stuck at " << floor.position().x << ", " << floor.position().z;
  EXPECT_GT(eastmost, 10.f);
  EXPECT_EQ(steering.stuckCount(), 0);
}

TEST(BotSteering, FollowsAGoalThatMoves) {
  Floor floor;
  JoystickDriver stick(floor.engine);
  BotSteering steering(floor.engine, stick);
  ASSERT_FALSE(Walk(floor, steering, {10.f, 0.f, 0.f}, 0.4f, 0.5f));
  ASSERT_TRUE(Walk(floor, steering, {-6.f, 0.f, 6.f}, 0.4f, 6.f));
  EXPECT_LE(Flat(floor.position(), {-6.f, 0.f, 6.f}), 0.4f);
}

TEST(BotSteering, SidestepsWhenCaughtAndStillArrives) {
  // A pillar the mesh does not know of: the plan runs straight into it.
  Floor floor;
  auto pillar = std::make_unique<platform::SceneObject>("Pillar");
  pillar->transform().SetPosition({0.f, 1.f, 5.f});
  pillar->AddComponent<platform::BoxCollider>().size = {3.f, 2.f, 1.f};
  floor.scene->AddRoot(std::move(pillar));
  JoystickDriver stick(floor.engine);
  BotSteering steering(floor.engine, stick);
  ASSERT_TRUE(Walk(floor, steering, {0.f, 0.f, 10.f}, 0.4f, 15.f));
  EXPECT_GE(steering.stuckCount(), 1);
}

}  // namespace
