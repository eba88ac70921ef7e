/*
 * Carries the ads' side of loading, showing and destroying; timing and the decision to show belong
 * to the network. LoadAd marks the ad as loading and hands it over, and the answer comes back
 * through CompleteLoad, which settles the state. The Raise methods pass the network's later
 * signals on to whichever handlers the owner has set.
 */
#include "platform/ads/AdObjects.h"

#include "platform/ads/AdNetwork.h"

namespace platform {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "?";
}

AdObject::AdObject(AdNetwork& network, AdFormat format, std::string adUnitId)
    : network_(network), format_(format), adUnitId_(std::move(adUnitId)) {}

void AdObject::LoadAd(const AdRequest&) {
  // A loaded, failed or shown ad passes this check, so the same object can be loaded again.
  if (state_ == State::Loading || state_ == State::Destroyed) return;
  state_ = State::Loading;
  network_.StartLoad(*this);
}

void AdObject::Destroy() {
  if (state_ == State::Destroyed) return;
  // Marked first, so a repeated Destroy returns at once and the ad already reads as destroyed
  // while the network drops it.
  state_ = State::Destroyed;
  network_.Forget(*this);
}

// --- Banner -----------------------------------------------------------------------------------------------------

std::shared_ptr<BannerView> BannerView::Create(AdNetwork& network, const std::string& adUnitId, AdSize, AdPosition) {
  return std::make_shared<BannerView>(network, adUnitId);
}

void BannerView::CompleteLoad(bool filled) {
  // Set before the event is raised, so a handler sees the new IsLoaded() and may call LoadAd again
  // after a failure.
  state_ = filled ? State::Loaded : State::Failed;
  network_.Report(*this, filled ? "loaded" : "failed to load");
  RaiseAdEvent(filled ? OnBannerAdLoaded : OnBannerAdLoadFailed);
}

// --- Interstitial -----------------------------------------------------------------------------------------------

std::shared_ptr<InterstitialAd> InterstitialAd::Create(AdNetwork& network, const std::string& adUnitId) {
  return std::make_shared<InterstitialAd>(network, adUnitId);
}

bool InterstitialAd::Show() { return network_.ShowFullScreen(*this); }

// No event is raised here: the owner learns of the result by asking IsLoaded().
void InterstitialAd::CompleteLoad(bool filled) {
  state_ = filled ? State::Loaded : State::Failed;
  network_.Report(*this, filled ? "loaded" : "failed to load");
}

void InterstitialAd::RaiseClosed() { RaiseAdEvent(OnAdClosed); }

// --- Rewarded ---------------------------------------------------------------------------------------------------

std::shared_ptr<RewardedAd> RewardedAd::Create(AdNetwork& network, const std::string& adUnitId) {
  return std::make_shared<RewardedAd>(network, adUnitId);
}

bool RewardedAd::Show() { return network_.ShowFullScreen(*this); }

void RewardedAd::CompleteLoad(bool filled) {
  state_ = filled ? State::Loaded : State::Failed;
  network_.Report(*this, filled ? "loaded" : "failed to load");
  RaiseAdEvent(filled ? OnAdLoaded : OnAdFailedToLoad);
}

void RewardedAd::RaiseOpening() { RaiseAdEvent(OnAdOpening); }
void RewardedAd::RaiseEarnedReward() { RaiseAdEvent(OnUserEarnedReward); }
void RewardedAd::RaiseClosed() { RaiseAdEvent(OnAdClosed); }

}  // namespace platform
