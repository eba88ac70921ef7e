// The game as a player sees it: the real "Game" scene drawn off screen at phone and desktop window sizes, and
// checked by reading the pixels.
#include <gtest/gtest.h>

#include <string>

#include "core/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/sdl/Snapshot.h"
#include "sdl/VirtualDisplay.h"

using platform::Color;
using platform::SceneObject;
using platform::Vec3;
using platform::sdl::Image;

namespace {

constexpr float kFrame = 1.f / 60.f;

struct ScreenCase {
  int width, height;
};

std::string ScreenName(const ::testing::TestParamInfo<ScreenCase>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// Marker colours no store fitting uses, so that a fitting painted in one can be found in the picture.
constexpr Color kMagenta{1.f, 0.f, 1.f, 1.f};
constexpr Color kCyan{0.f, 1.f, 1.f, 1.f};

bool LooksMagenta(Color c) { return c.x > 0.45f && c.z > 0.45f && c.y < 0.25f; }
bool LooksCyan(Color c) { return c.y > 0.45f && c.z > 0.45f && c.x < 0.25f; }

struct Coverage {
  int pixels = 0;
  bool touchesEdge = false;  ///< cut off by the screen's border
};

template <class Test>
Coverage Cover(const Image& image, Test test) {
  Coverage c;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (!test(image.ColorAt(x, y))) continue;
      ++c.pixels;
      c.touchesEdge |= x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1;
    }
  return c;
}

// Paints the furniture of a fitting, not the flat marks on the floor around it.
void Paint(SceneObject& fitting, Color color) {
  for (auto* renderer : fitting.GetComponentsInChildren<platform::MeshRenderer>())
    if (renderer->shape != platform::MeshRenderer::Shape::Plane && renderer->size.y > 0.05f) renderer->color = color;
}

class GameView : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void SetUp() override {
    if (!testing_sdl::VirtualDisplay::Shared().available()) GTEST_SKIP() << testing_sdl::VirtualDisplay::Shared().why();
    RegisterGameTypes();
    platform::Log::SetQuiet(true);
    engine.screen = {GetParam().width, GetParam().height};
    scene = &engine.scenes.LoadScene("Game");
    engine.Frame(kFrame);
  }
  void TearDown() override { platform::Log::SetQuiet(false); }

  void StandAt(Vec3 spot) {
    scene->Find("/Player")->transform().SetPosition(spot);
    for (int i = 0; i < 3 * 60; ++i) engine.Frame(kFrame);  // the camera glides there
  }
  Image Shoot() {
    std::string why;
    auto image = platform::sdl::RenderSnapshot(engine, GetParam().width, GetParam().height, why);
    EXPECT_TRUE(image) << why;
    return image ? *image : Image();
  }

  platform::Engine engine;
  platform::Scene* scene = nullptr;
};

TEST_P(GameView, APhoneCounterAndTheSalesCounterItSuppliesAreBothOnScreen) {
  Paint(*scene->Find("/World/Shops/Shop1/Commoditys/PhoneCounter"), kMagenta);
  Paint(*scene->Find("/World/Shops/Shop1/Counters/Counter1/Mode"), kCyan);
  StandAt({-6.f, 0.f, 10.f});  // between the two, a step nearer the sales counter
  const Image image = Shoot();
  ASSERT_FALSE(image.empty());
  // Each is seen whole: a counter covers a few thousand pixels at these sizes, and none of it is cut off.
  const int enough = image.width * image.height / 800;
  const Coverage phone = Cover(image, LooksMagenta), sales = Cover(image, LooksCyan);
  EXPECT_GT(phone.pixels, enough);
  EXPECT_FALSE(phone.touchesEdge) << "the phone counter runs off the screen";
  EXPECT_GT(sales.pixels, enough);
  EXPECT_FALSE(sales.touchesEdge) << "the sales counter runs off the screen";
}

INSTANTIATE_TEST_SUITE_P(Windows, GameView, ::testing::Values(ScreenCase{540, 960}, ScreenCase{1280, 720}),
                         ScreenName);

}  // namespace
