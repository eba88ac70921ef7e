/*
 * Creates the ad objects, wires their events to this adapter and passes the outcome on to
 * AdsManager. Init starts the interstitial and rewarded loads at once, while the banner waits for
 * the initialisation callback. From then on each close leads to the next request of the same
 * format, and a failed rewarded load starts RewardIsLoad when online. Handler guards the way in,
 * against an adapter that is gone, and Report guards the way out, against a missing manager.
 */
#include "ads/GoogleAdManager.h"

#include "ads/AdsManager.h"
#include "core/BaseUtils.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ads/AdNetwork.h"

// The production ad unit ids are settings of the build (empty: none set, and such ads never load).
#ifndef SHOPKEEPER_BANNER_AD_UNIT
#define SHOPKEEPER_BANNER_AD_UNIT ""
#endif
#ifndef SHOPKEEPER_INTERSTITIAL_AD_UNIT
#define SHOPKEEPER_INTERSTITIAL_AD_UNIT ""
#endif
#ifndef SHOPKEEPER_REWARDED_AD_UNIT
#define SHOPKEEPER_REWARDED_AD_UNIT ""
#endif

using platform::AdFormat;
using platform::AdRequest;

namespace {

/// Calls `report` on AdsManager::instance, if there is one.
template <class F>
void Report(F&& report) {
  if (AdsManager* ads = AdsManager::instance) report(*ads);
}

/// A handler that calls `step` on the adapter while it lives.
template <class F>
std::function<void()> Handler(GoogleAdManager* adapter, F step) {
  // The captured Ref tests false once the component is gone, where a raw pointer would dangle if
  // an ad outlived its adapter and still raised an event.
  return [self = platform::Ref<GoogleAdManager>(adapter), step] {
    if (self) step(*self);
  };
}

}  // namespace

platform::AdNetwork& GoogleAdManager::network() const { return engine().System<platform::AdNetwork>(); }

std::string GoogleAdManager::AdUnitId(AdFormat format) {
  // With no manager alive the test flag reads as false and the build's own ids are used.
  const bool test = AdsManager::instance && AdsManager::instance->isTestMode;
  switch (format) {
    case AdFormat::Banner: return test ? TestBannerId : SHOPKEEPER_BANNER_AD_UNIT;
    case AdFormat::Interstitial: return test ? TestInterstitialId : SHOPKEEPER_INTERSTITIAL_AD_UNIT;
    case AdFormat::Rewarded: return test ? TestRewardedId : SHOPKEEPER_REWARDED_AD_UNIT;
  }
  return {};
}

// --- Operations for AdsManager ----------------------------------------------------------------------------------

void GoogleAdManager::Init() {
  network().Initialize([self = platform::Ref<GoogleAdManager>(this)](const std::string& status) {
    if (self) self->HandleInitCompleteAction(status);
  });
  RequestAndLoadInterstitialAd();
  RequestAndLoadRewardedAd();
}

// Checked left to right: an ad exists, is loaded, and agrees to show. The result goes back to
// AdsManager, which resumes the game on false.
bool GoogleAdManager::ShowRewardedAd() { return rewardedAd && rewardedAd->IsLoaded() && rewardedAd->Show(); }

bool GoogleAdManager::ShowInterstitialAd() {
  return interstitialAd && interstitialAd->IsLoaded() && interstitialAd->Show();
}

void GoogleAdManager::ShowBanner() {
  if (bannerView) bannerView->Show();
}

void GoogleAdManager::HideBanner() {
  if (bannerView) bannerView->Hide();
}

// --- Requests ---------------------------------------------------------------------------------------------------

void GoogleAdManager::HandleInitCompleteAction(const std::string&) {
  // The banner request is queued for the main thread instead of being made inside the callback,
  // and Handler checks the adapter again when the queued step runs. The status text is not read.
  network().RunOnMainThread(Handler(this, [](GoogleAdManager& m) { m.RequestBannerAd(); }));
}

