/*
 * Checks the countdown wording and the look of ads by rendering the engine to an image and reading
 * single pixels. The snapshot test follows the order an ad needs: create, load, run a frame so the
 * load completes, then show. Colours are compared loosely or with a neighbouring or earlier pixel,
 * so small changes in shade don't break the test.
 */
#include "platform/sdl/AdOverlay.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ads/AdNetwork.h"
#include "platform/sdl/Snapshot.h"
#include "sdl/VirtualDisplay.h"

namespace {

using platform::AdRequest;
using platform::Color;

// Both sizes are half of the engine's screen, and At relies on that when it divides by 2.
constexpr int kWidth = 270;
constexpr int kHeight = 480;  // half the engine's 540×960 screen

TEST(AdOverlay, CountdownTextsSayWhatTheAdIsWaitingFor) {
  // Seconds are rounded up, so 4.2 reads as 5.
  EXPECT_EQ(platform::sdl::CountdownText(true, 4.2f, false), "Reward in 5 s");
  EXPECT_EQ(platform::sdl::CountdownText(true, 0.f, true), "Reward earned");
  EXPECT_EQ(platform::sdl::CountdownText(false, 1.f, false), "Ad \xC2\xB7 1 s");
  EXPECT_EQ(platform::sdl::CountdownText(false, 0.f, false), "Ad");
}

class AdOverlaySnapshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_sdl::VirtualDisplay::Shared().available()) GTEST_SKIP() << testing_sdl::VirtualDisplay::Shared().why();
    // With no loading delay, an ad is ready after the single frame that follows LoadAd.
    network.settings.loadSeconds = 0.f;
  }
  platform::sdl::Image Shoot() {
    std::string why;
    auto image = platform::sdl::RenderSnapshot(engine, kWidth, kHeight, why);
    EXPECT_TRUE(image) << why;
    return image ? *image : platform::sdl::Image();
  }
  /// The picture's pixel at a point of the engine's screen (pixels, origin bottom-left).
  static Color At(const platform::sdl::Image& image, platform::Vec2 screen) {
    // Image rows run from the top, so y is flipped: screen point (8, 200) becomes pixel (4, 479 -
    // 100 = 379).
    return image.ColorAt(int(screen.x / 2.f), kHeight - 1 - int(screen.y / 2.f));
  }

  platform::Engine engine;
  platform::AdNetwork& network = engine.System<platform::AdNetwork>();
};

TEST_F(AdOverlaySnapshot, TheBannerStripsTheBottomAndAFullScreenAdCoversEverything) {
  auto banner = platform::BannerView::Create(network, "unit", platform::AdSize::FullWidth,
                                             platform::AdPosition::Bottom);
  banner->LoadAd(AdRequest::Builder().Build());
  engine.Frame(1.f / 60.f);
  ASSERT_NE(network.VisibleBanner(), nullptr);
  const platform::sdl::Image withBanner = Shoot();
  const Color strip = At(withBanner, {8.f, 8.f});
  const Color above = At(withBanner, {8.f, 200.f});
  EXPECT_GT(strip.b, strip.r + 0.1f) << "the banner's blue";
  EXPECT_GT(glm::length(strip - above), 0.2f) << "the sky above it";

  auto ad = platform::RewardedAd::Create(network, "unit");
  ad->LoadAd(AdRequest::Builder().Build());
  engine.Frame(1.f / 60.f);
  ASSERT_TRUE(ad->Show());
  engine.Frame(1.f / 60.f);
  const platform::sdl::Image withAd = Shoot();
  const Color close = At(withAd, network.FullScreenView().closeButton.center() + platform::Vec2(0.f, -12.f));
  EXPECT_GT(close.r, 0.8f) << "the light close button";
  const Color card = At(withAd, {60.f, 480.f});
  EXPECT_GT(card.r, 0.8f);
  EXPECT_LT(card.b, 0.4f) << "the card's yellow";
  // Same point as `above`, taken before the ad was shown, so the drop in brightness comes from the
  // ad's backdrop.
  const Color backdrop = At(withAd, {8.f, 200.f});
  EXPECT_LT(glm::length(platform::Vec3(backdrop)), glm::length(platform::Vec3(above)) * 0.5f) << "darkened";
}

}  // namespace
