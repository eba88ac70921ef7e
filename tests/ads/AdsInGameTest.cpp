// The ad flow in the game scene on its own content: the music, the interface's ad buttons and the gold reward.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "core/GameManager.h"
#include "app/GameTypes.h"
#include "core/InterstitialPacing.h"
#include "engagement/DailyTaskManager.h"
#include "engagement/SignInManager.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ads/AdNetwork.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "player/GestureController.h"
#include "player/Player.h"
#include "settings/AudioManager.h"
#include "settings/SettingManager.h"
#include "staff/WaiterManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/SignInDialog.h"
#include "ui/UiManager.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Each test starts from the game's own content after one second of play, long enough for the
// half-second ad load to finish. The scene is loaded in the constructor, so a test body can use
// the managers' instances straight away.
class AdsInGame : public ::testing::Test {
 protected:
  AdsInGame() {
    RegisterGameTypes();
    // Set before the scene loads, so that requests made while it starts already use the short load
    // time.
    network.settings.loadSeconds = 0.5f;
    engine.scenes.LoadScene("Game");
    Seconds(1.f);
  }
  void Seconds(float s) {
    // Adding a half rounds to the nearest whole frame where a bare cast would cut off: 0.6 s gives
    // 36 frames even if the product lands just below 36.
    for (int i = 0, n = int(s * 60.f + 0.5f); i < n; ++i) engine.Frame(kFrame);
  }
  void WatchToTheEnd() {
    // Covers the ad's own length, then the wait before it closes itself, then six more frames for
    // the close to take effect.
    Seconds(network.settings.rewardedSeconds + network.settings.autoCloseSeconds + 0.1f);
  }
  bool MusicPlaying() const { return AudioManager::Instance()->bgSource->isPlaying(); }
  platform::Button& doubleButton() const { return *UiManager::Instance()->signInAdsBtn; }
  bool ShowsLoading(const platform::Button& button) const { return button.gameObject().Find("Loading")->activeSelf(); }

  // Declared before `network`, which is a reference to a system inside this engine; members
  // initialise in declaration order.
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
  // Time and music are checked apart because the close has to restore the first while leaving the
  // second silent.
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
  // Read from the running game, so the sums below hold whatever balance the scene starts with.
  const int before = GameManager::Instance()->GoldCoinNum();
  WaiterManager::Instance()->LookAds();
  WatchToTheEnd();
  Seconds(2.f);  // the coins fly to the badge
  EXPECT_EQ(GameManager::Instance()->GoldCoinNum(), before + Config::LookAdsGetMoneyNum);
  EXPECT_EQ(engine.saveStore().LoadInt("GoldCoinNum", 0), before + Config::LookAdsGetMoneyNum);
  EXPECT_EQ(AdsManager::instance->rewardsPaid[int(RewardAdType::GetMoney)], 1);
  WaiterManager::Instance()->LookAds();
  // The two seconds above also let the next ad load, so this request has one to show; a second in,
  // it is closed before its reward is due.
  Seconds(1.f);
  network.CloseFullScreen();
  Seconds(2.f);
  EXPECT_EQ(GameManager::Instance()->GoldCoinNum(), before + Config::LookAdsGetMoneyNum);
}

TEST_F(AdsInGame, ASkipAdWatchedToTheEndReceivesItsTask) {
  DailyTaskManager& tasks = *DailyTaskManager::Instance();
  // Two tasks are needed: position 1 is skipped, and position 0 shows that no other task was
  // received with it.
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
  // With the 0.1 s above this makes 0.7 s since the close, enough for the half-second load.
  Seconds(0.6f);  // the next ad loads
  signIn.ReceiveSignInRewardDouble();
  WatchToTheEnd();
  EXPECT_TRUE(signIn.TodayClaimed());
  // Two ads were shown but one was watched, so the count is 1.
  EXPECT_EQ(AdsManager::instance->rewardsPaid[int(RewardAdType::DoubleSignIn)], 1);
}

