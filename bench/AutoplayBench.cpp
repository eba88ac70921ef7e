// Headless autoplay as `shopkeeper --headless --autoplay --seconds 300` plays it: a new engine on a save file, the
// loading scene, then the bot at 1/60 s a frame. From a fresh save, and in a store the bot has bought all of (the
// save it left when nothing was left to buy). `realtime` is game seconds per second of real time, start-up
// included; the goals are 1500 fresh and 1200 bought. The same from a fresh save while a balance report samples the
// run (--report) shows what the sampling costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "BoughtStore.h"
#include "SaveFolder.h"
#include "bot/AutoplayBot.h"
#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "report/BalanceRecorder.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr double kRunSeconds = 300.0;

/// Plays on the save at `path` until `seconds` of game time have passed, or until everything is bought when
/// `untilAllBought`, sampled for a balance report when `reported`; returns the game seconds played.
double Autoplay(const std::string& path, double seconds, bool untilAllBought = false, bool reported = false) {
  platform::Engine engine;
  engine.OpenSaveStore(path);
  engine.scenes.LoadScene("Loading");
  AutoplayBot bot(engine);
  std::optional<BalanceRecorder> recorder;
  if (reported) recorder.emplace(engine, &bot);
  for (long long frame = 0; frame < std::llround(seconds * 60.0); ++frame) {
    if (untilAllBought && bot.allBoughtAt() >= 0) break;
    bot.BeforeFrame();
    engine.Frame(kFrame);
    if (recorder) recorder->AfterFrame();
  }
  if (recorder) benchmark::DoNotOptimize(recorder->Finish().samples.size());
  return engine.time.time;
}

void RunAutoplay(benchmark::State& state, const SaveFolder* start, bool reported = false) {
  platform::Log::SetQuiet(true);
  RegisterGameTypes();
  double played = 0.0, wall = 0.0;
  std::optional<SaveFolder> folder;
  for (auto _ : state) {
    state.PauseTiming();
    folder.reset();
    folder.emplace();
    if (start) std::filesystem::copy_file(start->file(), folder->file());
    state.ResumeTiming();
    const auto began = std::chrono::steady_clock::now();
    played += Autoplay(folder->file(), kRunSeconds, false, reported);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  }
  state.counters["realtime"] = wall > 0 ? played / wall : 0.0;
  platform::Log::SetQuiet(false);
}

void BM_AutoplayFreshSave(benchmark::State& state) { RunAutoplay(state, nullptr); }
BENCHMARK(BM_AutoplayFreshSave)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_AutoplayFreshSaveReported(benchmark::State& state) { RunAutoplay(state, nullptr, true); }
BENCHMARK(BM_AutoplayFreshSaveReported)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_AutoplayBoughtStore(benchmark::State& state) {
  platform::Log::SetQuiet(true);
  RegisterGameTypes();
  const SaveFolder& bought = bench::BoughtStore();
  RunAutoplay(state, &bought);
}
BENCHMARK(BM_AutoplayBoughtStore)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
