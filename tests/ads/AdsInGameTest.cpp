// The ad flow in the game scene on its own content: the music, the interface's ad buttons and the gold reward.
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdsManager.h"
#include "core/GameManager.h"
#include "app/GameTypes.h"
#include "engagement/DailyTaskManager.h"
#include "engagement/SignInManager.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ads/AdNetwork.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "settings/AudioManager.h"
#include "settings/SettingManager.h"
#include "staff/WaiterManager.h"
#include "ui/UiManager.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

class AdsInGame : public ::testing::Test {
 protected:
  AdsInGame() {
    RegisterGameTypes();
    network.settings.loadSeconds = 0.5f;
    engine.scenes.LoadScene("Game");
    Seconds(1.f);
  }
  void Seconds(float s) {
    for (int i = 0, n = int(s * 60.f + 0.5f); i < n; ++i) engine.Frame(kFrame);
  }
  void WatchToTheEnd() {
    Seconds(network.settings.rewardedSeconds + network.settings.autoCloseSeconds + 0.1f);
  }
  bool MusicPlaying() const { return AudioManager::Instance()->bgSource->isPlaying(); }
  platform::Button& doubleButton() const { return *UiManager::Instance()->signInAdsBtn; }
  bool ShowsLoading(const platform::Button& button) const { return button.gameObject().Find("Loading")->activeSelf(); }

  platform::Engine engine;
  platform::AdNetwork& network = engine.System<platform::AdNetwork>();
};

TEST_F(AdsInGame, TheMusicStopsBehindAnAdAndPlaysAgainAfterIt) {
  ASSERT_TRUE(MusicPlaying());
  WaiterManager::Instance()->LookAds();
  EXPECT_FALSE(MusicPlaying());
  WatchToTheEnd();
  EXPECT_TRUE(MusicPlaying());
}

TEST_F(AdsInGame, WithTheMusicOffClosingAnAdResumesTheGameButNotTheMusic) {
  SettingManager::Instance()->ClickMusic();
  ASSERT_FALSE(MusicPlaying());
  WaiterManager::Instance()->LookAds();
  EXPECT_EQ(engine.time.timeScale, 0.f);
  WatchToTheEnd();
  EXPECT_EQ(engine.time.timeScale, 1.f);
  EXPECT_FALSE(MusicPlaying());
}

TEST_F(AdsInGame, TheAdButtonsFollowWhetherARewardedAdIsReady) {
  platform::Button& button = doubleButton();
  EXPECT_TRUE(button.interactable());
  EXPECT_FALSE(ShowsLoading(button));
  WaiterManager::Instance()->LookAds();
  engine.Frame(kFrame);  // the ad opens: used, so nothing is ready
  EXPECT_FALSE(button.interactable());
  EXPECT_TRUE(ShowsLoading(button));
  WatchToTheEnd();
  Seconds(0.6f);  // the next one loads
  EXPECT_TRUE(button.interactable());
}

TEST_F(AdsInGame, AWatchedGetMoneyAdPaysFiveHundredOnceAndAnEarlyCloseNothing) {
  const int before = GameManager::Instance()->GoldCoinNum();
  WaiterManager::Instance()->LookAds();
  WatchToTheEnd();
  Seconds(2.f);  // the coins fly to the badge
  EXPECT_EQ(GameManager::Instance()->GoldCoinNum(), before + Config::LookAdsGetMoneyNum);
  EXPECT_EQ(engine.saveStore().LoadInt("GoldCoinNum", 0), before + Config::LookAdsGetMoneyNum);
  EXPECT_EQ(AdsManager::instance->rewardsPaid[int(RewardAdType::GetMoney)], 1);
  WaiterManager::Instance()->LookAds();
  Seconds(1.f);
  network.CloseFullScreen();
  Seconds(2.f);
  EXPECT_EQ(GameManager::Instance()->GoldCoinNum(), before + Config::LookAdsGetMoneyNum);
}

TEST_F(AdsInGame, ASkipAdWatchedToTheEndReceivesItsTask) {
  DailyTaskManager& tasks = *DailyTaskManager::Instance();
  ASSERT_GT(tasks.mTaskData.data.size(), 1u);
  ASSERT_FALSE(tasks.mTaskData.data[1].isReceive);
  tasks.SkipTaskForPosition(1);
  EXPECT_EQ(engine.time.timeScale, 0.f);
  WatchToTheEnd();
  EXPECT_TRUE(tasks.mTaskData.data[1].isReceive);
  EXPECT_FALSE(tasks.mTaskData.data[0].isReceive);
  EXPECT_EQ(AdsManager::instance->rewardsPaid[int(RewardAdType::SkipDailyTask)], 1);
}

TEST_F(AdsInGame, ADoubleSignInAdWatchedToTheEndClaimsTodayAndAnEarlyCloseDoesNot) {
  SignInManager& signIn = *SignInManager::Instance();
  ASSERT_FALSE(signIn.TodayClaimed());
  signIn.ReceiveSignInRewardDouble();
  Seconds(1.f);
  network.CloseFullScreen();
  Seconds(0.1f);
  EXPECT_FALSE(signIn.TodayClaimed());
  Seconds(0.6f);  // the next ad loads
  signIn.ReceiveSignInRewardDouble();
  WatchToTheEnd();
  EXPECT_TRUE(signIn.TodayClaimed());
  EXPECT_EQ(AdsManager::instance->rewardsPaid[int(RewardAdType::DoubleSignIn)], 1);
}

}  // namespace
