/*
 * Brackets each full-screen ad between a pause and a resume, and pays an earned reward on the way
 * out. A show request pauses first, then asks the adapter; showing_ records which format was
 * accepted, and the adapter's later reward and close reports count only if they match it. The
 * reward takes two reports: HandleShowResult sets isFinish, and HandleRewardedAdClosed resumes the
 * game, then pays by rewardAdType. Load reports run apart from this, through isLoaded to the ad
 * buttons.
 */
#include "ads/AdsManager.h"

#include <string>

#include "ads/GoogleAdManager.h"
#include "core/BaseUtils.h"
#include "engagement/DailyTaskManager.h"
#include "engagement/SignInManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "settings/AudioManager.h"
#include "staff/WaiterManager.h"
#include "ui/UiManager.h"

const char* RewardAdTypeName(RewardAdType type) {
  switch (type) {
    case RewardAdType::VideoHarvest: return "VideoHarvest";
    case RewardAdType::DoubleSignIn: return "DoubleSignIn";
    case RewardAdType::SkipDailyTask: return "SkipDailyTask";
    case RewardAdType::GetMoney: return "GetMoney";
  }
  return "?";
}

// The first manager to wake keeps instance. A later one destroys its own object, and because
// OnEnable and OnDestroy compare themselves with instance, it neither starts the adapter nor
// clears the first one's pointer.
void AdsManager::Awake() {
  if (instance && instance != this) {
    gameObject().Destroy();
    return;
  }
  instance = this;
}

void AdsManager::OnEnable() {
  // initialised_ stays set when the component is disabled, so enabling it again does not replace
  // the ads already loaded.
  if (initialised_ || instance != this) return;
  initialised_ = true;
  if (adMob) adMob->Init();
}

void AdsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// --- Requests from the game -------------------------------------------------------------------------------------

void AdsManager::ShowRewardedAd(RewardAdType type) {
  Pause();
  rewardAdType = type;
  // showing_ is tested first, so the adapter is not asked while another ad is up. If any of the
  // three tests fails, control falls through to Resume, since no close report would follow to end
  // the pause.
  if (showing_ == Showing::Nothing && adMob && adMob->ShowRewardedAd()) {
    showing_ = Showing::Rewarded;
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
  // Only noted here: the ad still covers the paused game, so payment waits for the close.
  isFinish = true;
}

void AdsManager::HandleRewardedAdClosed() {
  if (showing_ != Showing::Rewarded) {
    platform::Log::Line("ADS: a close report for no rewarded ad on show; ignored");
    return;
  }
  // Cleared before anything else, so a second close report fails the check above and cannot pay
  // again.
  showing_ = Showing::Nothing;
  // Resumed before paying, so the reward's coins fly on running game time.
  Resume();
  if (!isFinish) return;
  PayReward(rewardAdType);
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

// A case that finds its receiver pays, counts and returns; break is reached when the receiver's
// Instance() is null and leads to the log line, leaving rewardsPaid unchanged. VideoHarvest
// returns at once, neither counted nor logged.
void AdsManager::PayReward(RewardAdType type) {
  switch (type) {
    case RewardAdType::VideoHarvest:
      return;
    case RewardAdType::GetMoney:
      if (WaiterManager* waiters = WaiterManager::Instance()) {
        waiters->GetMoneyCallBack();
        Paid(type);
        return;
      }
      break;
    case RewardAdType::DoubleSignIn:
      if (SignInManager* signIn = SignInManager::Instance()) {
        signIn->ReceiveSignInReward(true);
        Paid(type);
        return;
      }
      break;
    case RewardAdType::SkipDailyTask:
      if (DailyTaskManager* tasks = DailyTaskManager::Instance()) {
        tasks->LookAdsGetTaskRewardCallback();
        Paid(type);
        return;
      }
      break;
  }
  NoReceiver(type);
}

// The enum value is the index: GetMoney is 3, the last of the four slots. A new kind needs
// RewardAdTypeCount raised with it, or this writes past the array.
void AdsManager::Paid(RewardAdType type) { ++rewardsPaid[std::size_t(type)]; }

void AdsManager::NoReceiver(RewardAdType type) {
  platform::Log::Line(std::string("ADS: nothing receives the ") + RewardAdTypeName(type) + " reward; nothing paid");
}

void AdsManager::RefreshAdButton() {
  if (engine().scenes.activeSceneName() != "Game") return;
  if (UiManager* ui = UiManager::Instance()) ui->RefreshAdsButton();
}

void RegisterAdsTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.Register<GoogleAdManager>("GoogleAdManager");
  registry.Register<AdsManager>("AdsManager")
      .Field("adMob", &AdsManager::adMob)
      .Field("isTestMode", &AdsManager::isTestMode);
}
