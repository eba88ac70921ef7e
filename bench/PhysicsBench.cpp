// Cost of the physics queries the game makes every frame (the player's overlap spheres, a door's box, the downward
// ray of a money landing spot) in scenes of 10, 100 and 1000 colliders on an 80 x 80 m store and street, against
// the brute-force answer; and of one frame's physics steps with ten moving bodies among the colliders, or with a
// crowd of bodies of which a few walk.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using namespace platform;

namespace {

constexpr float kHalfArea = 40.f;
constexpr int kProbes = 256;

/// A scene of `count` colliders: a floor, then boxes (counters, walls) and spheres (money, customers), a fifth of
/// them triggers, on the layers the game uses.
struct PhysicsScene {
  explicit PhysicsScene(int count) {
    Random& rnd = engine.random;
    auto& floor = Add("Floor", {0, -0.5f, 0}, "ShopGround").AddComponent<BoxCollider>();
    floor.size = {2 * kHalfArea, 1, 2 * kHalfArea};
    const char* layers[] = {"Default", "Ob"};
    for (int i = 1; i < count; ++i) {
      SceneObject& o = Add("C" + std::to_string(i), RandomSpot(0.5f), layers[rnd.Range(0, 2)]);
      Collider* c = nullptr;
      if (i % 2) {
        auto& box = o.AddComponent<BoxCollider>();
        box.size = {rnd.Range(0.5f, 4.f), 1, rnd.Range(0.5f, 4.f)};
        c = &box;
      } else {
        c = &o.AddComponent<SphereCollider>();
      }
      c->isTrigger = i % 5 == 0;
    }
    physics.SyncTransforms();
    for (int i = 0; i < kProbes; ++i) probes.push_back(RandomSpot(0.f));
  }

  Vec3 RandomSpot(float y) {
    return {engine.random.Range(-kHalfArea, kHalfArea), y, engine.random.Range(-kHalfArea, kHalfArea)};
  }

  SceneObject& Add(const std::string& name, Vec3 position, const char* layer = "Default") {
    auto o = std::make_unique<SceneObject>(name);
    o->transform().SetPosition(position);
    o->SetLayer(engine.layers.Find(layer));
    return scene.AddRoot(std::move(o));
  }

  Engine engine;
  Scene& scene = engine.scenes.CreateScene("Bench");
  Physics& physics = engine.System<Physics>();
  std::vector<Vec3> probes;
};

void SetUp(benchmark::State& state, PhysicsScene& s) {
  s.physics.SetBroadPhase(state.range(1) ? Physics::BroadPhase::BruteForce : Physics::BroadPhase::Grid);
  state.SetLabel(state.range(1) ? "brute force" : "grid");
}

void BM_OverlapSphere(benchmark::State& state) {
  PhysicsScene s(int(state.range(0)));
  SetUp(state, s);
  size_t i = 0, found = 0;
  for (auto _ : state) {
    const auto hits = s.physics.OverlapSphere(s.probes[i++ % kProbes], 2.f);
    found += hits.size();
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["found"] = benchmark::Counter(double(found) / double(state.iterations()));
}

void BM_OverlapBox(benchmark::State& state) {
  PhysicsScene s(int(state.range(0)));
  SetUp(state, s);
  size_t i = 0;
  for (auto _ : state) {
    const auto hits = s.physics.OverlapBox(s.probes[i++ % kProbes], {2.f, 2.f, 1.f});
    benchmark::DoNotOptimize(hits.data());
  }
}

void BM_RaycastDown(benchmark::State& state) {
  PhysicsScene s(int(state.range(0)));
  SetUp(state, s);
  const unsigned ob = s.engine.layers.Mask({"Ob"});
  size_t i = 0;
  RaycastHit hit;
  for (auto _ : state) {
    const Vec3 p = s.probes[i++ % kProbes];
    benchmark::DoNotOptimize(s.physics.Raycast({p.x, 4.f, p.z}, {0, -1, 0}, hit, 5.f, ob));
  }
}

void BM_RaycastAcross(benchmark::State& state) {
  PhysicsScene s(int(state.range(0)));
  SetUp(state, s);
  size_t i = 0;
  RaycastHit hit;
  for (auto _ : state) {
    const Vec3 from = s.probes[i % kProbes], to = s.probes[(i + 1) % kProbes];
    ++i;
    const Vec3 origin{from.x, 0.5f, from.z};
    benchmark::DoNotOptimize(s.physics.Raycast(origin, Vec3{to.x, 0.5f, to.z} - origin, hit, 30.f));
  }
}

// One frame's physics work: every collider re-read from its transform, ten bodies walking through the triggers.
void BM_FrameSteps(benchmark::State& state) {
  PhysicsScene s(int(state.range(0)));
  std::vector<SceneObject*> walkers;
  for (int i = 0; i < 10; ++i) {
    SceneObject& o = s.Add("Walker" + std::to_string(i), s.RandomSpot(0.f));
    auto& body = o.AddComponent<SphereCollider>();
    body.isBody = true;
    s.physics.RefreshBodies(o);
    walkers.push_back(&o);
  }
  size_t i = 0;
  for (auto _ : state) {
    for (SceneObject* w : walkers) w->transform().SetPosition(s.probes[i++ % kProbes]);
    s.physics.SyncTransforms();
    s.physics.OnMove();
    s.physics.OnTriggers();
  }
}

// One frame's physics work in a store where most people stand: the shop keeper (a character body) and forty
// customers (upright capsules that are bodies and triggers) of which four walk a step each frame, as at 6 m/s.
void BM_FrameStepsMostlyStill(benchmark::State& state) {
  PhysicsScene s(int(state.range(0)));
  SceneObject& keeper = s.Add("ShopKeeper", s.RandomSpot(0.f));
  keeper.AddComponent<CharacterBody>();
  keeper.AddComponent<CapsuleCollider>();
  std::vector<SceneObject*> customers;
  for (int i = 0; i < 40; ++i) {
    SceneObject& o = s.Add("Customer" + std::to_string(i), s.RandomSpot(0.f));
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.isTrigger = true;
    capsule.isBody = true;
    s.physics.RefreshBodies(o);
    customers.push_back(&o);
  }
  s.physics.SyncTransforms();
  long frame = 0;
  for (auto _ : state) {
    const float step = (frame++ / 100) % 2 ? -0.1f : 0.1f;  // to and fro, so that the walkers stay in the store
    for (int w = 0; w < 4; ++w) {
      Transform& t = customers[size_t(w)]->transform();
      t.SetPosition(t.position() + Vec3(step, 0.f, 0.f));
    }
    s.physics.SyncTransforms();
    s.physics.OnMove();
    s.physics.OnTriggers();
  }
}

// Re-reading every collider's world shape, as the first query of each frame does.
void BM_SyncTransforms(benchmark::State& state) {
  PhysicsScene s(int(state.range(0)));
  for (auto _ : state) s.physics.SyncTransforms();
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int mode : {0, 1})
    for (int count : {10, 100, 1000}) b->Args({count, mode});
}

}  // namespace

BENCHMARK(BM_OverlapSphere)->Apply(Sizes);
BENCHMARK(BM_OverlapBox)->Apply(Sizes);
BENCHMARK(BM_RaycastDown)->Apply(Sizes);
BENCHMARK(BM_RaycastAcross)->Apply(Sizes);
BENCHMARK(BM_SyncTransforms)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_FrameSteps)->Args({10, 0})->Args({100, 0})->Args({1000, 0});
BENCHMARK(BM_FrameStepsMostlyStill)->Arg(100)->Arg(1000);
