#pragma once
// The ad network adapter: the only code that talks to the ad network (platform/ads). It keeps one banner view,
// one interstitial ad and one rewarded ad, loads the next interstitial or rewarded ad whenever one has been used,
// retries a failed rewarded load after five seconds of game time while the device is online, and turns every
// network event into a call on AdsManager::instance. Availability bookkeeping lives in AdsManager.
//
// Inert until AdsManager calls Init(). Ad unit ids are chosen when each ad is created: the network's published
// test ids while AdsManager::instance->isTestMode is set, the build's production ids otherwise.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/ads/AdObjects.h"

namespace platform {
class AdNetwork;
}

class GoogleAdManager : public platform::ComponentOf<GoogleAdManager> {
 public:
  static constexpr const char* TestBannerId = "ca-app-pub-3940256099942544/6300978111";
  static constexpr const char* TestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* TestRewardedId = "ca-app-pub-3940256099942544/5224354917";
  /// Game seconds after a failed rewarded load (or an opened rewarded ad) before the next request.
  static constexpr float RewardRetrySeconds = 5.0f;

  /// Empty until the first request of each.
  std::shared_ptr<platform::BannerView> bannerView;      ///< replaced, the old one destroyed, on every request
  std::shared_ptr<platform::InterstitialAd> interstitialAd;  ///< destroyed and replaced after each close
  std::shared_ptr<platform::RewardedAd> rewardedAd;      ///< replaced by every request; the old one is only dropped

  /// Initialises the network (the banner is requested once it is ready), then loads an interstitial and a
  /// rewarded ad.
  void Init();
  /// Shows the rewarded ad if it is loaded; false (nothing shown) otherwise.
  bool ShowRewardedAd();
  /// Shows the interstitial if it is loaded; false (nothing shown) otherwise.
  bool ShowInterstitialAd();
  /// Show or hide the banner if there is one.
  void ShowBanner();
  void HideBanner();

  /// The id an ad of `format` is created with now.
  static std::string AdUnitId(platform::AdFormat format);

 private:
  platform::AdNetwork& network() const;
  void HandleInitCompleteAction(const std::string& status);
  void RequestBannerAd();
  void RequestAndLoadInterstitialAd();
  void RequestAndLoadRewardedAd();

  void BannerAdsLoaded();
  void HandleLoaded();
  void HandleFailedToLoad();
  void HandleAdsOpen();
  void HandleShowResult();
  void HandleRewardedAdClosed();
  void HandleInterstitialAdClosed();
  /// Counts game time frame by frame (standing still while the game is paused), then requests a rewarded ad.
  platform::Routine RewardIsLoad();
};
