// The window's renderer on a busy shop at 540 × 960: whole frames per second (under Xvfb with Mesa's software
// renderer the goal is 60 or more: xvfb-run -a -s "-screen 0 1280x1024x24" shopkeeper_bench
// --benchmark_filter=Render|Window), the renderer's own CPU time per frame (renderer_cpu_ms), and the CPU-only
// parts: collecting the draw list, cached and fresh texts.
#include <benchmark/benchmark.h>

#include <functional>

#include "BusyScene.h"
#include "core/GameTypes.h"
#include "customers/CustomerCreateManager.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "support/FullStore.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/GlWindow.h"
#include "platform/sdl/ModelPoser.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/Window.h"

namespace {

using namespace platform;

using SceneBuilder = std::function<void(Engine&)>;

void BuildBusyShop(Engine& engine) { busy_scene::Build(engine); }

// The game's own store as after a long game, seen from its middle: every area and counter bought, every product
// counter open, a customer at every counter point.
void BuildFullStore(Engine& engine) {
  Log::SetQuiet(true);
  RegisterGameTypes();
  Scene& scene = engine.scenes.LoadScene("Game");
  engine.Frame(1.f / 60.f);
  SceneObject& shop = *scene.Find("/World/Shops/Shop1");
  fullstore::BuyEverything(shop);
  for (const auto& counter : shop.Find("Commoditys")->children()) counter->SetActive(true);
  engine.Frame(1.f / 60.f);
  fullstore::SeatEveryFreePoint(shop, *scene.Find("/World/CustomerCreateManager")->GetComponent<CustomerCreateManager>());
  scene.Find("/Player")->transform().SetPosition({0.f, 0.f, 11.f});
  for (int i = 0; i < 120; ++i) engine.Frame(1.f / 60.f);
}

// Whole frames in a 540 × 960 window, as the window loop runs them: the game step, the 3D scene, the interface,
// the copy into the window when drawn off screen, and the swap (which waits for the frame before).
void RunFrames(benchmark::State& state, bool windowFramebuffer, int samples, const SceneBuilder& build = BuildBusyShop) {
  std::string why;
  if (!sdl::DisplayAvailable(why)) {
    state.SkipWithError(("no display (" + why + "); run under xvfb-run").c_str());
    return;
  }
  Engine engine;
  build(engine);
  sdl::WindowSettings settings;
  settings.resizable = false;
  auto window = sdl::GlWindow::Open(settings, why);
  if (!window) {
    state.SkipWithError(why.c_str());
    return;
  }
  if (windowFramebuffer && !window->framebufferUsable()) {
    state.SkipWithError("the window's frame buffer lacks alpha, depth or stencil");
    return;
  }
  SDL_GL_SetSwapInterval(0);  // measure the renderer, not the display's refresh
  int width = 0, height = 0;
  window->DrawableSize(width, height);
  engine.screen = {width, height};
  sdl::FrameRenderer renderer(window->gl(), windowFramebuffer ? sdl::RenderTarget::WindowFramebuffer(window->gl())
                                                              : sdl::RenderTarget(window->gl(), samples));
  double cpu = 0.0;
  for (auto _ : state) {
    engine.Frame(1.f / 60.f);
    renderer.Render(engine, width, height);
    cpu += renderer.stats().cpuMilliseconds;
    renderer.target().Present(width, height);
    window->Swap();
  }
  window->gl().Finish();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["renderer_cpu_ms"] = cpu / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["instances"] = renderer.stats().scene.instances;
  state.counters["ui_graphics"] = renderer.stats().ui.graphics;
  state.counters["draw_calls"] = renderer.stats().scene.drawCalls + renderer.stats().ui.drawCalls;
}

// As the window draws on a software rasteriser: straight into its own frame buffer.
void BM_WindowFrame(benchmark::State& state) { RunFrames(state, true, 0); }
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same in the game's own fully bought store, drawn from its content.
void BM_WindowFrameFullStore(benchmark::State& state) { RunFrames(state, true, 0, BuildFullStore); }
BENCHMARK(BM_WindowFrameFullStore)->Unit(benchmark::kMillisecond)->UseRealTime();

// As on a graphics card: off screen, multisampled or not, then copied into the window.
void BM_WindowFrameOffscreen(benchmark::State& state) { RunFrames(state, false, int(state.range(0))); }
BENCHMARK(BM_WindowFrameOffscreen)->ArgName("samples")->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CollectScene(benchmark::State& state) {
  Engine engine;
  Scene& scene = busy_scene::Build(engine, false);
  sdl::DrawList list;
  const sdl::ShadowSettings shadows;
  for (auto _ : state) {
    list.Clear();
    const sdl::ModelPoser poser(engine.time.time);
    sdl::CollectScene(scene, [&](const SceneObject& o) { return poser.Pose(o); }, shadows, list);
    benchmark::DoNotOptimize(list.opaque.data());
  }
  state.counters["instances"] = double(list.opaque.size());
}
BENCHMARK(BM_CollectScene)->Unit(benchmark::kMicrosecond);

sdl::TextBlock Label(int n) {
  sdl::TextBlock block;
  block.runs = {TextRun{"金币 <b>", Color(1.f), 28}, TextRun{std::to_string(n), Color(1, 0.3f, 0.3f, 1), 28}};
  block.wrapWidth = 300;
  return block;
}

void BM_TextCached(benchmark::State& state) {
  sdl::TextRenderer text;
  const sdl::TextBlock block = Label(120);
  for (auto _ : state) benchmark::DoNotOptimize(text.Render(block).get());
}
BENCHMARK(BM_TextCached);

void BM_TextFresh(benchmark::State& state) {
  sdl::TextRenderer text;
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(text.Render(Label(n++)).get());
    text.EndFrame(0);
  }
}
BENCHMARK(BM_TextFresh)->Unit(benchmark::kMicrosecond);

}  // namespace
