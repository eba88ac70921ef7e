#pragma once
// The ad objects of our offline ad network, with the operations a mobile advertising SDK offers: a banner view, an
// interstitial ad and a rewarded ad, each created with an ad unit id and loaded with an ad request. Every event
// reaches its handler in the network's frame step (AdNetwork::OnInput), on the game's thread, never inside the
// call that caused it. A handler left empty is not called.
//
// Life of an ad: empty → loading (LoadAd) → loaded or failed (an event after the network's load delay) → shown
// (Show: a full-screen ad can be shown once) → closed. Destroy ends it at any point: no event follows.
#include <functional>
#include <memory>
#include <string>

namespace platform {

class AdNetwork;

/// What a load asks for. Built from a fresh builder; it carries no keywords, targeting or extras.
class AdRequest {
 public:
  class Builder {
   public:
    AdRequest Build() const { return AdRequest(); }
  };

 private:
  AdRequest() = default;
};

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* AdFormatName(AdFormat format);

/// The size of a banner: the full screen width, with a height the network picks for the screen.
enum class AdSize { FullWidth };
/// Where a banner sits on the screen.
enum class AdPosition { Bottom };

/// What the three ad objects share: the ad unit, the load and the destruction.
class AdObject : public std::enable_shared_from_this<AdObject> {
 public:
  virtual ~AdObject() = default;
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  AdFormat format() const { return format_; }
  const std::string& adUnitId() const { return adUnitId_; }
  /// Loaded and not yet shown (a banner stays loaded while it lives).
  bool IsLoaded() const { return state_ == State::Loaded; }
  bool destroyed() const { return state_ == State::Destroyed; }

  /// Starts a load; its loaded or failed event follows after the network's load delay (never, when the network
  /// does not answer). A load while one is under way, or of a destroyed ad, is ignored.
  void LoadAd(const AdRequest& request);
  /// No event of this ad follows; a showing full-screen ad disappears.
  void Destroy();

 protected:
  enum class State { Empty, Loading, Loaded, Failed, Shown, Destroyed };
  AdObject(AdNetwork& network, AdFormat format, std::string adUnitId);

  AdNetwork& network_;
  State state_ = State::Empty;

 private:
  friend class AdNetwork;
  /// The network finished this ad's load.
  virtual void CompleteLoad(bool filled) = 0;
  virtual void RaiseClosed() {}
  virtual void RaiseOpening() {}
  virtual void RaiseEarnedReward() {}

  AdFormat format_;
  std::string adUnitId_;
};

/// A banner strip: once loaded it is displayed at the bottom of the screen without a further call.
class BannerView final : public AdObject {
 public:
  static std::shared_ptr<BannerView> Create(AdNetwork& network, const std::string& adUnitId, AdSize size,
                                            AdPosition position);

  std::function<void()> OnBannerAdLoaded;
  std::function<void()> OnBannerAdLoadFailed;

  void Show() { hidden_ = false; }
  void Hide() { hidden_ = true; }
  bool hidden() const { return hidden_; }
  /// Loaded, not hidden and not destroyed: on the screen.
  bool visible() const { return IsLoaded() && !hidden_; }

  BannerView(AdNetwork& network, std::string adUnitId) : AdObject(network, AdFormat::Banner, std::move(adUnitId)) {}

 private:
  void CompleteLoad(bool filled) override;
  bool hidden_ = false;
};

/// A full-screen ad that pays nothing. Closed follows every shown interstitial.
class InterstitialAd final : public AdObject {
 public:
  static std::shared_ptr<InterstitialAd> Create(AdNetwork& network, const std::string& adUnitId);

  std::function<void()> OnAdClosed;

  /// Shows the ad over everything when it is loaded (and no other full-screen ad shows); false otherwise.
  bool Show();

  InterstitialAd(AdNetwork& network, std::string adUnitId)
      : AdObject(network, AdFormat::Interstitial, std::move(adUnitId)) {}

 private:
  void CompleteLoad(bool filled) override;
  void RaiseClosed() override;
};

/// A full-screen ad that earns a reward when its countdown ends. Opening follows a show; user-earned-reward
/// arrives before closed when the ad was watched to the end; closed follows every shown ad.
class RewardedAd final : public AdObject {
 public:
  static std::shared_ptr<RewardedAd> Create(AdNetwork& network, const std::string& adUnitId);

  std::function<void()> OnAdLoaded;
  std::function<void()> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnUserEarnedReward;
  std::function<void()> OnAdClosed;

  /// Shows the ad over everything when it is loaded (and no other full-screen ad shows); false otherwise.
  bool Show();

  RewardedAd(AdNetwork& network, std::string adUnitId) : AdObject(network, AdFormat::Rewarded, std::move(adUnitId)) {}

 private:
  void CompleteLoad(bool filled) override;
  void RaiseOpening() override;
  void RaiseEarnedReward() override;
  void RaiseClosed() override;
};

}  // namespace platform
