/*
 * Runs a street with a car spawner and checks the spacing of departures and the trip of a single
 * car. Street registers two car templates and places the spawner away from the origin; the tests
 * then watch its timer and the shared object pool, which hands out cars and takes them back.
 */
#include "store/CarCreater.h"

#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "core/ObjectPool.h"

using namespace storetest;

namespace {

struct Street : Store {
  Street() {
    SetUpGame();
    for (const char* name : {"Car1", "Car2"}) cars.push_back(std::make_unique<SceneObject>(name));
    auto o = std::make_unique<SceneObject>("Cars");
    o->transform().SetPosition({-50.f, 0.f, -10.f});
    creater = &o->AddComponent<CarCreater>();
    // The spawner gets references, while the templates stay owned by the fixture and outside the
    // scene.
    for (auto& car : cars) creater->carTemplates.emplace_back(car.get());
    scene->AddRoot(std::move(o));
    engine.Frame(kFrame);
  }
  size_t Driving() const {
    return ObjectPool::Instance().ActiveCount("Car1") + ObjectPool::Instance().ActiveCount("Car2");
  }

  std::vector<std::unique_ptr<SceneObject>> cars;
  CarCreater* creater;
};

}  // namespace

TEST(CarCreater, SendsACarEveryThreeToFifteenSeconds) {
  Street s;
  EXPECT_GE(s.creater->countTime, CarCreater::MinInterval);
  EXPECT_LE(s.creater->countTime, CarCreater::MaxInterval);
  std::vector<double> departures;
  float lastTimer = s.creater->timer;
  // Ten minutes of frames. The timer counts up and drops back when a car leaves, so a fall between
  // two frames marks a departure.
  for (int i = 0; i < 60 * 600; ++i) {
    s.Run(1);
    if (s.creater->timer < lastTimer) departures.push_back(s.engine.time.time);
    lastTimer = s.creater->timer;
  }
  ASSERT_GT(departures.size(), 40u);
  double shortest = 1e9, longest = 0;
  for (size_t i = 1; i < departures.size(); ++i) {
    shortest = std::min(shortest, departures[i] - departures[i - 1]);
    longest = std::max(longest, departures[i] - departures[i - 1]);
  }
  EXPECT_GE(shortest, 3.0 - 1e-6);
  // One extra frame is allowed because a due time is noticed on the next frame.
  EXPECT_LE(longest, 15.0 + 1.0 / 60 + 1e-6);
  EXPECT_LT(shortest, 5.0);  // the intervals are spread over the whole range
  EXPECT_GT(longest, 13.0);
  EXPECT_GT(ObjectPool::Instance().PoolSize("Car1"), 0u);
  EXPECT_GT(ObjectPool::Instance().PoolSize("Car2"), 0u);
}

TEST(CarCreater, ACarDrivesAlongTheStreetAtTenUnitsASecondThenGoesBackToThePool) {
  Street s;
  s.creater->timer = s.creater->countTime;  // due now
  s.Run(1);
  ASSERT_EQ(s.Driving(), 1u);
  SceneObject* car = nullptr;
  for (const auto& c : s.creater->gameObject().children())
    if (c->activeSelf()) car = c.get();
  ASSERT_NE(car, nullptr);
  s.creater->countTime = 1000.f;  // no other car meanwhile
  s.RunSeconds(1.0);
  // Local x is measured from the spawner: one second at ten units per second gives 10, wherever
  // the street lies.
  EXPECT_NEAR(car->transform().localPosition().x, 10.f, 0.2f);
  EXPECT_EQ(car->transform().localPosition().z, 0.f);
  s.RunSeconds(39.5);
  EXPECT_EQ(s.Driving(), 0u);
  EXPECT_FALSE(car->activeSelf());
}
