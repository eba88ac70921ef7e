/*
 * Checks path queries against a mesh made from boxes, with no agents involved. The fixture puts a
 * floor in a live scene, a test may add walls, and FindPath is then asked for corner points
 * between two positions. No frame is run and no rebuild is requested first, so the queries
 * themselves must take in boxes added just before. Comparisons of ends ignore height.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/nav/NavVolumes.h"
#include "platform/nav/Navigation.h"

using namespace platform;

namespace {

float Flat(Vec3 a, Vec3 b) { return glm::length(Vec2{a.x - b.x, a.z - b.z}); }

/// A 20 × 20 floor (top at y = 0) in a live scene; a wall can be put across it.
class NavPathTest : public ::testing::Test {
 protected:
  NavPathTest() {
    auto& floor = Add("Floor", {0.f, -0.05f, 0.f}).AddComponent<NavFloor>();
    floor.size = {20.f, 0.1f, 20.f};
  }
  SceneObject& Add(const std::string& name, Vec3 position) {
    auto object = std::make_unique<SceneObject>(name);
    object->transform().SetPosition(position);
    return scene.AddRoot(std::move(object));
  }
  void Wall(Vec3 center, Vec3 size) { Add("Wall", center).AddComponent<NavObstacle>().size = size; }
  Navigation& nav() { return engine.System<Navigation>(); }

  // Declared before the scene, which is created from it; the constructor body then adds the floor
  // to that scene.
  Engine engine;
  Scene& scene = engine.scenes.CreateScene("NavPath");
};

TEST_F(NavPathTest, OpenFloorGivesAStraightLineToTheEnd) {
  const auto path = nav().FindPath({-5.f, 0.f, -5.f}, {5.f, 0.f, 4.f}, 0.5f);
  ASSERT_EQ(path.size(), 2u);
  EXPECT_LT(Flat(path.front(), {-5.f, 0.f, -5.f}), 0.05f);
  EXPECT_LT(Flat(path.back(), {5.f, 0.f, 4.f}), 0.05f);
}

TEST_F(NavPathTest, WallIsWalkedAroundThroughItsGap) {
  // A wall across z = 0 from x = -10 to x = 6 leaves a gap on the +x side.
  Wall({-2.f, 1.f, 0.f}, {16.f, 2.f, 1.f});
  const auto path = nav().FindPath({-5.f, 0.f, -5.f}, {-5.f, 0.f, 5.f}, 0.5f);
  ASSERT_GE(path.size(), 3u);
  bool throughGap = false;
  for (const Vec3& corner : path) throughGap |= corner.x > 6.f;
  EXPECT_TRUE(throughGap);
  EXPECT_LT(Flat(path.back(), {-5.f, 0.f, 5.f}), 0.05f);
}

TEST_F(NavPathTest, EndOffTheMeshWithinToleranceIsSnapped) {
  // The floor ends at x = 10, so the end lies 0.4 outside, within the tolerance of 1.
  const auto path = nav().FindPath({0.f, 0.f, 0.f}, {10.4f, 0.f, 0.f}, 1.f);
  ASSERT_FALSE(path.empty());
  EXPECT_LT(path.back().x, 10.f);
  EXPECT_GT(path.back().x, 9.f);
}

TEST_F(NavPathTest, UnreachableEndEndsAtTheNearestReachablePoint) {
  // A wall from edge to edge cuts the floor in two.
  Wall({0.f, 1.f, 0.f}, {22.f, 2.f, 1.f});
  // The wall's near face is at z = -0.5, so the path must end before it, yet less than a metre
  // away.
  const auto path = nav().FindPath({0.f, 0.f, -5.f}, {0.f, 0.f, 5.f}, 0.5f);
  ASSERT_FALSE(path.empty());
  EXPECT_LT(path.back().z, -0.5f);
  EXPECT_GT(path.back().z, -1.5f);
}

TEST_F(NavPathTest, EndsFarOffTheMeshGiveNoPath) {
  EXPECT_TRUE(nav().FindPath({0.f, 0.f, 0.f}, {30.f, 0.f, 0.f}, 0.5f).empty());
  EXPECT_TRUE(nav().FindPath({30.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 0.5f).empty());
}

TEST(NavPath, SceneWithoutFloorsGivesNoPath) {
  Engine engine;
  engine.scenes.CreateScene("Empty");
  EXPECT_TRUE(engine.System<Navigation>().FindPath({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 0.5f).empty());
}

}  // namespace
