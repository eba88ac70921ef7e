// shopkeeper: the game in a window, or headless for tests, benchmarks and the bot.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>

#include <nlohmann/json.hpp>

#include "ContentFolder.h"
#include "GameSceneWatch.h"
#include "Options.h"
#include "Version.h"
#include "bot/AutoplayBot.h"
#include "app/GameSummary.h"
#include "app/GameTypes.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/InputScript.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "platform/ads/AdNetwork.h"
#include "platform/l10n/Localization.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/Navigation.h"
#include "report/BalanceRecorder.h"
#include "report/BalanceSvg.h"
#ifdef SHOPKEEPER_HAS_WINDOW
#include "platform/sdl/Locales.h"
#include "platform/sdl/Window.h"
#endif

namespace {

// Headless runs advance by this fixed step whatever the real time taken, to match the 60 frames
// per second that RunHeadless counts.
constexpr float kFrameTime = 1.f / 60.f;

// The game cannot go on without its content.
int ReportContentFailure(const platform::Engine& engine) {
  // Content failures exit with 1; bad arguments, an unusable log, input or report file and a
  // missing display exit with 2.
  std::cerr << "shopkeeper: CONTENT: " << engine.content.failure() << "\n";
  return 1;
}

int RunHeadless(platform::Engine& engine, const Options& options, std::optional<platform::InputScript>& script,
                std::optional<AutoplayBot>& bot, GameSceneWatch& watch) {
  // Catches what loading or CheckLoadingScene has recorded, before the report file is emptied and
  // before any frame runs.
  if (!engine.content.failure().empty()) return ReportContentFailure(engine);
  // Opened before the run, so that a report that cannot be written stops the run before it begins.
  std::ofstream reportFile;
  std::optional<BalanceRecorder> recorder;
  if (!options.reportPath.empty()) {
    // `trunc` creates or empties the file at once, so a run that later ends on a content failure
    // leaves an empty report behind.
    reportFile.open(options.reportPath, std::ios::binary | std::ios::trunc);
    if (!reportFile) {
      std::cerr << "shopkeeper: cannot write the report " << options.reportPath << "\n";
      return 2;
    }
    // The recorder gets a plain pointer to the bot, null without --autoplay; the bot belongs to
    // main and outlives it.
    recorder.emplace(engine, bot ? &*bot : nullptr);
  }
  // Rounded to the nearest frame: 300 s gives 18000 frames, 0.99 s gives 59.4 and so 59.
  const long long frames = std::llround(options.seconds * 60.0);
  for (long long i = 0; i < frames; ++i) {
    // The order matters: script and bot act before the frame so that it can use their input, the
    // watch then judges the scene the frame left, and a failure ends the run before the recorder
    // samples it. Script times are measured on unscaledTime, the same counter that a --now clock
    // runs on.
    if (script)
      script->Feed(engine.time.unscaledTime, engine.input, engine.screen, &engine.Service<platform::Device>());
    if (bot) bot->BeforeFrame();
    engine.Frame(kFrameTime);
    watch.AfterFrame();
    if (!engine.content.failure().empty()) return ReportContentFailure(engine);
    if (recorder) recorder->AfterFrame();
  }
  nlohmann::json summary = GameSummary(engine);
  if (bot) summary["bot"] = AutoplaySummary(*bot);
  // Printed before the report is written, so a failed report still leaves the summary on standard
  // output.
  std::cout << summary.dump() << std::endl;
  if (recorder) {
    WriteBalanceSvg(recorder->Finish(), reportFile);
    // Closing flushes what is still buffered, so the stream is tested only afterwards; a full disk
    // may show up no earlier.
    reportFile.close();
    if (!reportFile) {
      std::cerr << "shopkeeper: cannot write the report " << options.reportPath << "\n";
      return 1;
    }
  }
  return 0;
}

// The ad network, the device's network and its clock, as the command line sets them. A set clock starts at
// --now and runs on with the engine's real-time counter.
void SetUpDevice(platform::Engine& engine, const Options& options) {
  auto& ads = engine.System<platform::AdNetwork>().settings;
  ads.fill = options.adFill;
  ads.loadSeconds = float(options.adLoadSeconds);
  if (options.offline)
    engine.Service<platform::Device>().UseReachability(
        std::make_unique<platform::FixedReachability>(platform::NetworkReachability::NotReachable));
  if (options.now) {
    const platform::UtcTime start{std::chrono::seconds(*options.now)};
    // The lambda holds the engine by reference and reads its counter at each call, so the engine
    // must outlive this clock.
    engine.Service<platform::Device>().UseClock(
        std::make_unique<platform::StartedClock>(start, [&engine] { return engine.time.unscaledTime; }));
  }
}

// The device's preferred locales: the display library's list in a window, then the environment's.
std::vector<std::string> SystemLocales(bool window) {
  std::vector<std::string> locales;
#ifdef SHOPKEEPER_HAS_WINDOW
  if (window) locales = platform::sdl::PreferredLocales();
#else
  (void)window;
#endif
  // LC_ALL comes before LANG, as it overrides it in the environment. A variable set to nothing
  // counts as unset.
  for (const char* name : {"LC_ALL", "LANG"})
    if (const char* value = std::getenv(name); value && *value) locales.emplace_back(value);
  // Keeps the list from being empty: with no locale from either source it holds just "C".
  if (locales.empty()) locales.emplace_back("C");
  return locales;
}

// A player's games differ; headless runs repeat unless told otherwise.
unsigned long long ChooseSeed(const Options& options) {
  if (options.seed) return *options.seed;
  if (options.headless) return 1;
  std::random_device entropy;
  // random_device gives 32 bits a call: the first fills the upper half, the second the lower. The
  // cast must precede the shift, which would otherwise exceed the width of the 32-bit type.
  return (static_cast<unsigned long long>(entropy()) << 32) ^ entropy();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (auto error = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options)) {
    std::cerr << "shopkeeper: " << *error << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << VersionText() << "\n";
    return 0;
  }
  // Set before the first line is logged, so that the file begins with the version.
  if (!options.logPath.empty() && !platform::Log::SetFile(options.logPath)) {
    std::cerr << "shopkeeper: cannot write the log file " << options.logPath << "\n";
    return 2;
  }
  platform::Log::Line(VersionText());
  const std::filesystem::path content =
      FindContentFolder(options.contentDir, ExecutablePath(argv[0]), SHOPKEEPER_CONTENT_DIR);
  if (content.empty()) {
    std::cerr << "shopkeeper: no content folder beside the game (" << ExecutablePath(argv[0]).parent_path().string()
              << "/../share/shopkeeper/content) nor where it was built (" << SHOPKEEPER_CONTENT_DIR
              << "); name one with --content DIR\n";
    return 1;
  }
  platform::Log::Line("CONTENT: reading " + content.string());
  std::optional<platform::InputScript> script;
  if (!options.inputPath.empty()) {
    // Loaded before the engine exists, so a bad script ends the run without the save having been
    // opened.
    try {
      script = platform::InputScript::Load(options.inputPath);
    } catch (const std::exception& e) {
      std::cerr << "shopkeeper: " << e.what() << "\n";
      return 2;
    }
  }
#ifndef SHOPKEEPER_HAS_WINDOW
  if (!options.headless) {
    std::cerr << "shopkeeper: this build has no window; run with --headless --seconds N\n";
    return 2;
  }
#else
  if (!options.headless) {
    std::string why;
    // Asked before the engine is built, so that a run without a display stops before it touches
    // the save.
    if (!platform::sdl::DisplayAvailable(why)) {
      std::cerr << "shopkeeper: no display available (" << why << "); run with --headless --seconds N\n";
      return 2;
    }
  }
#endif

