// Cost of one frame of the whole game in a busy store: the real "Game" scene with every area and sales counter
// bought and a customer at every counter point, the waiter at work and walk-ins turned away at the door; then the
// same store with four times the customers (the extra ones walk in, find the store full and walk out again).
// Reported in microseconds per frame; the goal for the busy store is 50 µs or less. The same store bought but
// empty of customers gives the part of a frame that the store itself costs.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/GameTypes.h"
#include "core/ObjectPool.h"
#include "customers/Customer.h"
#include "customers/CustomerCreateManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlatformTypes.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/nav/NavAgent.h"
#include "support/FullStore.h"

using platform::SceneObject;

namespace {

constexpr float kFrame = 1.f / 60.f;

class BusyStore {
 public:
  BusyStore() {
    platform::Log::SetQuiet(true);
    platform::RegisterPlatformTypes();
    RegisterGameTypes();
    scene = &engine.scenes.LoadScene("Game");
    shop = scene->Find("/World/Shops/Shop1");
    creator = scene->Find("/World/CustomerCreateManager")->GetComponent<CustomerCreateManager>();
    engine.Frame(kFrame);  // every at-start step has run: the buildings know their parts
    fullstore::BuyEverything(*shop);
    engine.Frame(kFrame);
    FillFreePoints();
    for (int i = 0; i < 120; ++i) engine.Frame(kFrame);  // let the crowd settle
  }
  ~BusyStore() { platform::Log::SetQuiet(false); }

  void FillFreePoints() { fullstore::SeatEveryFreePoint(*shop, *creator); }
  /// The landed money goes back to the pool, as the shop keeper would collect it, so that the floor does not fill
  /// up over a long run.
  int CollectPiles() {
    const std::vector<SceneObject*> piles = scene->FindWithTag("GroundMoney");
    for (SceneObject* pile : piles) ObjectPool::Instance().Unspawn(pile);
    return int(piles.size());
  }
  /// Walk-in customers until `target` customers are out in all.
  void TopUp(int target) {
    for (int out = ActiveCustomers(); out < target; ++out) creator->CreateCustomer();
  }
  int ActiveCustomers() const {
    int n = 0;
    for (const auto& child : creator->gameObject().children()) n += child->activeSelf();
    return n;
  }
  /// Customers on their way somewhere now: a walker costs the navigation far more than one that stands.
  int WalkingCustomers() const {
    int n = 0;
    for (const auto& child : creator->gameObject().children()) {
      const auto* agent = child->activeSelf() ? child->GetComponent<platform::NavAgent>() : nullptr;
      n += agent && agent->hasPath() && !agent->reachedDestination() && !agent->isStopped();
    }
    return n;
  }
  int Points() const { return fullstore::CounterPoints(*shop); }

  platform::Engine engine;
  platform::Scene* scene = nullptr;
  SceneObject* shop = nullptr;
  CustomerCreateManager* creator = nullptr;
};

/// range(0): customers out per counter point (1: the busy store, 4: four times as many, 8 to see how the cost of
/// each further customer holds). `walking`: customers on their way, on average.
void BM_GameFrameBusyStore(benchmark::State& state) {
  BusyStore store;
  const int target = store.Points() * int(state.range(0));
  store.TopUp(target);
  int frames = 0;
  long collected = 0;  // piles: four for each sale
  double walking = 0.;
  for (auto _ : state) {
    store.engine.Frame(kFrame);
    if (++frames % 60 == 0) {  // keep the store busy: reseat served points, replace customers that went home
      state.PauseTiming();
      walking += store.WalkingCustomers();
      store.FillFreePoints();
      store.TopUp(target);
      collected += store.CollectPiles();
      state.ResumeTiming();
    }
  }
  state.counters["customers"] = store.ActiveCustomers();
  state.counters["walking"] = frames >= 60 ? walking / (frames / 60) : double(store.WalkingCustomers());
  state.counters["points"] = store.Points();
  state.counters["piles"] = double(store.scene->FindWithTag("GroundMoney").size() + store.scene->FindWithTag("AirMoney").size());
  state.counters["collected"] = double(collected);
}
BENCHMARK(BM_GameFrameBusyStore)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_GameFrameEmptyStore(benchmark::State& state) {
  BusyStore store;
  store.creator->SetEnabled(false);
  for (SceneObject* customer : store.scene->FindWithTag("Customer")) ObjectPool::Instance().Unspawn(customer);
  for (auto _ : state) store.engine.Frame(kFrame);
}
BENCHMARK(BM_GameFrameEmptyStore)->Unit(benchmark::kMicrosecond);

}  // namespace
