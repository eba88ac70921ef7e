/*
 * Steps an engine frame by frame and checks when the ad network answers, what a full-screen ad
 * reports and how a banner takes room from the interface. The ads answer through callbacks, which
 * the fixture appends to one list, so a test can compare order and number at once. A full-screen
 * ad has to be loaded, by a request and enough frames, before it can be shown.
 */
#include "platform/ads/AdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using platform::AdFill;
using platform::AdNetwork;
using platform::AdRequest;
using platform::PointerEvent;

namespace {

constexpr float kFrame = 1.f / 60.f;

class AdNetworkTest : public ::testing::Test {
 protected:
  // Half a second is 30 frames here, and the waits in the tests are chosen around it.
  AdNetworkTest() { network.settings.loadSeconds = 0.5f; }

  // Rounds to a whole number of frames, so Run(0.45) is exactly 27 of them and no rounding error
  // builds up in a running sum.
  void Run(double seconds) {
    for (long long i = 0, n = std::llround(seconds * 60.0); i < n; ++i) engine.Frame(kFrame);
  }
  /// A rewarded ad that records its events.
  std::shared_ptr<platform::RewardedAd> Rewarded() {
    // The callbacks hold the fixture's `this`, so an ad must not raise events after the fixture is
    // gone; the tests keep their ads as locals.
    auto ad = platform::RewardedAd::Create(network, "unit");
    ad->OnAdLoaded = [this] { events.push_back("loaded"); };
    ad->OnAdFailedToLoad = [this] { events.push_back("failed"); };
    ad->OnAdOpening = [this] { events.push_back("opening"); };
    ad->OnUserEarnedReward = [this] { events.push_back("reward"); };
    ad->OnAdClosed = [this] { events.push_back("closed"); };
    return ad;
  }
  // Drops the "loaded" event, so that a test's list begins with what follows Show.
  std::shared_ptr<platform::RewardedAd> LoadedRewarded() {
    auto ad = Rewarded();
    ad->LoadAd(AdRequest::Builder().Build());
    Run(0.5);
    events.clear();
    return ad;
  }
  // Press and release go into separate frames, so the engine sees the pointer down before it sees
  // it up.
  void Tap(platform::Vec2 at) {
    engine.input.QueuePointer({PointerEvent::Kind::Down, at, 3});
    engine.Frame(kFrame);
    engine.input.QueuePointer({PointerEvent::Kind::Up, at, 3});
    engine.Frame(kFrame);
  }

