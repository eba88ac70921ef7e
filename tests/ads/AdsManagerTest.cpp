/*
 * Plays ads on the simulated network and checks how the manager pauses the game, pays rewards and
 * passes availability on to the interface. Time advances by frames, so each Run length places the
 * checks before or after a load, a reward or a close. The interstitial tests add a game manager
 * and a gesture controller whose state is set by hand, and the last group repeats one check in two
 * scenes.
 */
#include "ads/AdsManager.h"

#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "core/GameManager.h"
#include "platform/ui/Button.h"
#include "player/GestureController.h"
#include "ui/UiManager.h"

namespace {

// Part of the log line written when a reward is due but its receiver is gone; a count of zero
// means no payment was lost that way.
constexpr const char* kGetMoneyReceived = "nothing receives the GetMoney reward";

class AdsManagerTest : public fixture::AdsTest {};

TEST_F(AdsManagerTest, ARewardedAdPausesTheGameUntilItCloses) {
  StartLoaded();
  ASSERT_TRUE(ads->IsLoaded());
  ShowRewarded(RewardAdType::GetMoney);
  EXPECT_EQ(timeScale(), 0.f);
  EXPECT_EQ(ads->rewardAdType, RewardAdType::GetMoney);
  Run(3.0);
  EXPECT_EQ(timeScale(), 0.f);
  // Nine seconds after the show, the ad has closed by itself.
  Run(6.0);
  EXPECT_EQ(timeScale(), 1.f);
}

TEST_F(AdsManagerTest, ClosedBeforeTheRewardResumesAndPaysNothing) {
  StartLoaded();
  CloseRewardedEarly(RewardAdType::GetMoney);
  EXPECT_EQ(timeScale(), 1.f);
  EXPECT_FALSE(ads->isFinish);
  EXPECT_EQ(Lines(kGetMoneyReceived), 0);
  EXPECT_EQ(paid, 0);
}

TEST_F(AdsManagerTest, AWatchedAdPaysItsReceiverOnceAndALaterOneClosedEarlyPaysNothing) {
  StartLoaded();
  WatchRewarded(RewardAdType::GetMoney);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(ads->rewardsPaid[int(RewardAdType::GetMoney)], 1);
  EXPECT_FALSE(ads->isFinish);
  // The shown ad is used up, so the next one needs its 0.5 seconds of loading; the extra 0.1
  // leaves a few frames to spare.
  Run(kLoad + 0.1);
  ASSERT_TRUE(ads->IsLoaded());
  CloseRewardedEarly(RewardAdType::GetMoney);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(Lines(kGetMoneyReceived), 0);
}

TEST_F(AdsManagerTest, AReceiverGoneBeforeTheRewardIsLoggedAndNothingIsPaid) {
  StartLoaded();
  ShowRewarded(RewardAdType::GetMoney);
  // Destroyed between the show and the reward, so the manager has to notice at payment time that
  // nobody is left to pay.
  receiver.reset();
  Run(network.settings.rewardedSeconds + network.settings.autoCloseSeconds + 0.1);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(Lines(kGetMoneyReceived), 1);
  EXPECT_EQ(ads->rewardsPaid[int(RewardAdType::GetMoney)], 0);
}

TEST_F(AdsManagerTest, VideoHarvestPaysNothingButClearsIsFinish) {
  StartLoaded();
  ShowRewarded(RewardAdType::VideoHarvest);
  // Stops between the reward and the automatic close, the one stretch in which isFinish can be
  // seen set; the next Run passes the close, which clears it.
  Run(network.settings.rewardedSeconds + 0.1);
  EXPECT_TRUE(ads->isFinish);
  Run(network.settings.autoCloseSeconds);
  EXPECT_FALSE(ads->isFinish);
  EXPECT_EQ(Lines("nothing receives"), 0);
}

TEST_F(AdsManagerTest, AnInterstitialCloseNeverPays) {
  StartLoaded();
  CloseRewardedEarly(RewardAdType::GetMoney);
  ASSERT_TRUE(ads->InterstitialAdIsLoad());
  ads->ShowInterstitialAd(RewardAdType::VideoHarvest);
  ads->rewardAdType = RewardAdType::GetMoney;  // whatever the reason says
  // Together with the reason above, this imitates an earned GetMoney reward, so the close has to
  // tell by the kind of ad that nothing is due.
  ads->isFinish = true;
  EXPECT_EQ(timeScale(), 0.f);
  Run(network.settings.interstitialSeconds + network.settings.autoCloseSeconds + 0.1);
  EXPECT_EQ(timeScale(), 1.f);
  EXPECT_EQ(Lines("nothing receives"), 0);
}

TEST_F(AdsManagerTest, ReportsThatBelongToNoAdOnShowChangeNothing) {
  StartLoaded();
  WatchRewarded(RewardAdType::GetMoney);
  ASSERT_EQ(paid, 1);
  // The network repeats itself: a second close, then a reward after the close.
  ads->HandleRewardedAdClosed();
  ads->HandleShowResult();
  // A late reward must not leave the flag set, or the ad closed early below would count as earned
  // and raise `paid` to 2.
  EXPECT_FALSE(ads->isFinish);
  Run(kLoad + 0.1);
  CloseRewardedEarly(RewardAdType::GetMoney);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(timeScale(), 1.f);
}

TEST_F(AdsManagerTest, AShowRequestWithNoLoadedAdResumesAtOnce) {
  network.settings.fill = platform::AdFill::None;
  Start();
  Run(2.0);
  ShowRewarded(RewardAdType::GetMoney);
  // No ad opened, so no close will ever come to resume the game; the request itself must leave
  // time running.
  EXPECT_EQ(timeScale(), 1.f);
  EXPECT_EQ(network.showing(), nullptr);
  ads->ShowInterstitialAd(RewardAdType::VideoHarvest);
  EXPECT_EQ(timeScale(), 1.f);
  Run(10.0);
  EXPECT_EQ(Lines("nothing receives"), 0);
}

TEST_F(AdsManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsTheRole) {
  StartLoaded();
  AdsManager* first = ads;
  auto object = std::make_unique<platform::SceneObject>("SecondAdsManager");
  object->AddComponent<AdsManager>();
  // Taken before the scene becomes the owner: the Ref turns empty when the object is destroyed,
  // which a raw pointer could not show.
  const platform::Ref<platform::SceneObject> second(object.get());
  engine.activeScene()->AddRoot(std::move(object));
  engine.Frame(kFrame);
  EXPECT_EQ(AdsManager::instance, first);
  EXPECT_FALSE(second) << "the duplicate is gone";
}

// --- The game manager's interstitial ------------------------------------------------------------------------

class InterstitialTimerTest : public fixture::AdsTest {
 protected:
  // The ads are loaded before the game manager joins the scene, so an interstitial is already
  // waiting when its count falls due.
  void StartGame() {
    StartLoaded();
    auto managers = std::make_unique<platform::SceneObject>("GameManager");
    game = &managers->AddComponent<GameManager>();
    stick = &managers->CreateChild("Core").AddComponent<GestureController>();
    engine.activeScene()->AddRoot(std::move(managers));
  }
  GameManager* game = nullptr;
  GestureController* stick = nullptr;
};

TEST_F(InterstitialTimerTest, AfterAMinuteTheFirstDragShowsOneAndRestartsTheCount) {
  StartGame();
  stick->SetDownType(DownType::Up);
  Run(185.0);
  EXPECT_EQ(network.stats().interstitialsShown, 0) << "no drag, no interstitial";
  // The count is not capped at a minute: it runs on until a drag lets the ad through.
  EXPECT_GE(ads->videoAdsTimer, 180.f);
  stick->SetDownType(DownType::Move);
  engine.Frame(kFrame);
  EXPECT_EQ(network.stats().interstitialsShown, 1);
  EXPECT_EQ(timeScale(), 0.f);
  EXPECT_EQ(ads->videoAdsTimer, 0.f);
  Run(8.1);  // it closes itself; game time stood still meanwhile
  EXPECT_EQ(timeScale(), 1.f);
  // About eight seconds of frames have passed, but the count holds just the moments since the
  // close, because it follows game time.
  EXPECT_LT(ads->videoAdsTimer, 0.2f);
  // From below 0.2 the count stays under 60 here, and the next 1.5 seconds carry it over. The
  // stick still reports Move, so no new drag is needed.
  Run(59.0);
  EXPECT_EQ(network.stats().interstitialsShown, 1);
  Run(1.5);
  EXPECT_EQ(network.stats().interstitialsShown, 2);
}

TEST_F(InterstitialTimerTest, ARewardedAdClosingRestartsTheCountAsAnInterstitialDoes) {
  StartGame();
  stick->SetDownType(DownType::Up);
  Run(50.0);
  // Shown with about 50 seconds on the count. Without a restart the interstitial would be due some
  // ten seconds after the close, well inside the 59 second run below.
  ads->ShowRewardedAd(RewardAdType::VideoHarvest, *game, [] {});
  Run(network.settings.rewardedSeconds + network.settings.autoCloseSeconds + 0.1);
  ASSERT_EQ(timeScale(), 1.f) << "the rewarded ad has closed";
  EXPECT_LT(ads->videoAdsTimer, 0.2f);
  stick->SetDownType(DownType::Move);
  Run(59.0);
  EXPECT_EQ(network.stats().interstitialsShown, 0) << "a minute of play after the rewarded ad, not after the start";
  Run(1.5);
  EXPECT_EQ(network.stats().interstitialsShown, 1);
}

TEST_F(InterstitialTimerTest, WithoutALoadedInterstitialTheCountRunsOn) {
  // Set before StartGame, because the managers request their first ads as soon as they start.
  network.settings.fill = platform::AdFill::Fail;
  StartGame();
  stick->SetDownType(DownType::Move);
  Run(70.0);
  EXPECT_EQ(network.stats().interstitialsShown, 0);
  // The drag was held past the minute, yet the count was not reset, so an interstitial that loads
  // later is due at once.
  EXPECT_GE(ads->videoAdsTimer, 69.f);
  EXPECT_EQ(timeScale(), 1.f);
}

}  // namespace