void GoogleAdManager::RequestBannerAd() {
  if (bannerView) bannerView->Destroy();
  bannerView = platform::BannerView::Create(network(), AdUnitId(AdFormat::Banner), platform::AdSize::FullWidth,
                                            platform::AdPosition::Bottom);
  bannerView->OnBannerAdLoaded = Handler(this, [](GoogleAdManager& m) { m.BannerAdsLoaded(); });
  bannerView->OnBannerAdLoadFailed = [] {};  // a banner that fails is not asked for again
  bannerView->LoadAd(AdRequest::Builder().Build());
}

void GoogleAdManager::RequestAndLoadInterstitialAd() {
  interstitialAd = platform::InterstitialAd::Create(network(), AdUnitId(AdFormat::Interstitial));
  // Only the close is wired: whether this ad is loaded is asked at show time through IsLoaded, not
  // tracked by events as for the rewarded ad.
  interstitialAd->OnAdClosed = Handler(this, [](GoogleAdManager& m) { m.HandleInterstitialAdClosed(); });
  interstitialAd->LoadAd(AdRequest::Builder().Build());
}

void GoogleAdManager::RequestAndLoadRewardedAd() {
  rewardedAd = platform::RewardedAd::Create(network(), AdUnitId(AdFormat::Rewarded));
  // Handlers are attached before LoadAd, so a result that arrives quickly still finds them.
  rewardedAd->OnAdLoaded = Handler(this, [](GoogleAdManager& m) { m.HandleLoaded(); });
  rewardedAd->OnAdFailedToLoad = Handler(this, [](GoogleAdManager& m) { m.HandleFailedToLoad(); });
  rewardedAd->OnAdOpening = Handler(this, [](GoogleAdManager& m) { m.HandleAdsOpen(); });
  rewardedAd->OnUserEarnedReward = Handler(this, [](GoogleAdManager& m) { m.HandleShowResult(); });
  rewardedAd->OnAdClosed = Handler(this, [](GoogleAdManager& m) { m.HandleRewardedAdClosed(); });
  rewardedAd->LoadAd(AdRequest::Builder().Build());
}

// --- Events -----------------------------------------------------------------------------------------------------

void GoogleAdManager::BannerAdsLoaded() {
  Report([](AdsManager& ads) { ads.OnBannerAdsLoaded(); });
}

void GoogleAdManager::HandleLoaded() {
  Report([](AdsManager& ads) { ads.HandleLoaded(); });
}

void GoogleAdManager::HandleFailedToLoad() {
  // Offline no timer is started; the manager is told of the failure either way.
  if (BaseUtils::CheckInternet()) StartRoutine(RewardIsLoad());
  Report([](AdsManager& ads) { ads.HandleFailedToLoad(); });
}

// The opened ad counts as used: the buttons turn unavailable and, when online, the next load is scheduled.
void GoogleAdManager::HandleAdsOpen() {
  BaseUtils::StopGame();
  HandleFailedToLoad();
}

void GoogleAdManager::HandleShowResult() {
  Report([](AdsManager& ads) { ads.HandleShowResult(); });
}

void GoogleAdManager::HandleRewardedAdClosed() {
  // The manager goes first, so it resumes the game and settles the reward before the used ad is
  // replaced.
  Report([](AdsManager& ads) { ads.HandleRewardedAdClosed(); });
  RequestAndLoadRewardedAd();
}

void GoogleAdManager::HandleInterstitialAdClosed() {
  Report([](AdsManager& ads) { ads.HandleInterstitialAdClosed(); });
  if (interstitialAd) interstitialAd->Destroy();
  RequestAndLoadInterstitialAd();
}

// Each pass adds the current deltaTime and then waits for that same span. At a steady 0.5 s per
// pass, waited reaches 5.0 on the tenth pass and the loop ends. The test follows the wait, so the
// last step is waited out too.
platform::Routine GoogleAdManager::RewardIsLoad() {
  float waited = 0.f;
  while (true) {
    const float step = engine().time.deltaTime;
    waited += step;
    co_await platform::WaitForSeconds(step);
    if (waited >= RewardRetrySeconds) break;
  }
  RequestAndLoadRewardedAd();
}