  // Must precede LoadScene, because the content loader builds scenes from the registered types.
  RegisterGameTypes();
  platform::EngineOptions engineOptions;
  engineOptions.contentDir = content.string();
  // Chosen once and logged, so the seed of a windowed run can be passed back through --seed.
  engineOptions.seed = ChooseSeed(options);
  platform::Log::Line("RANDOM: seed " + std::to_string(engineOptions.seed));
  platform::Engine engine(engineOptions);
  engine.OpenSaveStore(options.savePath.empty() ? platform::SaveStore::DefaultPath() : options.savePath);
  engine.System<platform::Navigation>().UseMeshCache(platform::NavMeshCache::DefaultFolder());
  // Device and locales are set before the first scene loads, so its components already meet the
  // chosen clock, network and language.
  SetUpDevice(engine, options);
  engine.System<platform::Localization>().SetSystemLocales(SystemLocales(!options.headless));
  try {
    engine.scenes.LoadScene("Loading");
  } catch (const std::exception& e) {
    std::cerr << "shopkeeper: CONTENT: " << e.what() << "\n";
    return 1;
  }
  GameSceneWatch watch(engine);
  // Needs the loading scene to be active. It only records a failure; RunHeadless and the end of
  // main turn that into an exit code.
  watch.CheckLoadingScene();

  std::optional<AutoplayBot> bot;
  if (options.autoplay) bot.emplace(engine);
  if (options.headless) return RunHeadless(engine, options, script, bot, watch);
#ifdef SHOPKEEPER_HAS_WINDOW
  platform::sdl::WindowOptions window;
  window.width = options.width;
  window.height = options.height;
  window.renderScale = options.renderScale;
  window.screenshotPath = options.screenshotPath;
  // With a screenshot path, ParseOptions has made sure that seconds is 0 or more; -1 means no
  // screenshot.
  window.screenshotSeconds = options.screenshotPath.empty() ? -1 : options.seconds;
  window.maxSeconds = options.seconds;
  // RunWindow drives the frames here, so the callback holds only the script, bot and watch steps
  // of the headless loop. It borrows main's locals, which outlive the call.
  const int code = platform::sdl::RunWindow(engine, window, [&](platform::Engine& e) {
    if (script) script->Feed(e.time.unscaledTime, e.input, e.screen, &e.Service<platform::Device>());
    if (bot) bot->BeforeFrame();
    watch.AfterFrame();
  });
  // A content failure overrides the window's own exit code, even a successful one.
  return engine.content.failure().empty() ? code : ReportContentFailure(engine);
#else
  return 0;
#endif
}