namespace {

// --- The interface's ad buttons -------------------------------------------------------------------------------

struct SceneCase {
  const char* scene;
  // Whether the ad buttons are expected to react to a loaded ad in this scene.
  bool buttonsFollow;
};

class AdButtonsByScene : public fixture::AdsTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(AdButtonsByScene, AvailabilityReachesTheButtonsOnlyInTheGameScene) {
  engine.saveStore().SaveBool("FirstGame", false);
  Start(true, GetParam().scene);
  // A dialog with one ad button (a button with a "Loading" child), then the interface that finds it.
  auto dialog = std::make_unique<platform::SceneObject>("SignInDialog");
  dialog->AddComponent<Dialog>();
  auto& button = dialog->CreateChild("Content").CreateChild("Double").AddComponent<platform::Button>();
  platform::SceneObject& loading = button.gameObject().CreateChild("Loading");
  // The dialog starts closed, so the interface has to find and update a button that is not active.
  dialog->SetActive(false);
  engine.activeScene()->AddRoot(std::move(dialog));
  auto object = std::make_unique<platform::SceneObject>("UiManager");
  object->AddComponent<UiManager>();
  engine.activeScene()->AddRoot(std::move(object));
  engine.Frame(kFrame);  // the interface starts and reads the flag: nothing is loaded yet
  ASSERT_FALSE(button.interactable());
  Run(kLoad + 0.1);
  // Proves that an ad is ready in both scenes, so a button still disabled in "Loading" is due to
  // the scene and not to a missing ad.
  ASSERT_TRUE(ads->IsLoaded());
  EXPECT_EQ(button.interactable(), GetParam().buttonsFollow);
  EXPECT_EQ(loading.activeSelf(), !GetParam().buttonsFollow);
}

// The scene name becomes the test's suffix, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Scenes, AdButtonsByScene,
                         ::testing::Values(SceneCase{"Game", true}, SceneCase{"Loading", false}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
