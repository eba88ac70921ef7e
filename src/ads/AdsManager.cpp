/*
 * Sequences full-screen ads against the running game: showing_ records which kind of ad is up, and
 * every close or reward report is checked against it before it may touch the game. A show request
 * pauses first, then either hands over to the adapter or resumes at once; the adapter's close
 * report later clears showing_, restarts the interstitial count, resumes, and pays if the reward
 * was earned. Separately, Update runs the automatic interstitial's timer, fed by the steering
 * signal connected in Awake and the dialogs collected in Start.
 */
#include "ads/AdsManager.h"

#include <algorithm>
#include <string>

#include "ads/GoogleAdManager.h"
#include "core/BaseUtils.h"
#include "core/Config.h"
#include "core/Dialog.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/InterstitialPacing.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "settings/AudioManager.h"

// There is no default case, so a compiler that checks switches over enums can point out an
// enumerator added without a name.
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
  // A surplus manager returns before it connects to steeringChanged and leaves instance pointing
  // at the first one.
  if (instance && instance != this) {
    gameObject().Destroy();
    return;
  }
  instance = this;
  GameEvents::Of(engine()).steeringChanged.Connect(*this, [this](bool steering) { steering_ = steering; });
}

void AdsManager::OnEnable() {
  // The instance test keeps a surplus manager from initialising the adapter a second time;
  // initialised_ does the same for later re-enabling.
  if (initialised_ || instance != this) return;
  initialised_ = true;
  if (adMob) adMob->Init();
}

void AdsManager::OnDestroy() {
  // The end of a surplus manager must not clear the pointer to the live one.
  if (instance == this) instance = nullptr;
}

void AdsManager::Start() {
  // Collected once, so a dialog that joins the scene after Start does not hold the interstitial
  // back.
  if (const platform::Scene* scene = gameObject().scene())
    for (Dialog* dialog : FindDialogs(*scene)) dialogs_.emplace_back(dialog);
}

void AdsManager::Update() { TickVideoAdsTimer(); }

// Game time stands still behind an ad, so the count is of active play. Once past the minute, the ad waits for the
// first frame in which the player drags the joystick, an interstitial is loaded and nothing on the screen would be
// cut into (InterstitialDue).
void AdsManager::TickVideoAdsTimer() {
  const float dt = engine().time.deltaTime;
  videoAdsTimer += dt;
  const bool dialog = DialogShown();
  // Kept up before the early return below, so the time since the last dialog is already right when
  // the minute is over.
  sinceDialog = dialog ? 0.f : sinceDialog + dt;
  if (videoAdsTimer < float(Config::videoAdsTime)) return;
  const CameraManager* cameras = CameraManager::Instance();
  InterstitialMoment now;
  now.sinceAd = videoAdsTimer;
  now.sinceDialog = sinceDialog;
  now.dialog = dialog;
  now.showcase = cameras && cameras->commodityCounterCamera && cameras->commodityCounterCamera->activeInHierarchy();
  now.guideHand = guide && guide->activeInHierarchy();
  now.dragging = steering_;
  now.loaded = adMob && adMob->interstitialAd && InterstitialAdIsLoad();
  // A refusal leaves videoAdsTimer running, so the question is put again on the following frames
  // until the moment suits.
  if (!InterstitialDue(now)) return;
  ShowInterstitialAd(RewardAdType::VideoHarvest);
  // Restarted here as well as on the close: if the show fails no close report follows, and the
  // next frame could ask again.
  videoAdsTimer = 0.f;
}

bool AdsManager::DialogShown() const {
  return std::any_of(dialogs_.begin(), dialogs_.end(), [](const auto& d) { return d && d->IsShown(); });
}

// --- Requests from the game -------------------------------------------------------------------------------------

void AdsManager::ShowRewardedAd(RewardAdType type, const platform::Referable& receiver, std::function<void()> pay) {
  Pause();
  rewardAdType = type;
  if (showing_ == Showing::Nothing && adMob && adMob->ShowRewardedAd()) {
    showing_ = Showing::Rewarded;
    // The lifetime is kept instead of the receiver itself, so PayReward can tell whether the
    // receiver is still there without touching it.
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
  // Only noted here, as payment waits for the close. The flag does not carry over to a later ad:
  // it is set only while a rewarded ad is on show, and the close of an earned one clears it.
  isFinish = true;
}

void AdsManager::HandleRewardedAdClosed() {
  if (showing_ != Showing::Rewarded) {
    platform::Log::Line("ADS: a close report for no rewarded ad on show; ignored");
    return;
  }
  // Cleared before anything else, so a pay callback that asks for another ad finds none on show.
  showing_ = Showing::Nothing;
  RestartInterstitialCount();
  // Resumed before paying, so the reward's coins fly on running game time.
  Resume();
  // An ad closed early pays nothing; its pay_ and receiver_ are overwritten when the next rewarded
  // ad starts.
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
  RestartInterstitialCount();
  Resume();
}

// A minute of play between full-screen ads of either kind: a rewarded ad the player chose counts as one.
void AdsManager::RestartInterstitialCount() { videoAdsTimer = 0.f; }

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
  // Type and callback are moved into locals because pay() may request another ad, which would
  // overwrite rewardAdType and pay_ while this reward is still being counted.
  const RewardAdType type = rewardAdType;
  std::function<void()> pay = std::move(pay_);
  // Read before the reset below drops the lifetime; an empty callback counts as nobody receiving.
  const bool received = receiver_ && receiver_->alive && pay;
  receiver_.reset();
  if (type == RewardAdType::VideoHarvest) return;
  if (!received) {
    platform::Log::Line(std::string("ADS: nothing receives the ") + RewardAdTypeName(type) + " reward; nothing paid");
    return;
  }
  pay();
  // The enum value is the index, so RewardAdTypeCount must stay above the largest one:
  // DoubleOffline is 4 and needs five slots.
  ++rewardsPaid[std::size_t(type)];
}

void AdsManager::RefreshAdButton() {
  // The callers have already updated isLoaded; outside this scene only the announcement is
  // dropped.
  if (engine().scenes.activeSceneName() != "Game") return;
  GameEvents::Of(engine()).adReadinessChanged.Emit();
}

void RegisterAdsTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.Register<GoogleAdManager>("GoogleAdManager");
  registry.Register<AdsManager>("AdsManager")
      .Field("adMob", &AdsManager::adMob)
      .Field("isTestMode", &AdsManager::isTestMode)
      .Field("guide", &AdsManager::guide);
}
