/*
 * Checks whether an object counts as standing within reach of the navigation mesh. The fixture
 * builds one floor and one pile; each test then moves one of the two and asks the same MeshReach
 * again, so an answer remembered from an earlier call would show up as a failure.
 */
#include "bot/MeshReach.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/nav/NavVolumes.h"
#include "platform/nav/Navigation.h"

using namespace platform;

namespace {

// A 10 x 10 m floor around the origin and a pile lying on it.
class MeshReachTest : public ::testing::Test {
 protected:
  MeshReachTest() {
    auto& floorObject = scene.AddRoot(std::make_unique<SceneObject>("Floor"));
    // Half the 0.1 m thickness down, so that the floor's top lies at y = 0, level with the pile.
    floorObject.transform().SetPosition({0, -0.05f, 0});
    floor = &floorObject.AddComponent<NavFloor>();
    floor->size = {10, 0.1f, 10};
    pile = &scene.AddRoot(std::make_unique<SceneObject>("Pile"));
    nav.Rebuild();
  }

  Engine engine;
  Scene& scene = engine.scenes.CreateScene("MeshReach");
  Navigation& nav = engine.System<Navigation>();
  NavFloor* floor = nullptr;
  SceneObject* pile = nullptr;
  MeshReach reach{1.f};
};

TEST_F(MeshReachTest, AnObjectThatMovesIsAskedAbout) {
  EXPECT_TRUE(reach.Reaches(nav, *pile));
  // The floor ends at x = 5, so 7 is 2 m outside and 5.2 only 0.2 m.
  pile->transform().SetPosition({7, 0, 0});
  EXPECT_FALSE(reach.Reaches(nav, *pile)) << "2 m off the floor's edge";
  pile->transform().SetPosition({5.2f, 0, 0});
  EXPECT_TRUE(reach.Reaches(nav, *pile)) << "within the tolerance of the edge";
}

TEST_F(MeshReachTest, AChangedMeshIsAskedAgain) {
  EXPECT_TRUE(reach.Reaches(nav, *pile));
  floor->transform().SetPosition({20, -0.05f, 0});
  // The pile stays put here; only the rebuilt mesh can change the answer.
  nav.Rebuild();
  EXPECT_FALSE(reach.Reaches(nav, *pile)) << "the floor moved away from the pile";
  floor->transform().SetPosition({0, -0.05f, 0});
  nav.Rebuild();
  EXPECT_TRUE(reach.Reaches(nav, *pile));
}

}  // namespace
