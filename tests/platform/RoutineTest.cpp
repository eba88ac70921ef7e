/*
 * Runs coroutine routines and delayed calls on a component inside a real engine, advancing it in
 * steps of 1/60 s. The fixture owns the engine, a scene and one host; tests start routines on the
 * host, call Run to let game time pass, and read what the routines wrote into local vectors.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

using namespace platform;

namespace {

struct Host : ComponentOf<Host> {
  int updates = 0;
  void Update() override { ++updates; }
};

// The coroutine keeps references, so the vector and engine must outlive it.
Routine Ticker(std::vector<double>& at, Engine& engine, double step, int count) {
  for (int i = 0; i < count; ++i) {
    co_await WaitForSeconds(step);
    at.push_back(engine.time.time);
  }
}

Routine Outer(std::vector<int>& order, std::vector<double>& at, Engine& engine) {
  order.push_back(1);
  co_await Ticker(at, engine, 0.5, 1);
  order.push_back(2);
}

class RoutineTest : public ::testing::Test {
 protected:
  RoutineTest() : scene(engine.scenes.CreateScene("Fixture")) {
    host = &scene.AddRoot(std::make_unique<SceneObject>("Host")).AddComponent<Host>();
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.6 s gives 36 frames.
    const int frames = int(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) engine.Frame(1.f / 60.f);
  }
  // Declared before scene, whose initialiser uses the engine.
  Engine engine;
  Scene& scene;
  Host* host;
};

}  // namespace

TEST_F(RoutineTest, WaitsGameSeconds) {
  std::vector<double> at;
  host->StartRoutine(Ticker(at, engine, 0.5, 3));
  Run(2.0);
  ASSERT_EQ(at.size(), 3u);
  // A wait ends on a frame boundary, hence the tolerance of one frame.
  EXPECT_NEAR(at[0], 0.5, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(at[2], 1.5, 1.0 / 60 + 1e-6);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesRoutinesButNotUpdates) {
  std::vector<double> at;
  host->StartRoutine(Ticker(at, engine, 0.5, 1));
  engine.time.timeScale = 0.f;
  Run(2.0);
  EXPECT_TRUE(at.empty());
  EXPECT_EQ(host->updates, 120);
  engine.time.timeScale = 1.f;
  Run(0.6);
  EXPECT_EQ(at.size(), 1u);
}

TEST_F(RoutineTest, AwaitedRoutineContinuesItsCaller) {
  std::vector<int> order;
  std::vector<double> at;
  RoutineHandle h = host->StartRoutine(Outer(order, at, engine));
  // The body runs up to its first wait inside StartRoutine, before any frame.
  EXPECT_EQ(order, std::vector<int>{1});
  Run(1.0);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, StopsWhenStoppedOrWhenTheObjectIsHidden) {
  std::vector<double> a, b;
  RoutineHandle h = host->StartRoutine(Ticker(a, engine, 0.1, 100));
  host->StartRoutine(Ticker(b, engine, 0.1, 100));
  Run(0.25);
  host->StopRoutine(h);
  Run(0.25);
  // Ticks fall near 0.1 and 0.2 s; the stop at 0.25 s prevents a third.
  EXPECT_EQ(a.size(), 2u);
  host->gameObject().SetActive(false);
  const size_t bCount = b.size();
  Run(0.5);
  EXPECT_EQ(b.size(), bCount);
}

TEST_F(RoutineTest, DelayedCallsByName) {
  int fired = 0;
  host->Invoke("Ping", 0.5f, [&] { ++fired; });
  host->Invoke("Other", 0.5f, [&] { fired += 10; });
  EXPECT_TRUE(host->IsInvoking("Ping"));
  host->CancelInvoke("Other");
  Run(0.6);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(host->IsInvoking("Ping"));
}
