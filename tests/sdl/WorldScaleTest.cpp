// The 3D world drawn smaller than the window and stretched over it, with the interface drawn at full size on top.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/sdl/RenderScale.h"
#include "platform/sdl/Snapshot.h"
#include "sdl/VirtualDisplay.h"
#include "support/SignInDialog.h"

using platform::Color;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;
using platform::sdl::Image;
using platform::sdl::PixelSize;
using platform::sdl::ScaleForPixels;
using platform::sdl::WorldSize;

namespace {

// 1080 × 1920 is 2,073,600 pixels, so a budget of 600,000 needs a scale near √0.289, about 0.54,
// or roughly 580 × 1032. Whole pixels cost a little, hence the 97 percent floor: 582,000 here. The
// 601 × 999 window is just 399 pixels over budget, and the 100,000 case makes rounding weigh more.
TEST(WorldSize, KeepsTheWindowsShapeWithinItsPixelBudget) {
  struct Case {
    int width, height;
    long budget;
  };
  for (const Case c : {Case{1080, 1920, 600'000}, Case{1440, 2560, 600'000}, Case{1920, 1080, 600'000},
                       Case{2160, 3840, 600'000}, Case{1080, 1920, 100'000}, Case{601, 999, 600'000}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " within " + std::to_string(c.budget));
    const float scale = ScaleForPixels(c.width, c.height, c.budget);
    const PixelSize world = WorldSize(c.width, c.height, scale);
    const long pixels = long(world.width) * world.height;
    EXPECT_LE(pixels, c.budget);
    EXPECT_GT(pixels, c.budget * 97 / 100) << "the budget is used, not wasted";
    // Stretched back over the window, the world is not squashed: its shape differs by less than a pixel's worth.
    EXPECT_NEAR(float(world.width) / float(world.height), float(c.width) / float(c.height),
                1.5f / float(std::min(world.width, world.height)));
  }
}

TEST(WorldSize, AWindowWithinTheBudgetIsDrawnAtFullSizeAndNoScaleLeavesItEmpty) {
  EXPECT_EQ(ScaleForPixels(540, 960, 600'000), 1.f);
  // Exactly 600,000 pixels: a window that meets the budget is not scaled down.
  EXPECT_EQ(ScaleForPixels(600, 1000, 600'000), 1.f);
  EXPECT_EQ(WorldSize(540, 960, 1.f), (PixelSize{540, 960}));
  EXPECT_EQ(WorldSize(540, 960, 7.f), (PixelSize{540, 960})) << "never larger than the window";
  EXPECT_EQ(WorldSize(1000, 2000, 0.f), (PixelSize{100, 200})) << "at least a tenth";
  // Even a window without a usable size yields one pixel, so there is still something to draw
  // into.
  EXPECT_EQ(WorldSize(0, -5, 0.5f), (PixelSize{1, 1}));
}

constexpr float kFrame = 1.f / 60.f;
constexpr int kWidth = 720, kHeight = 1280;
constexpr Color kMagenta{1.f, 0.f, 1.f, 1.f};

// Reads red, green and blue as the first three bytes. The limits leave room for shading and
// blending: (130, 20, 130) counts, (130, 90, 130) does not.
bool LooksMagenta(const std::uint8_t* p) { return p[0] > 115 && p[2] > 115 && p[1] < 64; }

struct Blob {
  int pixels = 0;
  Vec2 centre{0.f};
};

// Counts the matching pixels and averages their positions: (10, 20) and (12, 24) give the centre
// (11, 22). With no match the centre stays at zero, as the division is skipped.
Blob MagentaBlob(const Image& image) {
  Blob blob;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (LooksMagenta(image.At(x, y))) {
        ++blob.pixels;
        blob.centre += Vec2(float(x), float(y));
      }
  if (blob.pixels) blob.centre /= float(blob.pixels);
  return blob;
}

class WorldScale : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here leaves `scene` null, which is harmless because the test body does not run
    // after a skipped SetUp().
    if (!testing_sdl::VirtualDisplay::Shared().available()) GTEST_SKIP() << testing_sdl::VirtualDisplay::Shared().why();
    RegisterGameTypes();
    platform::Log::SetQuiet(true);
    engine.screen = {kWidth, kHeight};
    scene = &engine.scenes.LoadScene("Game");
    engine.Frame(kFrame);
    ASSERT_TRUE(signin::CloseSignInDialog(engine));
    // Paints the counter's solid parts in a colour that can be told apart in a picture. Planes and
    // parts no more than 0.05 high keep their own.
    for (auto* renderer :
         scene->Find("/World/Shops/Shop1/Commoditys/PhoneCounter")->GetComponentsInChildren<platform::MeshRenderer>())
      if (renderer->shape != platform::MeshRenderer::Shape::Plane && renderer->size.y > 0.05f) renderer->color = kMagenta;
    scene->Find("/Player")->transform().SetPosition({-6.f, 0.f, 10.f});
    // Three seconds of frames after moving the player, so that the view has settled before a
    // picture is taken.
    for (int i = 0; i < 3 * 60; ++i) engine.Frame(kFrame);
  }
  // Also runs when SetUp() stops early, so the log does not stay quiet for later tests.
  void TearDown() override { platform::Log::SetQuiet(false); }

  // The picture measures kWidth × kHeight at either scale, which lets two shots be compared pixel
  // by pixel. A failed snapshot is reported and returned as an empty image, so callers check for
  // that before reading pixels.
  Image Shoot(float worldScale) {
    std::string why;
    auto image = platform::sdl::RenderSnapshot(engine, kWidth, kHeight, why, worldScale);
    EXPECT_TRUE(image) << why;
    return image ? *image : Image();
  }

  platform::Engine engine;
  platform::Scene* scene = nullptr;
};

// A counter seen in the world lands where it does at full size, as large, only softer.
TEST_F(WorldScale, TheSmallerWorldCoversTheWholeWindow) {
  const Image full = Shoot(1.f), scaled = Shoot(0.4f);
  ASSERT_FALSE(full.empty());
  ASSERT_FALSE(scaled.empty());
  const Blob a = MagentaBlob(full), b = MagentaBlob(scaled);
  // More than 1,152 pixels, enough for the tolerances below to mean something. A world left at 0.4
  // of the size would cover about 0.16 of this area and fail the next check.
  ASSERT_GT(a.pixels, kWidth * kHeight / 800);
  EXPECT_NEAR(float(b.pixels), float(a.pixels), 0.15f * float(a.pixels));
  EXPECT_LT(glm::length(a.centre - b.centre), 6.f) << "the world is not stretched over the window as drawn";
}

// The gold badge and its number are drawn at the window's size over the stretched world: pixel for pixel the same.
TEST_F(WorldScale, TheInterfaceStaysSharp) {
  const Image full = Shoot(1.f), scaled = Shoot(0.4f);
  ASSERT_FALSE(full.empty());
  ASSERT_FALSE(scaled.empty());
  const auto corners = scene->Find("/Canvas/UiContent/MoneyBg")->GetComponent<platform::RectTransform>()->GetWorldCorners();
  Vec2 lo(corners[0]), hi(corners[0]);
  for (const Vec3& c : corners) {
    lo = glm::min(lo, Vec2(c));
    hi = glm::max(hi, Vec2(c));
  }
  // Leaves out a fifth on each side, so that the world showing around the badge's outline is not
  // compared.
  const Vec2 inset = (hi - lo) * 0.2f;
  int seen = 0, differing = 0, edges = 0;
  for (int y = int(lo.y + inset.y); y < int(hi.y - inset.y); ++y)
    for (int x = int(lo.x + inset.x); x < int(hi.x - inset.x); ++x, ++seen) {
      // Screen y counts from the bottom and image rows from the top: y 1200 is row 1280 - 1 - 1200
      // = 79.
      const int row = full.height - 1 - y;
      const std::uint8_t *p = full.At(x, row), *q = scaled.At(x, row), *next = full.At(x + 1, row);
      // `change` sums the channel differences between the two shots, `step` those to the pixel on
      // the right. Going from (200, 150, 50) to (170, 120, 40) is a step of 70, which counts as an
      // edge.
      int change = 0, step = 0;
      for (int channel = 0; channel < 3; ++channel) {
        change += std::abs(int(p[channel]) - int(q[channel]));
        step += std::abs(int(p[channel]) - int(next[channel]));
      }
      differing += change > 6;
      edges += step > 60;
    }
  EXPECT_GT(seen, 100);
  // A plain patch would look the same even when blurred, so the comparison below needs real edges
  // in the area.
  EXPECT_GT(edges, 4) << "the badge shows sharp edges (its coin, its number)";
  EXPECT_EQ(differing, 0) << "the interface is drawn at the world's size";
}

}  // namespace
