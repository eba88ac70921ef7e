// A frame of the game scene with each of its dialogs open (argument 0: none open), and one dialog opening and
// closing again (its 0.3 s each way, frame by frame).
#include <benchmark/benchmark.h>

#include <array>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "ui/UiManager.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// `which` is the benchmark's argument; 0 falls to the default and opens nothing, which gives the
// baseline.
void Open(UiManager& ui, int which) {
  switch (which) {
    case 1: ui.ShowWarehouseDialog({}, nullptr); break;
    case 2: ui.ShowServiceDeskDialog(); break;
    case 3: ui.ShowDailyTaskDialog(); break;
    case 4: ui.ShowSignInDialog(); break;
    case 5: ui.ShowSettingDialog(); break;
    default: break;
  }
}

void BM_GameFrameWithDialog(benchmark::State& state) {
  platform::Engine engine;
  RegisterGameTypes();
  engine.scenes.LoadScene("Game");
  // One second of game time lets the scene start up before UiManager's instance is used and
  // anything is timed.
  for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
  Open(*UiManager::Instance(), int(state.range(0)));
  // 30 frames are 0.5 s, longer than the 0.3 s opening, so the timed loop measures a dialog at
  // rest.
  for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
  for (auto _ : state) engine.Frame(kFrame);
}
// DenseRange includes both ends, so 0 to 5 covers the baseline and each case in Open; a new case
// needs a wider range.
BENCHMARK(BM_GameFrameWithDialog)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void BM_DialogOpenAndClose(benchmark::State& state) {
  platform::Engine engine;
  RegisterGameTypes();
  engine.scenes.LoadScene("Game");
  engine.Frame(kFrame);
  UiManager& ui = *UiManager::Instance();
  for (auto _ : state) {
    ui.ShowWarehouseDialog({}, nullptr);
    // 20 frames are about 0.33 s, just enough for the 0.3 s animation to finish before the dialog
    // is closed.
    for (int i = 0; i < 20; ++i) engine.Frame(kFrame);
    ui.HideWarehouseDialog();
    for (int i = 0; i < 20; ++i) engine.Frame(kFrame);
  }
  // 40 is the two loops of 20 frames; the flag multiplies it by the iterations and divides by the
  // time, giving frames per second. Change it together with the loops.
  state.counters["frames"] = benchmark::Counter(40.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DialogOpenAndClose)->Unit(benchmark::kMillisecond);

}  // namespace
