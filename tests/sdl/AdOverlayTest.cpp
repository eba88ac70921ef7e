/*
 * Checks the house ads drawn over the game, first as texts and shapes that need no display, then
 * as pixels of a rendered snapshot. An ad is created on the engine's AdNetwork, loaded and given a
 * frame; a full-screen one is then shown and given another frame before its overlay is inspected.
 * The snapshot tests get a fresh engine each and are skipped when there is no virtual display.
 */
#include "platform/sdl/AdOverlay.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/Engine.h"
#include "platform/ads/AdNetwork.h"
#include "platform/l10n/Localization.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/Snapshot.h"
#include "sdl/VirtualDisplay.h"

namespace {

using platform::AdRequest;
using platform::Color;

constexpr int kWidth = 270;
constexpr int kHeight = 480;  // half the engine's 540×960 screen

TEST(AdOverlay, CountdownTextsSayWhatTheAdIsWaitingForInThePlayersLanguage) {
  struct Case {
    const char* language;
    const char* rewardIn5;
    const char* earned;
    const char* adFor1;
    const char* ad;
  };
  const Case cases[] = {
      {"English", "Reward in 5 s", "Reward earned", "Ad \xC2\xB7 1 s", "Ad"},
      {"Chinese", "5 秒后获得奖励", "已获得奖励", "广告 \xC2\xB7 1 秒", "广告"},
  };
  platform::Engine engine;
  auto& l10n = engine.System<platform::Localization>();
  const platform::sdl::Translate translate = [&](std::string_view term) { return l10n.GetTranslation(term); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(l10n.SetCurrentLanguage(c.language));
    // Part seconds round up: 4.2 s left must read as 5, while exactly 1 s below stays 1.
    EXPECT_EQ(platform::sdl::CountdownText(true, 4.2f, false, translate), c.rewardIn5);
    EXPECT_EQ(platform::sdl::CountdownText(true, 0.f, true, translate), c.earned);
    EXPECT_EQ(platform::sdl::CountdownText(false, 1.f, false, translate), c.adFor1);
    // With no time left and no reward involved, the line drops its seconds altogether.
    EXPECT_EQ(platform::sdl::CountdownText(false, 0.f, false, translate), c.ad);
  }
  // Arabic is held only to the digit and to the absence of the English word, so its wording can
  // change without breaking this test.
  ASSERT_TRUE(l10n.SetCurrentLanguage("Arabic"));
  const std::string arabic = platform::sdl::CountdownText(true, 4.2f, false, translate);
  EXPECT_NE(arabic.find('5'), std::string::npos) << "the seconds are in the Arabic line";
  EXPECT_EQ(arabic.find("Reward"), std::string::npos);
}

TEST(AdOverlay, EveryTextOfTheHouseAdsComesFromTheLanguageTables) {
  platform::Engine engine;
  platform::AdNetwork& network = engine.System<platform::AdNetwork>();
  // Set before LoadAd, so that the single frame before Show() is enough for the ad to be ready.
  network.settings.loadSeconds = 0.f;
  auto banner = platform::BannerView::Create(network, "unit", platform::AdSize::FullWidth, platform::AdPosition::Bottom);
  banner->LoadAd(AdRequest::Builder().Build());
  auto ad = platform::InterstitialAd::Create(network, "unit");
  ad->LoadAd(AdRequest::Builder().Build());
  engine.Frame(1.f / 60.f);
  ASSERT_TRUE(ad->Show());
  engine.Frame(1.f / 60.f);
  auto& l10n = engine.System<platform::Localization>();
  for (const char* language : {"Chinese", "English", "Arabic"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(l10n.SetCurrentLanguage(language));
    std::vector<std::string> asked;
    // The callback notes each term the overlay looks up, which lets the drawn texts be matched
    // against the lookups.
    const auto shapes = platform::sdl::AdOverlayShapes(network, {540.f, 960.f}, [&](std::string_view term) {
      asked.emplace_back(term);
      return l10n.GetTranslation(term);
    });
    for (const std::string& term : asked)
      EXPECT_NE(l10n.GetTranslation(term), term) << term << " has a text in " << language;
    int texts = 0;
    // The close button's "X" is the one text exempt from translation. Any other text written
    // straight into a shape would raise this count above the number of lookups.
    for (const auto& shape : shapes) texts += !shape.text.empty() && shape.text != "X";
    EXPECT_EQ(size_t(texts), asked.size()) << "the banner, the title, the line and the countdown";
    EXPECT_EQ(texts, 4);
  }
}

class AdOverlaySnapshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_sdl::VirtualDisplay::Shared().available()) GTEST_SKIP() << testing_sdl::VirtualDisplay::Shared().why();
    network.settings.loadSeconds = 0.f;
  }
  // A failed render is recorded as a test failure and yields an empty image, so the caller carries
  // on after it.
  platform::sdl::Image Shoot() {
    std::string why;
    auto image = platform::sdl::RenderSnapshot(engine, kWidth, kHeight, why);
    EXPECT_TRUE(image) << why;
    return image ? *image : platform::sdl::Image();
  }
  /// The picture's pixel at a point of the engine's screen (pixels, origin bottom-left).
  static Color At(const platform::sdl::Image& image, platform::Vec2 screen) {
    // The snapshot is half size and its rows run from the top down: screen (8, 200) is column 4,
    // row 480 - 1 - 100 = 379. A y of 960 would already give row -1.
    return image.ColorAt(int(screen.x / 2.f), kHeight - 1 - int(screen.y / 2.f));
  }

  // Must stay declared before `network`, whose initializer asks this engine for the system.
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
  // The same point as `above`, now under the ad. Going through Vec3 leaves alpha out, so only the
  // colour's strength is compared.
  const Color backdrop = At(withAd, {8.f, 200.f});
  EXPECT_LT(glm::length(platform::Vec3(backdrop)), glm::length(platform::Vec3(above)) * 0.5f) << "darkened";
}

