#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {

// Runs the measured loop and reports the items and the allocations per step.
void MeasureSteps(benchmark::State& state, TweenSystem& system, int count) {
  system.Step(1.f / 60.f, 1.f / 60.f);  // takes in the new tweens
  const long long before = bench::AllocationCount();
  for (auto _ : state) {
    system.Step(1.f / 60.f, 1.f / 60.f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["allocs/step"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}

// One tween step over `count` endless tweens of floats owned by scene objects: the per-tween cost of the frame's
// tween step (target check, timing, easing, setter).
void TweenStepFloats(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.scenes.CreateScene("Bench");
  const int count = static_cast<int>(state.range(0));
  std::vector<float> values(count, 0.f);
  for (int i = 0; i < count; ++i) {
    SceneObject& owner = scene.AddRoot(std::make_unique<SceneObject>("Owner"));
    float* v = &values[i];
    Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.5f + 0.001f * i)
        .SetLoops(-1, LoopType::Yoyo)
        .SetTarget(owner);
  }
  MeasureSteps(state, engine.System<TweenSystem>(), count);
}

// The same with world-position moves of child objects, which read and write through the parent chain.
void TweenStepMoves(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.scenes.CreateScene("Bench");
  SceneObject& parent = scene.AddRoot(std::make_unique<SceneObject>("Content"));
  parent.transform().SetPosition(Vec3{1.f, 0.f, 2.f});
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    SceneObject& coin = parent.CreateChild("Coin");
    Tweens::Move(coin.transform(), Vec3{0.f, 3.f, 0.f}, 0.65f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
  }
  MeasureSteps(state, engine.System<TweenSystem>(), count);
}

// Sequences of three nested tweens (the flying-coin shape), looping.
void TweenStepSequences(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.scenes.CreateScene("Bench");
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    SceneObject& coin = scene.AddRoot(std::make_unique<SceneObject>("Coin"));
    Tweens::CreateSequence()
        .Insert(0.f, Tweens::Move(coin.transform(), Vec3{1.f, 1.f, 0.f}, 0.2f).SetEase(Ease::Linear))
        .Insert(0.f, Tweens::Scale(coin.transform(), 1.3f, 0.2f).SetEase(Ease::Linear))
        .Insert(0.5f, Tweens::Move(coin.transform(), Vec3{4.f, 8.f, 0.f}, 0.35f).SetEase(Ease::Linear))
        .SetLoops(-1);
  }
  MeasureSteps(state, engine.System<TweenSystem>(), count);
}

}  // namespace

BENCHMARK(TweenStepFloats)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(TweenStepMoves)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(TweenStepSequences)->Arg(10)->Arg(100)->Arg(1000);
