// A bought store left idle: every building, waiter and product kind bought (the save the bot leaves when nothing is
// left to buy), then nobody touches the game. The waiters serve on, nobody collects the money, and the floor fills
// until new money joins the piles already lying there. Reported: microseconds per frame over a minute early on
// (game seconds 10 to 70, once start-up is over) and over the minute after two game hours, their ratio (the goal:
// 1.5 or less), and the piles lying at either time with the gold in them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "BoughtStore.h"
#include "SaveFolder.h"
#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "player/Price.h"

namespace {

using bench::kFrame;

/// The piles lying on the floor (landed), and the gold in them.
struct Floor {
  int piles = 0;
  double gold = 0.0;
};
Floor LyingMoney(platform::Engine& engine) {
  Floor floor;
  for (platform::SceneObject* pile : engine.activeScene()->FindWithTag("GroundMoney")) {
    ++floor.piles;
    if (const Price* price = pile->GetComponent<Price>()) floor.gold += price->price;
  }
  return floor;
}

/// Plays frames until game second `until`; returns the real microseconds per frame.
double PlayUntil(platform::Engine& engine, double until) {
  long long frames = 0;
  const auto began = std::chrono::steady_clock::now();
  while (engine.time.time < until) {
    engine.Frame(kFrame);
    ++frames;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return frames > 0 ? seconds * 1e6 / double(frames) : 0.0;
}

void BM_IdleBoughtStore(benchmark::State& state) {
  platform::Log::SetQuiet(true);
  RegisterGameTypes();
  const SaveFolder& bought = bench::BoughtStore();
  double early = 0.0, late = 0.0;
  Floor earlyFloor, lateFloor;
  for (auto _ : state) {
    SaveFolder folder;
    std::filesystem::copy_file(bought.file(), folder.file());
    platform::Engine engine;
    engine.OpenSaveStore(folder.file());
    engine.scenes.LoadScene("Loading");
    PlayUntil(engine, 10.0);
    early = PlayUntil(engine, 70.0);
    earlyFloor = LyingMoney(engine);
    PlayUntil(engine, 7200.0);
    late = PlayUntil(engine, 7260.0);
    lateFloor = LyingMoney(engine);
  }
  state.counters["minute1_us"] = early;
  state.counters["hour2_us"] = late;
  state.counters["ratio"] = early > 0 ? late / early : 0.0;
  state.counters["piles1"] = earlyFloor.piles;
  state.counters["piles2h"] = lateFloor.piles;
  state.counters["gold2h"] = lateFloor.gold;
  platform::Log::SetQuiet(false);
}
BENCHMARK(BM_IdleBoughtStore)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