// The screen rectangle of a laid-out interface element (screen-space canvases draw in screen pixels).
platform::Rect ScreenRectOf(const platform::SceneObject& element) {
  const auto corners = element.GetComponent<platform::RectTransform>()->GetWorldCorners();
  platform::Vec2 lo(corners[0]), hi(corners[0]);
  for (const auto& c : corners) {
    lo = glm::min(lo, platform::Vec2(c));
    hi = glm::max(hi, platform::Vec2(c));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A finger that misses the close button by a little must not land on a heads-up button either.
TEST_F(AdsInGame, TheAdsCloseButtonKeepsAFingersBreadthFromEveryHudButtonAtEveryWindowSize) {
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{360, 640}, {540, 960}, {1080, 1920}, {1080, 2400}, {720, 1280},
                        {1280, 720}, {1920, 1080}, {2400, 1080}, {800, 800}, {768, 1024}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    engine.screen.width = size.width;
    engine.screen.height = size.height;
    engine.Frame(kFrame);
    engine.FindSystem<platform::UiSystem>()->LayoutAll();
    platform::Rect close = platform::AdNetwork::CloseButton(size.width, size.height);
    const float finger = 0.05f * float(std::min(size.width, size.height));
    close = {close.x - finger, close.y - finger, close.width + 2 * finger, close.height + 2 * finger};
    int buttons = 0;
    for (auto* button : UiManager::Instance()->uiContent->GetComponentsInChildren<platform::Button>()) {
      if (!button->gameObject().activeInHierarchy()) continue;
      ++buttons;
      EXPECT_FALSE(Overlap(close, ScreenRectOf(button->gameObject()))) << button->gameObject().Path();
    }
    EXPECT_GE(buttons, 3) << "the gear, the clipboard and the calendar at least";
    EXPECT_GE(close.x, 0.f);
    EXPECT_LE(close.x + close.width, float(size.width));
  }
}

// An ad that closes by itself as the player reaches for its ×: the tap lands where the close button was, or on a
// heads-up button, in the moments after; it must not open anything.
TEST_F(AdsInGame, PressesThatBeginJustAfterAnAdClosesDoNotReachTheGame) {
  ASSERT_TRUE(signin::CloseSignInDialog(engine));
  const platform::Vec2 gear = ScreenRectOf(*UiManager::Instance()->uiContent->Find("SettingButton")).center();
  struct Case {
    float downAfter, upAfter;  // seconds after the close
    bool opens;
  };
  const Case cases[] = {{0.f, 0.05f, false}, {0.2f, 0.25f, false}, {0.25f, 0.6f, false}, {0.4f, 0.45f, true}};
  int pointer = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.downAfter);
    Seconds(0.7f);  // the next ad loads
    WaiterManager::Instance()->LookAds();
    while (engine.time.timeScale == 0.f) engine.Frame(kFrame);  // it closes by itself
    ++pointer;
    Seconds(c.downAfter);
    engine.input.QueuePointer({platform::PointerEvent::Kind::Down, gear, pointer});
    Seconds(c.upAfter - c.downAfter);
    engine.input.QueuePointer({platform::PointerEvent::Kind::Up, gear, pointer});
    Seconds(0.5f);
    EXPECT_EQ(UiManager::Instance()->SettingDialog()->activeSelf(), c.opens);
    if (c.opens) UiManager::Instance()->HideSettingDialog();
    Seconds(0.5f);
  }
}

}  // namespace

namespace {

// The automatic interstitial, due at a drag a minute into the game, waits while something on the screen would be cut
// into, and after a dialog for five seconds more.
struct HoldCase {
  const char* name;
  std::function<void(bool)> show;  // shows (true) or hides (false) what holds the ad back
  bool quietAfter;                 // five more seconds once it is gone
};

class InterstitialHeldBack : public AdsInGame, public ::testing::WithParamInterface<HoldCase> {
 protected:
  /// A finger goes down on the joystick area and drags, and stays down.
  void Drag() {
    if (down_) engine.input.QueuePointer({platform::PointerEvent::Kind::Up, {300.f, 250.f}});
    down_ = true;
    Seconds(0.4f);
    engine.input.QueuePointer({platform::PointerEvent::Kind::Down, {270.f, 250.f}});
    Seconds(0.1f);
    engine.input.QueuePointer({platform::PointerEvent::Kind::Drag, {300.f, 250.f}});
    Seconds(0.1f);
  }
  bool down_ = false;
};

TEST_P(InterstitialHeldBack, UntilItIsGone) {
  const HoldCase& c = GetParam();
  UiManager::Instance()->HideSignInDialog();
  Seconds(6.f);  // the first-game hand has run its course
  Player::Instance()->SetIsCanMove(false);  // the joystick steers, but the shop keeper walks nowhere
  Drag();
  ASSERT_EQ(GestureController::Instance()->downType, DownType::Move);
  Seconds(45.f);
  c.show(true);  // a dialog opening lets go of the drag; the others leave it held
  Seconds(15.f);  // past the minute
  ASSERT_GE(AdsManager::instance->videoAdsTimer, 60.f);
  EXPECT_EQ(network.stats().interstitialsShown, 0);
  c.show(false);
  if (c.quietAfter) {
    Drag();  // the finger comes down again once the dialog is gone
    ASSERT_EQ(GestureController::Instance()->downType, DownType::Move);
    Seconds(InterstitialQuietAfterDialog - 1.f);
    EXPECT_EQ(network.stats().interstitialsShown, 0);
    Seconds(1.5f);
  } else {
    Seconds(0.1f);
  }
  EXPECT_EQ(network.stats().interstitialsShown, 1);
}

INSTANTIATE_TEST_SUITE_P(
    AdsInGame, InterstitialHeldBack,
    ::testing::Values(
        HoldCase{"ADialog",
                 [](bool on) { on ? UiManager::Instance()->ShowSettingDialog() : UiManager::Instance()->HideSettingDialog(); },
                 true},
        HoldCase{"TheShowcaseShot", [](bool on) { CameraManager::Instance()->commodityCounterCamera->SetActive(on); },
                 false},
        HoldCase{"TheFirstGameHand", [](bool on) { UiManager::Instance()->guide->SetActive(on); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
