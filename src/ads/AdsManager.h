#pragma once
// The game's side of advertising, reached through AdsManager::instance. It pauses the game and stops the music
// before a full-screen ad and resumes both when it closes; a rewarded ad is asked for with its reason and its
// receiver (who pays the reward, and how), and when that ad closes after its reward was earned the receiver pays,
// if it is still there; it keeps track of whether a rewarded ad is ready (IsLoaded) and announces every change
// (GameEvents::adReadinessChanged). It also times the automatic interstitial: after videoAdsTime seconds of play it
// shows one at the first frame in which the joystick steers. The adapter (GoogleAdManager, `adMob`) reports every
// ad event here.
//
// A reward is paid at most once per watched ad: reports that do not belong to the ad now on show (a duplicated
// close, a reward after the close) change nothing. A show request that finds no loaded ad resumes the game at
// once and pays nothing.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ads/RewardAdType.h"
#include "core/Dialog.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class GoogleAdManager;

class AdsManager : public platform::ComponentOf<AdsManager> {
 public:
  /// The live manager, set on creation; a second one destroys itself.
  static inline AdsManager* instance = nullptr;

  // Set in the content.
  platform::Ref<GoogleAdManager> adMob;
  /// The network's test ad unit ids instead of the production ones, for ads created from now on.
  bool isTestMode = false;
  /// The first-game hand (optional): no interstitial starts while it shows.
  platform::Ref<platform::SceneObject> guide;

  // State.
  /// The reason given with the latest show request.
  RewardAdType rewardAdType = RewardAdType::VideoHarvest;
  /// The rewarded ad on show has earned its reward, not yet paid.
  bool isFinish = false;
  /// Seconds of play since the last full-screen ad of either kind closed, or the automatic interstitial started
  /// (game time: it stands still behind an ad).
  float videoAdsTimer = 0.f;
  /// Seconds of game time since a dialog was last seen shown.
  float sinceDialog = 1e9f;

  /// Registers the manager and listens to the joystick.
  void Awake() override;
  /// On the first enabling: adMob->Init().
  void OnEnable() override;
  /// Finds the scene's dialogs, which hold the interstitial back while they show.
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- Requests from the game -------------------------------------------------------------------------------
  /// Pauses the game, stops the music and shows a rewarded ad for `type`. Watched to its reward, the ad calls
  /// `pay` once, if `receiver` still lives (else it logs that nothing receives the reward).
  void ShowRewardedAd(RewardAdType type, const platform::Referable& receiver, std::function<void()> pay);
  /// The same with the interstitial (the game manager's timer, always VideoHarvest).
  void ShowInterstitialAd(RewardAdType type);
  /// The adapter's interstitial reports itself loaded.
  bool InterstitialAdIsLoad() const;
  /// A rewarded ad can be shown now.
  bool IsLoaded() const { return isLoaded; }
  void ShowBanner();
  void HideBanner();
  /// Initialises the adapter again; the text is not read.
  void SwitchAdType(const std::string& adType);

  // --- Reports from the adapter -----------------------------------------------------------------------------
  void HandleLoaded();
  /// A rewarded load failed, or the rewarded ad on show has just opened.
  void HandleFailedToLoad();
  void HandleShowResult();
  void HandleRewardedAdClosed();
  void HandleInterstitialAdClosed();
  void OnBannerAdsLoaded() {}

  /// Rewards paid since the scene started, by RewardAdType (for the headless summary).
  std::array<int, RewardAdTypeCount> rewardsPaid{};

 private:
  enum class Showing { Nothing, Rewarded, Interstitial };
  void TickVideoAdsTimer();
  bool DialogShown() const;
  void Pause();
  void Resume();
  /// The automatic interstitial counts its minute again from now (GameManager::videoAdsTimer).
  void RestartInterstitialCount();
  void StopMusic();
  void ResumeMusic();
  void PayReward();
  /// In the "Game" scene, announces that IsLoaded changed.
  void RefreshAdButton();

  bool isLoaded = false;
  bool steering_ = false;
  /// Who the rewarded ad on show pays.
  std::shared_ptr<platform::Lifetime> receiver_;
  std::function<void()> pay_;
  Showing showing_ = Showing::Nothing;
  bool initialised_ = false;
  std::vector<platform::Ref<Dialog>> dialogs_;
};

/// Registers the ad components with the content loader.
void RegisterAdsTypes();
