#include "ads/AdsManager.h"

#include <string>

#include "ads/GoogleAdManager.h"
#include "core/BaseUtils.h"
#include "core/Config.h"
#include "core/GameEvents.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "settings/AudioManager.h"

const char* RewardAdTypeName(RewardAdType type) {
  switch (type) {
    case RewardAdType::VideoHarvest: return "VideoHarvest";
    case RewardAdType::DoubleSignIn: return "DoubleSignIn";
    case RewardAdType::SkipDailyTask: return "SkipDailyTask";
    case RewardAdType::GetMoney: return "GetMoney";
    case RewardAdType::DoubleOffline: return "DoubleOffline";
  }
  return "?";
}

void AdsManager::Awake() {
  if (instance && instance != this) {
    gameObject().Destroy();
    return;
  }
  instance = this;
  GameEvents::Of(engine()).steeringChanged.Connect(*this, [this](bool steering) { steering_ = steering; });
}

void AdsManager::OnEnable() {
  if (initialised_ || instance != this) return;
  initialised_ = true;
  if (adMob) adMob->Init();
}

void AdsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AdsManager::Update() { TickVideoAdsTimer(); }

// Game time stands still behind an ad, so the count is of active play. Once past the minute, the ad waits for the
// first frame in which the player drags the joystick and an interstitial is loaded.
void AdsManager::TickVideoAdsTimer() {
  videoAdsTimer += engine().time.deltaTime;
  if (videoAdsTimer < float(Config::videoAdsTime)) return;
  if (!steering_ || !adMob || !adMob->interstitialAd || !InterstitialAdIsLoad()) return;
  ShowInterstitialAd(RewardAdType::VideoHarvest);
  videoAdsTimer = 0.f;
}

// --- Requests from the game -------------------------------------------------------------------------------------

void AdsManager::ShowRewardedAd(RewardAdType type, const platform::Referable& receiver, std::function<void()> pay) {
  Pause();
  rewardAdType = type;
  if (showing_ == Showing::Nothing && adMob && adMob->ShowRewardedAd()) {
    showing_ = Showing::Rewarded;
    receiver_ = receiver.lifetime();
    pay_ = std::move(pay);
    return;
  }
  platform::Log::Line("ADS: no rewarded ad is ready; the game goes on");
  Resume();
}

void AdsManager::ShowInterstitialAd(RewardAdType type) {
  Pause();
  rewardAdType = type;
  if (showing_ == Showing::Nothing && adMob && adMob->ShowInterstitialAd()) {
    showing_ = Showing::Interstitial;
    return;
  }
  platform::Log::Line("ADS: no interstitial is ready; the game goes on");
  Resume();
}

bool AdsManager::InterstitialAdIsLoad() const { return adMob && adMob->interstitialAd && adMob->interstitialAd->IsLoaded(); }

void AdsManager::ShowBanner() {
  if (adMob) adMob->ShowBanner();
}

void AdsManager::HideBanner() {
  if (adMob) adMob->HideBanner();
}

void AdsManager::SwitchAdType(const std::string&) {
  if (adMob) adMob->Init();
}

// --- Reports from the adapter -----------------------------------------------------------------------------------

void AdsManager::HandleLoaded() {
  isLoaded = true;
  RefreshAdButton();
}

void AdsManager::HandleFailedToLoad() {
  isLoaded = false;
  RefreshAdButton();
}

void AdsManager::HandleShowResult() {
  if (showing_ != Showing::Rewarded) {
    platform::Log::Line("ADS: a reward report for no rewarded ad on show; ignored");
    return;
  }
  isFinish = true;
}

void AdsManager::HandleRewardedAdClosed() {
  if (showing_ != Showing::Rewarded) {
    platform::Log::Line("ADS: a close report for no rewarded ad on show; ignored");
    return;
  }
  showing_ = Showing::Nothing;
  // Resumed before paying, so the reward's coins fly on running game time.
  Resume();
  if (!isFinish) return;
  PayReward();
  isFinish = false;
}

void AdsManager::HandleInterstitialAdClosed() {
  if (showing_ != Showing::Interstitial) {
    platform::Log::Line("ADS: a close report for no interstitial on show; ignored");
    return;
  }
  showing_ = Showing::Nothing;
  Resume();
}

// --- Pausing and paying -----------------------------------------------------------------------------------------

void AdsManager::Pause() {
  BaseUtils::StopGame();
  StopMusic();
}

void AdsManager::Resume() {
  BaseUtils::StartGame();
  ResumeMusic();
}

// The background music stops behind every full-screen ad and plays again after it (only while its switch is on).
void AdsManager::StopMusic() {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopBackGroundMusic();
}

void AdsManager::ResumeMusic() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayBackgroundMusic();
}

void AdsManager::PayReward() {
  const RewardAdType type = rewardAdType;
  std::function<void()> pay = std::move(pay_);
  const bool received = receiver_ && receiver_->alive && pay;
  receiver_.reset();
  if (type == RewardAdType::VideoHarvest) return;
  if (!received) {
    platform::Log::Line(std::string("ADS: nothing receives the ") + RewardAdTypeName(type) + " reward; nothing paid");
    return;
  }
  pay();
  ++rewardsPaid[std::size_t(type)];
}

void AdsManager::RefreshAdButton() {
  if (engine().scenes.activeSceneName() != "Game") return;
  GameEvents::Of(engine()).adReadinessChanged.Emit();
}

void RegisterAdsTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.Register<GoogleAdManager>("GoogleAdManager");
  registry.Register<AdsManager>("AdsManager")
      .Field("adMob", &AdsManager::adMob)
      .Field("isTestMode", &AdsManager::isTestMode);
}
