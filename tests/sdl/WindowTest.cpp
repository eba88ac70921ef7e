/*
 * Runs the real window loop and checks its exit code, the engine's clock and screen, the log lines
 * and the PNG it writes. The fixture gives each windowed test a fresh engine with one coloured box
 * and a screenshot path of its own, and skips when no display is available. The one test outside
 * the fixture takes DISPLAY away instead, so it needs no server.
 */
#include "platform/sdl/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/sdl/Png.h"
#include "sdl/VirtualDisplay.h"

namespace {

using platform::sdl::Image;

// Counts the distinct colours of a picture, coarsely.
int Colours(const Image& image) {
  // Samples every seventh RGBA pixel and keeps the top four bits of red, green and blue, so small
  // shading differences merge. For example (77, 178, 230) gives 4, 11, 14, packed as 0x4BE. Alpha
  // is ignored.
  std::set<int> seen;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4 * 7)
    seen.insert((image.pixels[i] >> 4) << 8 | (image.pixels[i + 1] >> 4) << 4 | (image.pixels[i + 2] >> 4));
  return int(seen.size());
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp, so no scene is built and the test body does not run.
    if (!testing_sdl::VirtualDisplay::Shared().available()) GTEST_SKIP() << testing_sdl::VirtualDisplay::Shared().why();
    auto& scene = engine.scenes.CreateScene("Window");
    auto& box = scene.AddRoot(std::make_unique<platform::SceneObject>("Box"));
    box.transform().SetPosition({0, 0.5f, 0});
    box.AddComponent<platform::MeshRenderer>().color = {0.3f, 0.7f, 0.9f, 1};
    // One file per test: the tests run in parallel processes.
    path = ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_shot.png";
    // A picture left by an earlier run would otherwise satisfy LoadPng or break the check that no
    // file exists.
    std::filesystem::remove(path);
  }

  platform::Engine engine;
  std::string path;
};

TEST_F(WindowTest, ScreenshotShowsTheFrameAtTheGivenGameTimeThenCloses) {
  platform::sdl::WindowOptions options;
  options.width = 270;
  options.height = 480;
  options.screenshotPath = path;
  options.screenshotSeconds = 0.5;
  int calls = 0;
  std::string log;
  // The listener holds a reference to the local `log`, so it is removed before the test can
  // return.
  const int id = platform::Log::AddListener([&](std::string_view l) { log += std::string(l) + "\n"; });
  const int code = platform::sdl::RunWindow(engine, options, [&](platform::Engine& e) {
    EXPECT_EQ(&e, &engine);
    ++calls;
  });
  platform::Log::RemoveListener(id);
  ASSERT_EQ(code, 0) << log;
  // 0.5 s in steps of 1/60 s makes 30 frames.
  EXPECT_EQ(calls, 30) << "one call before each frame of 1/60 s";
  EXPECT_NEAR(engine.time.time, 0.5, 1e-6);
  EXPECT_EQ(engine.screen.width, 270) << "the engine's screen is the window's";
  std::string error;
  const auto shot = platform::sdl::LoadPng(path, error);
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(shot->width, 270);
  EXPECT_EQ(shot->height, 480);
  EXPECT_GT(Colours(*shot), 12) << "sky, floorless ground, a lit box and its shadow: not a blank picture";
}

TEST_F(WindowTest, MaxSecondsClosesTheWindow) {
  platform::sdl::WindowOptions options;
  options.width = 200;
  options.height = 200;
  options.maxSeconds = 0.05;
  EXPECT_EQ(platform::sdl::RunWindow(engine, options, nullptr), 0);
  // Only a lower bound: time advances by whole frames and may step past the limit.
  EXPECT_GE(engine.time.time, 0.05);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(WindowTest, AnUnwritableScreenshotIsAnError) {
  platform::sdl::WindowOptions options;
  options.width = 100;
  options.height = 100;
  options.screenshotPath = "/nonexistent-dir/shot.png";
  options.screenshotSeconds = 0;
  std::vector<std::string> lines;
  const int id = platform::Log::AddListener([&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_EQ(platform::sdl::RunWindow(engine, options, nullptr), 1);
  platform::Log::RemoveListener(id);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("WINDOW: "); }));
}

// Without a display the window says so and points to the headless mode.
TEST(WindowWithoutDisplay, SaysSoAndPointsToHeadless) {
  const char* display = std::getenv("DISPLAY");
  // Copied, because the pointer from getenv may not survive unsetenv.
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  std::string why;
  EXPECT_FALSE(platform::sdl::DisplayAvailable(why));
  EXPECT_FALSE(why.empty());
  platform::Engine engine;
  std::vector<std::string> lines;
  const int id = platform::Log::AddListener([&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_EQ(platform::sdl::RunWindow(engine, {}, nullptr), 1);
  platform::Log::RemoveListener(id);
  // Restored before the fatal assertion below, whose early return would otherwise leave later
  // tests in this process without DISPLAY.
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("--headless"), std::string::npos) << lines.back();
}

TEST_F(WindowTest, BrokenContentShowsItsMessageAndEndsTheRunWithOne) {
  engine.scenes.LoadSceneAsync("NoSuchScene");
  platform::sdl::WindowOptions options;
  options.width = 270;
  options.height = 480;
  options.screenshotPath = path;
  options.screenshotSeconds = 0.5;
  // The failed load does not close the window early: it runs on to the screenshot, writes it, and
  // still returns 1.
  EXPECT_EQ(platform::sdl::RunWindow(engine, options, nullptr), 1);
  EXPECT_EQ(engine.content.failure(), "scenes/NoSuchScene.json: cannot be read");
  std::string error;
  const auto shot = platform::sdl::LoadPng(path, error);
  ASSERT_TRUE(shot) << error << ": the message is on screen when the picture is taken";
  int background = 0, text = 0;
  const std::size_t pixels = shot->pixels.size() / 4;
  for (std::size_t i = 0; i < pixels; ++i) {
    const auto* p = &shot->pixels[i * 4];
    // Red must lie in 71..109 with green and blue under 30. Letters are judged by red and green
    // alone, so white and yellow both count. Of 270 x 480 = 129600 pixels, more than 64800 must be
    // background.
    background += p[0] > 70 && p[0] < 110 && p[1] < 30 && p[2] < 30;
    text += p[0] > 200 && p[1] > 180;
  }
  EXPECT_GT(background, int(pixels) / 2) << "the dark red of the message screen";
  EXPECT_GT(text, 100) << "light letters on it";
}

}  // namespace
