// Cost of the navigation in a store-sized scene: one frame's crowd step for 10, 40 and 160 walking agents (in one
// store, or at one store's density on a floor that grows with them) and for a
// store where most agents stand (seated at counters, waiting) while a few walk, a bake of the store's floor with its
// fixtures, and the rebuild of the tiles around one counter.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavVolumes.h"
#include "platform/nav/Navigation.h"

using namespace platform;

namespace {

constexpr float kHalfStore = 15.f;  // a 30 x 30 m floor

/// Counters and shelves in rows, as a store has them (x, z, width, depth).
const Vec4 kFixtures[] = {
    {-9, -8, 4, 1}, {-3, -8, 4, 1}, {3, -8, 4, 1}, {9, -8, 4, 1}, {-9, -2, 1, 5}, {-3, -2, 1, 5},
    {3, -2, 1, 5},  {9, -2, 1, 5},  {-6, 5, 6, 1}, {6, 5, 6, 1},  {0, 10, 8, 1.5f},
};

/// `blocks` x `blocks` stores side by side on one floor, each with its fixtures.
void BuildStore(Scene& scene, int blocks) {
  const float half = kHalfStore * float(blocks);
  auto& floor = scene.AddRoot(std::make_unique<SceneObject>("Floor")).AddComponent<NavFloor>();
  floor.center = {0, -0.05f, 0};
  floor.size = {2 * half, 0.1f, 2 * half};
  for (int bx = 0; bx < blocks; ++bx)
    for (int bz = 0; bz < blocks; ++bz) {
      const Vec2 origin{-half + kHalfStore * float(2 * bx + 1), -half + kHalfStore * float(2 * bz + 1)};
      for (const Vec4& f : kFixtures) {
        auto& fixture = scene.AddRoot(std::make_unique<SceneObject>("Fixture"));
        fixture.transform().SetPosition({origin.x + f.x, 0.5f, origin.y + f.y});
        fixture.AddComponent<NavObstacle>().size = {f.z, 1, f.w};
      }
    }
}

/// The store's floor and fixtures (or several stores' side by side) with a crowd of agents added at random spots;
/// `KeepWalking` sends every walker that has arrived (or never had a path) to a new random spot in its own store,
/// so that paths are as long whatever the number of stores.
struct CrowdStore {
  explicit CrowdStore(int blocks = 1) : blocks(blocks) {
    BuildStore(scene, blocks);
    nav.Rebuild();
  }
  /// A random spot on the mesh in store `block` (numbered row by row).
  Vec3 RandomSpot(int block) {
    const float half = kHalfStore * float(blocks);
    const Vec2 origin{-half + kHalfStore * float(2 * (block % blocks) + 1),
                      -half + kHalfStore * float(2 * (block / blocks % blocks) + 1)};
    for (;;) {
      const float x = origin.x + engine.random.Range(-kHalfStore + 1, kHalfStore - 1);
      const float z = origin.y + engine.random.Range(-kHalfStore + 1, kHalfStore - 1);
      if (auto spot = nav.NearestPoint({x, 0, z}, 0.3f)) return *spot;
    }
  }
  NavAgent& Add(const std::string& name, int block = 0) {
    auto object = std::make_unique<SceneObject>(name);
    object->transform().SetPosition(RandomSpot(block));
    NavAgent& agent = object->AddComponent<NavAgent>();
    scene.AddRoot(std::move(object));
    return agent;
  }
  void KeepWalking() {
    for (size_t i = 0; i < walkers.size(); ++i)
      if (!walkers[i]->hasPath() || walkers[i]->reachedDestination())
        walkers[i]->SetDestination(RandomSpot(int(i)));
  }
  void Frame() {
    KeepWalking();
    engine.Frame(1.f / 60.f);
  }
  const int blocks;  // stores along each side
  Engine engine;
  Scene& scene = engine.scenes.CreateScene("Store");
  Navigation& nav = engine.System<Navigation>();
  std::vector<NavAgent*> walkers;
};

void RunWalkers(benchmark::State& state, CrowdStore& store) {
  for (int i = 0; i < state.range(0); ++i) store.walkers.push_back(&store.Add("Customer" + std::to_string(i), i));
  for (int i = 0; i < 120; ++i) store.Frame();  // let the crowd spread out
  for (auto _ : state) store.Frame();
  state.SetComplexityN(state.range(0));
  state.counters["perAgent"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                           benchmark::Counter::kInvert);
}

// All in one store: the crowd grows denser with its size.
void BM_CrowdFrame(benchmark::State& state) {
  CrowdStore store;
  RunWalkers(state, store);
}
BENCHMARK(BM_CrowdFrame)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// Ten walkers to each store's worth of floor (1, 4 and 16 stores): the same density at every size, so the cost per
// agent shows what the crowd's size alone costs.
void BM_CrowdFrameSameDensity(benchmark::State& state) {
  CrowdStore store(state.range(0) <= 10 ? 1 : state.range(0) <= 40 ? 2 : 4);
  RunWalkers(state, store);
}
BENCHMARK(BM_CrowdFrameSameDensity)
    ->Arg(10)
    ->Arg(40)
    ->Arg(160)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// range(0) agents stand where they are (they arrived), range(1) walk between random spots among them.
void BM_CrowdFrameMostlyStanding(benchmark::State& state) {
  CrowdStore store;
  for (int i = 0; i < state.range(0); ++i) {
    NavAgent& seated = store.Add("Seated" + std::to_string(i));
    seated.SetDestination(seated.transform().position());
  }
  for (int i = 0; i < state.range(1); ++i) store.walkers.push_back(&store.Add("Walker" + std::to_string(i)));
  for (int i = 0; i < 120; ++i) store.Frame();
  double samples = 0.;
  for (auto _ : state) {
    store.Frame();
    samples += store.nav.avoidanceSamples();
  }
  state.counters["samples"] = benchmark::Counter(samples, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CrowdFrameMostlyStanding)->Args({30, 10})->Args({120, 40})->Unit(benchmark::kMicrosecond);

NavBakeInput StoreInput() {
  SceneObject origin("Origin");
  NavBakeInput input{"Store", {WorldBoxCorners(origin.transform(), {0, -0.05f, 0}, {30, 0.1f, 30})}, {}};
  for (const Vec4& f : kFixtures)
    input.obstacles.push_back(WorldBoxCorners(origin.transform(), {f.x, 0.5f, f.y}, {f.z, 1, f.w}));
  return input;
}

// The whole store, as when the scene becomes live.
void BM_BakeStore(benchmark::State& state) {
  const NavBakeInput input = StoreInput();
  for (auto _ : state) benchmark::DoNotOptimize(BakeNavMesh(input));
}
BENCHMARK(BM_BakeStore)->Unit(benchmark::kMillisecond);

// The tiles around one counter, as when a bought counter appears.
void BM_RebuildCounterTiles(benchmark::State& state) {
  const NavMeshBuilder builder(StoreInput(), {});
  NavMeshPtr mesh = builder.BuildMesh();
  const Vec4 counter = kFixtures[0];
  const std::vector<NavArea> footprint{
      {{counter.x - counter.z / 2, counter.y - counter.w / 2}, {counter.x + counter.z / 2, counter.y + counter.w / 2}}};
  for (auto _ : state) benchmark::DoNotOptimize(builder.RebuildTiles(*mesh, footprint));
}
BENCHMARK(BM_RebuildCounterTiles)->Unit(benchmark::kMillisecond);

}  // namespace
