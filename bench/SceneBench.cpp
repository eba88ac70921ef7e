// The scene's own share of a frame: its component steps over a store-sized tree while a coin is shown or hidden
// every frame (as the money piles and pooled coins are), and a look-up by tag among many objects (as the next-goal
// guide, the bot and the main camera ask). Times per frame or per look-up.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

using namespace platform;

namespace {

class Ticker : public ComponentOf<Ticker> {
 public:
  void Update() override { ++ticks; }
  void LateUpdate() override { ++ticks; }
  int ticks = 0;
};

/// Keeps the empty steps, as most of a store's components do.
class Fixture : public ComponentOf<Fixture> {};

/// `count` objects on shelves of ten, each with one stepping component and two that keep the empty steps.
void FillShelves(Scene& scene, int count) {
  for (int shelf = 0; shelf < count / 10; ++shelf) {
    SceneObject& s = scene.AddRoot(std::make_unique<SceneObject>("Shelf"));
    for (int i = 0; i < 10; ++i) {
      SceneObject& item = s.CreateChild("Item");
      item.AddComponent<Ticker>();
      item.AddComponent<Fixture>();
      item.AddComponent<Fixture>();
    }
  }
}

void BM_SceneStepsWhileShowingAndHiding(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.scenes.CreateScene("Bench");
  FillShelves(scene, int(state.range(0)));
  SceneObject& pool = scene.AddRoot(std::make_unique<SceneObject>("Coins"));
  std::vector<SceneObject*> coins;
  for (int i = 0; i < 16; ++i) {
    SceneObject& coin = pool.CreateChild("Coin");
    coin.AddComponent<Ticker>();
    coin.SetActive(i % 2 == 0);
    coins.push_back(&coin);
  }
  engine.Frame(1.f / 60.f);
  size_t next = 0;
  for (auto _ : state) {
    SceneObject* coin = coins[next++ % coins.size()];
    coin->SetActive(!coin->activeSelf());
    scene.RunStarts();
    scene.RunUpdates();
    scene.RunLateUpdates();
    scene.FlushDestroyed();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FindWithTag(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.scenes.CreateScene("Bench");
  const int count = int(state.range(0));
  FillShelves(scene, count);
  for (auto& shelf : scene.roots())
    for (int i = 0; i < shelf->childCount(); i += 5) shelf->GetChild(i)->SetTag("Customer");
  for (auto _ : state) benchmark::DoNotOptimize(scene.FindWithTag("Customer"));
  state.counters["matches"] = double(scene.FindWithTag("Customer").size());
}

}  // namespace

BENCHMARK(BM_SceneStepsWhileShowingAndHiding)->Arg(100)->Arg(1000)->Arg(3000);
BENCHMARK(BM_FindWithTag)->Arg(100)->Arg(1000)->Arg(3000);