TEST_F(AdOverlaySnapshot, TheFullScreenCardShowsAPictureOfTheStore) {
  auto ad = platform::InterstitialAd::Create(network, "unit");
  ad->LoadAd(AdRequest::Builder().Build());
  engine.Frame(1.f / 60.f);
  ASSERT_TRUE(ad->Show());
  engine.Frame(1.f / 60.f);
  const platform::sdl::Image withAd = Shoot();
  std::string error;
  platform::sdl::SavePng(::testing::TempDir() + "house_ad.png", withAd, error);
  // The upper part of the card (screen pixels 54..486 across, 288..672 up) holds the picture.
  int sky = 0, awning = 0;
  std::set<unsigned> colours;
  // A step of 2 screen pixels is one snapshot pixel, so the 80 rows by 190 columns visit 15200
  // different pixels; the 50 asked for below is a small patch of them.
  for (float y = 500.f; y < 660.f; y += 2.f)
    for (float x = 80.f; x < 460.f; x += 2.f) {
      const Color c = At(withAd, {x, y});
      sky += c.z > 0.9f && c.x < 0.7f && c.y > 0.75f;
      awning += c.x > 0.85f && c.y < 0.4f && c.z < 0.4f;
      // Four bits per channel, so nearly equal shades count once: (1, 0.5, 0) becomes 15, 7, 0 and
      // is stored as 0xF70.
      colours.insert(unsigned(c.x * 15.f) << 8 | unsigned(c.y * 15.f) << 4 | unsigned(c.z * 15.f));
    }
  EXPECT_GT(sky, 50) << "a blue sky over the store";
  EXPECT_GT(awning, 50) << "its red-striped awning";
  EXPECT_GT(colours.size(), 8u) << "a picture, not a flat card";
  // Just 6 pixels inside the card's left edge at 54, and left of the sampled area, which starts at
  // 80.
  const Color card = At(withAd, {60.f, 480.f});
  EXPECT_LT(card.z, 0.4f) << "framed by the card's yellow";
}

}  // namespace