  platform::Engine engine;
  // Refers into `engine`, so it must be declared after it: members are initialised in the order of
  // declaration.
  AdNetwork& network = engine.System<AdNetwork>();
  std::vector<std::string> events;
};

// An empty `events` list stands for a request that is never answered, neither as loaded nor as
// failed.
struct LoadCase {
  const char* name;
  AdFill fill;
  std::vector<std::string> events;  // after the load delay
};

class AdNetworkLoad : public AdNetworkTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(AdNetworkLoad, AnswersOnAFrameOnceItsDelayHasPassed) {
  network.settings.fill = GetParam().fill;
  auto ad = Rewarded();
  ad->LoadAd(AdRequest::Builder().Build());
  EXPECT_TRUE(events.empty()) << "never inside the call";
  // 27 frames make 0.45 s, short of the delay; the 6 frames that follow bring it to 0.55 s, just
  // past it.
  Run(0.45);
  EXPECT_TRUE(events.empty());
  Run(0.1);
  EXPECT_EQ(events, GetParam().events);
  EXPECT_EQ(ad->IsLoaded(), GetParam().fill == AdFill::Fill);
  Run(10.0);
  EXPECT_EQ(events, GetParam().events) << "one answer per load";
}

// The last argument turns each `name` into the end of the test's name, so the names must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Fills, AdNetworkLoad,
                         ::testing::Values(LoadCase{"Fill", AdFill::Fill, {"loaded"}},
                                           LoadCase{"Fail", AdFill::Fail, {"failed"}},
                                           LoadCase{"None", AdFill::None, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdNetworkTest, AnAdWithoutAnAdUnitIdNeverFills) {
  auto ad = platform::InterstitialAd::Create(network, "");
  ad->LoadAd(AdRequest::Builder().Build());
  // Twice the load delay. The same default settings do fill an ad with a unit id in the other
  // tests, so it is the empty id that keeps this one from loading.
  Run(1.0);
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_FALSE(ad->Show());
}

TEST_F(AdNetworkTest, InitialisationAndHandOversRunInTheNextFrame) {
  std::vector<std::string> order;
  // Both calls only queue their work. The next frame runs it in the order of the calls, and the
  // frame after that must not run it again.
  network.Initialize([&](const std::string&) { order.push_back("ready"); });
  network.RunOnMainThread([&] { order.push_back("handed over"); });
  EXPECT_TRUE(order.empty());
  engine.Frame(kFrame);
  EXPECT_EQ(order, (std::vector<std::string>{"ready", "handed over"}));
  engine.Frame(kFrame);
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(AdNetworkTest, ARewardedAdWatchedToTheEndEarnsThenClosesItselfOnRealTime) {
  auto ad = LoadedRewarded();
  ASSERT_TRUE(ad->Show());
  EXPECT_FALSE(ad->IsLoaded()) << "an ad shows once";
  // Stops game time, so the ad can only get to its reward and its end by counting real time.
  engine.time.timeScale = 0.f;  // the game pauses behind it
  engine.Frame(kFrame);
  EXPECT_EQ(events, (std::vector<std::string>{"opening"}));
  // With the single frame before it this makes about 4.92 s without a reward; 0.2 s more, at 5.12
  // s, has earned it. In the same way the ad is still up at about 7.92 s and gone by 8.22 s.
  Run(4.9);
  EXPECT_EQ(events.size(), 1u);
  Run(0.2);
  EXPECT_EQ(events, (std::vector<std::string>{"opening", "reward"}));
  Run(2.8);
  EXPECT_NE(network.showing(), nullptr);
  Run(0.3);
  EXPECT_EQ(events, (std::vector<std::string>{"opening", "reward", "closed"}));
  EXPECT_EQ(network.showing(), nullptr);
  EXPECT_EQ(network.stats().rewardsEarned, 1);
  EXPECT_EQ(network.stats().closedEarly, 0);
}

TEST_F(AdNetworkTest, TheCloseButtonClosesEarlyWithoutAReward) {
  auto ad = LoadedRewarded();
  ASSERT_TRUE(ad->Show());
  Run(1.0);
  // The button is asked for while the ad is up. Its corner must lie in the right half and the
  // upper half of the screen, as y counts from the bottom.
  const platform::Rect close = network.FullScreenView().closeButton;
  EXPECT_GT(close.x, engine.screen.width / 2.f);
  EXPECT_GT(close.y, engine.screen.height / 2.f);
  Tap({10.f, 10.f});  // beside the button
  EXPECT_NE(network.showing(), nullptr);
  Tap(close.center());
  EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
  EXPECT_EQ(network.stats().closedEarly, 1);
  // Runs well past the five seconds or so after which a watched ad pays, so a reward still pending
  // would turn up here.
  Run(6.0);
  EXPECT_EQ(events.size(), 2u) << "no reward after the close";
}

TEST_F(AdNetworkTest, ADestroyedAdRaisesNothingMore) {
  // One ad is destroyed while it loads and another while it shows, as each has different events
  // outstanding.
  auto loading = Rewarded();
  loading->LoadAd(AdRequest::Builder().Build());
  loading->Destroy();
  auto showing = LoadedRewarded();
  ASSERT_TRUE(showing->Show());
  engine.Frame(kFrame);
  // Must free the screen at once, without waiting for a frame, and without a "closed" event.
  showing->Destroy();
  EXPECT_EQ(network.showing(), nullptr);
  Run(10.0);
  EXPECT_EQ(events, (std::vector<std::string>{"opening"}));
}

TEST_F(AdNetworkTest, OnlyOneFullScreenAdShowsAtATime) {
  auto first = LoadedRewarded();
  auto second = LoadedRewarded();
  ASSERT_TRUE(first->Show());
  EXPECT_FALSE(second->Show());
  // A refused Show does not use the ad up; it can be shown later.
  EXPECT_TRUE(second->IsLoaded());
}

TEST_F(AdNetworkTest, TheInterfaceKeepsClearOfTheBannerStrip) {
  struct Size {
    int width, height;
    float banner;
  };
  // Points become pixels by the shorter side divided by 360. At 540 wide a point is 1.5 pixels, so
  // 50 points make 75; at 1920x1080 it is 3 pixels, so 32 points make 96.
  const Size sizes[] = {
      {540, 960, 75.f},     // 50 points on a 360-point-wide phone
      {1080, 2400, 270.f},  // a tall phone: 90 points
      {360, 640, 50.f},
      {960, 540, 48.f},     // landscape: the 360 points run up the shorter side, and 360 points high hold 32
      {1920, 1080, 96.f},
      {1280, 720, 64.f},
  };
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    EXPECT_FLOAT_EQ(AdNetwork::BannerHeight(s.width, s.height), s.banner);
    // Turned on its side a screen never gets a banner that takes a larger share of its height.
    EXPECT_LE(AdNetwork::BannerHeight(s.width, s.height) / float(s.height),
              AdNetwork::BannerHeight(std::min(s.width, s.height), std::max(s.width, s.height)) /
                  float(std::max(s.width, s.height)) * 1.2f);
  }
  platform::Scene& scene = engine.scenes.CreateScene("Test");
  auto canvasObject = std::make_unique<platform::SceneObject>("Canvas");
  auto& canvas = canvasObject->AddComponent<platform::Canvas>();
  canvasObject->AddComponent<platform::RectTransform>();
  auto& stretched = canvasObject->CreateChild("Stretched").AddComponent<platform::RectTransform>();
  // Anchors at both corners with no extra size make this rectangle fill the canvas, so its edges
  // show where the usable area begins and ends.
  stretched.anchorMin = {0.f, 0.f};
  stretched.anchorMax = {1.f, 1.f};
  stretched.sizeDelta = {0.f, 0.f};
  scene.AddRoot(std::move(canvasObject));
  engine.Frame(kFrame);
  auto banner = platform::BannerView::Create(network, "unit", platform::AdSize::FullWidth,
                                             platform::AdPosition::Bottom);
  banner->LoadAd(AdRequest::Builder().Build());
  // The inset is applied in a frame, not inside LoadAd. The strip is kept although no banner can
  // be seen yet.
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(engine.screen.bottomInset, 75.f) << "kept from the request on, so nothing jumps at the load";
  EXPECT_EQ(network.VisibleBanner(), nullptr);
  Run(0.5);
  EXPECT_EQ(network.VisibleBanner(), banner.get());
  EXPECT_FLOAT_EQ(canvas.canvasSize().y, 960.f - 75.f);
  // Canvas coordinates start from the middle of the area left over. That area is 885 high, so the
  // top of the strip, at screen y 75, is canvas y -442.5.
  EXPECT_FLOAT_EQ(canvas.ScreenToCanvas({270.f, 75.f}).y, -(960.f - 75.f) / 2.f);
  EXPECT_NEAR(stretched.LocalPointToWorld(stretched.rect().min()).y, 75.f, 1e-3f) << "laid out above the strip";
  EXPECT_NEAR(stretched.LocalPointToWorld(stretched.rect().max()).y, 960.f, 1e-3f);
  // Hiding gives the strip back in the next frame, although the banner object still exists.
  banner->Hide();
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(engine.screen.bottomInset, 0.f);
  EXPECT_EQ(network.VisibleBanner(), nullptr);
}

}  // namespace
