/*
 * Checks how the ad manager requests, retries, shows and replaces ads against a simulated network.
 * The tests start the manager, advance game time, then read request counts or the ad objects held
 * by the adapter. Network settings are changed before the start, so that they already govern the
 * first requests.
 */
#include "ads/GoogleAdManager.h"

#include <gtest/gtest.h>

#include "ads/AdsFixture.h"

using platform::AdFill;
using platform::AdFormat;

namespace {

class GoogleAdManagerTest : public fixture::AdsTest {
 protected:
  int rewardedRequests() const { return network.stats().rewardedRequests; }
};

TEST_F(GoogleAdManagerTest, TestModeCreatesEveryAdWithItsFormatsTestIdUntilTheFlagChanges) {
  StartLoaded();
  ASSERT_TRUE(adapter->bannerView && adapter->interstitialAd && adapter->rewardedAd);
  EXPECT_EQ(adapter->bannerView->adUnitId(), "ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(adapter->interstitialAd->adUnitId(), "ca-app-pub-3940256099942544/1033173712");
  EXPECT_EQ(adapter->rewardedAd->adUnitId(), "ca-app-pub-3940256099942544/5224354917");
  EXPECT_EQ(Lines("ca-app-pub-3940256099942544/5224354917 loading"), 1) << "the ids are in the log";
  // The copied pointer keeps the old ad readable after the switch below replaces it in the
  // adapter.
  const auto before = adapter->rewardedAd;
  ads->isTestMode = false;
  EXPECT_EQ(before->adUnitId(), "ca-app-pub-3940256099942544/5224354917");
  // Clearing the flag leaves existing ads alone; the other id appears only once SwitchAdType has
  // created them again.
  ads->SwitchAdType("");
  EXPECT_EQ(adapter->rewardedAd->adUnitId(), GoogleAdManager::AdUnitId(AdFormat::Rewarded));
  EXPECT_NE(adapter->rewardedAd->adUnitId(), before->adUnitId());
}

TEST_F(GoogleAdManagerTest, AFailedLoadWhileOnlineAsksAgainAfterFiveSecondsOfGameTime) {
  network.settings.fill = AdFill::Fail;
  network.settings.loadSeconds = 0.f;
  Start();
  engine.Frame(kFrame);  // the first load fails
  ASSERT_EQ(rewardedRequests(), 1);
  EXPECT_FALSE(ads->IsLoaded());
  // 4.9 seconds stays under the five-second delay; the further 0.15 brings the wait to about 5.05
  // and lets the second request out.
  Run(4.9);
  EXPECT_EQ(rewardedRequests(), 1);
  Run(0.15);
  EXPECT_EQ(rewardedRequests(), 2);
}

TEST_F(GoogleAdManagerTest, TheRetryCountStandsStillWhileTheGameIsPaused) {
  network.settings.fill = AdFill::Fail;
  network.settings.loadSeconds = 0.f;
  Start();
  engine.Frame(kFrame);
  Run(2.0);
  engine.time.timeScale = 0.f;
  // Twenty seconds at time scale 0 add nothing to the wait: it stays at about 2.0, reaches 4.9
  // after the next 2.9 and passes five with the last 0.2.
  Run(20.0);
  EXPECT_EQ(rewardedRequests(), 1);
  engine.time.timeScale = 1.f;
  Run(2.9);
  EXPECT_EQ(rewardedRequests(), 1);
  Run(0.2);
  EXPECT_EQ(rewardedRequests(), 2);
}

TEST_F(GoogleAdManagerTest, AFailedLoadWhileOfflineSchedulesNothing) {
  reachability->Set(platform::NetworkReachability::NotReachable);
  network.settings.fill = AdFill::Fail;
  Start();
  // Thirty seconds would hold several five-second retries, so a count of 1 shows that none was
  // scheduled.
  Run(30.0);
  EXPECT_EQ(rewardedRequests(), 1);
  EXPECT_FALSE(ads->IsLoaded());
}

TEST_F(GoogleAdManagerTest, OpeningMarksRewardedAdsUnavailableWhileTheAdShows) {
  StartLoaded();
  ASSERT_TRUE(ads->IsLoaded());
  ShowRewarded(RewardAdType::GetMoney);
  engine.Frame(kFrame);
  EXPECT_NE(network.showing(), nullptr);
  EXPECT_FALSE(ads->IsLoaded());
  // Closed, the next ad loads; the retry scheduled at the opening asks again five game seconds later.
  network.CloseFullScreen();
  engine.Frame(kFrame);
  EXPECT_EQ(rewardedRequests(), 2);
  Run(kLoad + 0.1);
  EXPECT_TRUE(ads->IsLoaded());
  // Request 1 came at the start and request 2 at the close; this wait passes five seconds since
  // the opening, so request 3 goes out although an ad is already loaded.
  Run(5.0);
  EXPECT_EQ(rewardedRequests(), 3);
}

TEST_F(GoogleAdManagerTest, ClosingAnInterstitialDestroysItAndRequestsTheNext) {
  StartLoaded();
  const auto shown = adapter->interstitialAd;
  ads->ShowInterstitialAd(RewardAdType::VideoHarvest);
  Run(1.0);
  network.CloseFullScreen();
  engine.Frame(kFrame);
  EXPECT_TRUE(shown->destroyed());
  ASSERT_TRUE(adapter->interstitialAd);
  EXPECT_NE(adapter->interstitialAd, shown);
  EXPECT_EQ(network.stats().interstitialRequests, 2);
  Run(kLoad + 0.1);
  EXPECT_TRUE(ads->InterstitialAdIsLoad());
}

TEST_F(GoogleAdManagerTest, AFailedInterstitialIsNotAskedForAgain) {
  network.settings.fill = AdFill::Fail;
  Start();
  Run(120.0);
  EXPECT_EQ(network.stats().interstitialRequests, 1);
  EXPECT_FALSE(ads->InterstitialAdIsLoad());
}

TEST_F(GoogleAdManagerTest, ASecondBannerRequestDestroysTheFirst) {
  StartLoaded();
  const auto first = adapter->bannerView;
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->visible()) << "a loaded banner shows without a further call";
  ads->SwitchAdType("");
  Run(2.0);
  EXPECT_TRUE(first->destroyed());
  EXPECT_NE(adapter->bannerView, first);
  // Proves that the visible banner is the replacement, not merely that some banner is up.
  EXPECT_EQ(network.VisibleBanner(), adapter->bannerView.get());
  ads->HideBanner();
  EXPECT_EQ(network.VisibleBanner(), nullptr);
  ads->ShowBanner();
  EXPECT_EQ(network.VisibleBanner(), adapter->bannerView.get());
}

}  // namespace
