// The window's renderer on a busy shop at 540 × 960 and on the game's store at phone sizes: whole frames per second
// (under Xvfb with Mesa's software renderer the goal is 60 or more: xvfb-run -a -s "-screen 0 1600x2700x24"
// shopkeeper_bench --benchmark_filter=Render|Window), the process's and the renderer's own CPU time per frame
// (cpu_ms, renderer_cpu_ms), and the CPU-only parts: collecting the draw list, cached and fresh texts.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <functional>

#include "BusyScene.h"
#include "app/GameTypes.h"
#include "customers/CustomerCreateManager.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "support/FullStore.h"
#include "support/SignInDialog.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/GlWindow.h"
#include "platform/sdl/ModelPoser.h"
#include "platform/sdl/RenderScale.h"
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
  signin::CloseSignInDialog(engine);
  SceneObject& shop = *scene.Find("/World/Shops/Shop1");
  fullstore::BuyEverything(shop);
  for (const auto& counter : shop.Find("Commoditys")->children()) counter->SetActive(true);
  engine.Frame(1.f / 60.f);
  fullstore::SeatEveryFreePoint(shop, *scene.Find("/World/CustomerCreateManager")->GetComponent<CustomerCreateManager>());
  scene.Find("/Player")->transform().SetPosition({0.f, 0.f, 11.f});
  for (int i = 0; i < 120; ++i) engine.Frame(1.f / 60.f);
}

// CPU seconds of the whole process so far, the software rasteriser's threads included.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

struct WindowRun {
  bool windowFramebuffer = true;  ///< draw into the window's own frame buffer, as on a software rasteriser
  int samples = 0;                ///< of the off-screen target, or of the world's picture when it is scaled
  int width = 540, height = 960;
  float worldScale = 1.f;  ///< 0: as the window chooses on a software rasteriser
};

// Whole frames in a window, as the window loop runs them: the game step, the 3D scene, the interface, the copy into
// the window when drawn off screen, and the swap (which waits for the frame before). cpu_ms is the process's CPU
// time per frame, the rasteriser's threads included.
void RunFrames(benchmark::State& state, const WindowRun& run, const SceneBuilder& build = BuildBusyShop) {
  std::string why;
  if (!sdl::DisplayAvailable(why)) {
    state.SkipWithError(("no display (" + why + "); run under xvfb-run").c_str());
    return;
  }
  Engine engine;
  build(engine);
  sdl::WindowSettings settings;
  settings.resizable = false;
  settings.width = run.width;
  settings.height = run.height;
  auto window = sdl::GlWindow::Open(settings, why);
  if (!window) {
    state.SkipWithError(why.c_str());
    return;
  }
  if (run.windowFramebuffer && !window->framebufferUsable()) {
    state.SkipWithError("the window's frame buffer lacks alpha, depth or stencil");
    return;
  }
  SDL_GL_SetSwapInterval(0);  // measure the renderer, not the display's refresh
  int width = 0, height = 0;
  window->DrawableSize(width, height);
  engine.screen = {width, height};
  const bool scaled = run.worldScale != 1.f;
  sdl::FrameRenderer renderer(window->gl(), run.windowFramebuffer ? sdl::RenderTarget::WindowFramebuffer(window->gl())
                                                                  : sdl::RenderTarget(window->gl(), scaled ? 0 : run.samples));
  renderer.SetWorldScale(run.worldScale > 0.f ? run.worldScale
                                              : sdl::ScaleForPixels(width, height, sdl::kSoftwareWorldPixels),
                         run.samples);
  double rendererCpu = 0.0;
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    engine.Frame(1.f / 60.f);
    renderer.Render(engine, width, height);
    rendererCpu += renderer.stats().cpuMilliseconds;
    renderer.target().Present(width, height);
    window->Swap();
  }
  window->gl().Finish();
  const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["cpu_ms"] = 1000.0 * (ProcessCpuSeconds() - cpuBefore) / frames;
  state.counters["renderer_cpu_ms"] = rendererCpu / frames;
  state.counters["world_mpixels"] = 1e-6 * renderer.stats().world.width * renderer.stats().world.height;
  state.counters["instances"] = renderer.stats().scene.instances;
  state.counters["ui_graphics"] = renderer.stats().ui.graphics;
  state.counters["draw_calls"] = renderer.stats().scene.drawCalls + renderer.stats().ui.drawCalls;
}

// As the window draws on a software rasteriser: straight into its own frame buffer.
void BM_WindowFrame(benchmark::State& state) { RunFrames(state, {}); }
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game's own fully bought store, drawn from its content, in portrait windows of phone sizes: the world drawn at
// about kSoftwareWorldPixels and stretched over the window (scale 0), at full size (scale 100), and multisampled at
// the smaller size. Arguments: height, width, world scale in percent (0: the pixel budget), samples.
void BM_WindowFrameFullStore(benchmark::State& state) {
  WindowRun run;
  run.height = int(state.range(0));
  run.width = int(state.range(1));
  run.worldScale = float(state.range(2)) / 100.f;
  run.samples = int(state.range(3));
  RunFrames(state, run, BuildFullStore);
}
BENCHMARK(BM_WindowFrameFullStore)
    ->ArgNames({"h", "w", "scale", "samples"})
    ->Args({960, 540, 0, 0})
    ->Args({960, 540, 100, 0})
    ->Args({1920, 1080, 0, 0})
    ->Args({1920, 1080, 100, 0})
    ->Args({1920, 1080, 0, 4})
    ->Args({2560, 1440, 0, 0})
    ->Args({2560, 1440, 100, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// As on a graphics card: off screen, multisampled or not, then copied into the window.
void BM_WindowFrameOffscreen(benchmark::State& state) {
  WindowRun run;
  run.windowFramebuffer = false;
  run.samples = int(state.range(0));
  RunFrames(state, run);
}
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
