// A bought building's floors and obstacles pop in from nothing; the navigation mesh must know them at full size.
#include <gtest/gtest.h>

#include <memory>

#include "StoreFixture.h"
#include "platform/nav/NavVolumes.h"
#include "platform/nav/Navigation.h"

using namespace storetest;

namespace {

/// A store on a 10 × 10 floor around the origin, with one decoration on offer whose model holds a floor (a 10 × 10
/// extension east of the store) or an obstacle (a 6 m wall across the store at z = 0).
struct BuildingOnTheMesh : Store {
  explicit BuildingOnTheMesh(bool modelHasFloor) {
    SetUpGame();
    auto ground = std::make_unique<SceneObject>("Ground");
    ground->transform().SetPosition({0.f, -0.05f, 0.f});
    ground->AddComponent<platform::NavFloor>().size = {10.f, 0.1f, 10.f};
    scene->AddRoot(std::move(ground));
    MakeShop();
    building = &Add(*decorates, "Extension", BuildingStates::NeedGold, 0);
    SceneObject& part = building->gameObject().Find("Mode")->CreateChild("Part");
    if (modelHasFloor) {
      part.transform().SetPosition({10.f, -0.05f, 0.f});
      part.AddComponent<platform::NavFloor>().size = {10.f, 0.1f, 10.f};
    } else {
      part.transform().SetPosition({-2.f, 1.f, 0.f});
      part.AddComponent<platform::NavObstacle>().size = {6.f, 2.f, 0.5f};
    }
    Open();
    nav().Rebuild();
  }
  platform::Navigation& nav() { return engine.System<platform::Navigation>(); }

  BuildingController* building = nullptr;
};

TEST(BuildingNavigation, BoughtFloorIsWalkableOnceItHasPoppedIn) {
  BuildingOnTheMesh store(true);
  EXPECT_FALSE(store.nav().NearestPoint({10.f, 0.f, 0.f}, 0.5f));
  store.building->Show();
  store.RunSeconds(BuildingController::PopInSeconds + 0.1);
  const auto spot = store.nav().NearestPoint({10.f, 0.f, 0.f}, 0.5f);
  ASSERT_TRUE(spot);
  EXPECT_LT(platform::FlatDistance(*spot, {10.f, 0.f, 0.f}), 0.1f);
  const auto path = store.nav().FindPath({-3.f, 0.f, 0.f}, {12.f, 0.f, 0.f}, 0.5f);
  ASSERT_FALSE(path.empty());
  EXPECT_LT(platform::FlatDistance(path.back(), {12.f, 0.f, 0.f}), 0.1f);
}

TEST(BuildingNavigation, BoughtObstacleIsWalkedAroundOnceItHasPoppedIn) {
  BuildingOnTheMesh store(false);
  store.building->Show();
  store.RunSeconds(BuildingController::PopInSeconds + 0.1);
  // The wall runs from x = -5 to x = 1 at z = 0: the way from south to north goes round its east end.
  const auto path = store.nav().FindPath({-3.f, 0.f, -3.f}, {-3.f, 0.f, 3.f}, 0.5f);
  ASSERT_GE(path.size(), 3u);
  bool roundTheEnd = false;
  for (const Vec3& corner : path) roundTheEnd |= corner.x > 1.f;
  EXPECT_TRUE(roundTheEnd);
}

// Shown at its full size and then shrunk, it would cut its tiles twice: once as it comes on, once when it has grown.
TEST(BuildingNavigation, BoughtObstacleRebuildsTheMeshOnceAsItPopsIn) {
  BuildingOnTheMesh store(false);
  const unsigned long long before = store.nav().meshChanges();
  store.building->Show();
  store.RunSeconds(BuildingController::PopInSeconds + 0.1);
  store.nav().FindPath({-3.f, 0.f, -3.f}, {-3.f, 0.f, 3.f}, 0.5f);  // bakes whatever is still pending
  EXPECT_EQ(store.nav().meshChanges(), before + 1);
}

}  // namespace
