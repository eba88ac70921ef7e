#include <benchmark/benchmark.h>

#include <vector>

#include "core/ObjectPool.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

// One spawn and one return in a warm pool of `range(0)` objects, as steady play does with money piles.
static void BM_ObjectPoolSpawnAndReturn(benchmark::State& state) {
  platform::Engine engine;
  platform::Scene& scene = engine.scenes.CreateScene("Bench");
  platform::SceneObject& parent = scene.AddRoot(std::make_unique<platform::SceneObject>("Content"));
  platform::SceneObject templ("Money");
  ObjectPool& pool = ObjectPool::Instance();
  std::vector<platform::SceneObject*> warm;
  for (int i = 0; i < state.range(0); ++i) warm.push_back(pool.Spawn(&templ, "Money", &parent));
  for (size_t i = 1; i < warm.size(); ++i) pool.Unspawn(warm[i]);  // one stays in use
  for (auto _ : state) {
    platform::SceneObject* go = pool.Spawn(&templ, "Money", &parent);
    pool.Unspawn(go);
    benchmark::DoNotOptimize(go);
  }
}
BENCHMARK(BM_ObjectPoolSpawnAndReturn)->Arg(4)->Arg(40)->Arg(400);
