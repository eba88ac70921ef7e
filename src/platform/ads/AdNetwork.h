#pragma once
// Our own offline ad network, standing in for a mobile advertising SDK: no server, no thread. It serves house ads
// that the front-end draws itself: a banner strip at the bottom of the screen, and full-screen ads with a countdown
// and a close button. A rewarded ad earns its reward when its countdown ends; closing it earlier earns nothing.
//
// Everything happens in its frame step, the first of the input step (before the interface routes the pointer):
//  1. actions handed to the main thread run, and an initialisation completes (the step after Initialize);
//  2. loads whose delay has passed complete: filled or failed, by `settings.fill` (never, with AdFill::None);
//  3. the full-screen ad on show opens, counts down, earns its reward, takes this frame's pointer events (a tap on
//     the close button closes it; nothing under it sees them) and, when nobody closes it, closes itself
//     `autoCloseSeconds` after its countdown; once it has closed, presses that began on it and presses that begin
//     within 0.3 s go on being taken, to their end, so a late tap meant for its close button reaches nothing;
//  4. the screen's bottomInset becomes the height of the banner's strip, so the interface keeps clear of it.
// All its delays are seconds of real time counted on the engine's frames: game time stands still behind a
// full-screen ad.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/ads/AdObjects.h"
#include "platform/ui/Rect.h"

namespace platform {

class Engine;

/// How the network answers loads: every load fills, every load fails, or it never answers.
enum class AdFill { Fill, Fail, None };
/// Reads "fill", "fail" or "none" into `out`; false for any other text.
bool ParseAdFill(const std::string& text, AdFill& out);

struct AdNetworkSettings {
  AdFill fill = AdFill::Fill;
  float loadSeconds = 1.f;          ///< real seconds from LoadAd to its loaded or failed event
  float rewardedSeconds = 5.f;      ///< countdown of a rewarded ad, real seconds
  float interstitialSeconds = 5.f;  ///< countdown of an interstitial
  float autoCloseSeconds = 3.f;     ///< a full-screen ad nobody closes closes itself this long after its countdown
};

/// Figures of the run, for the headless summary.
struct AdNetworkStats {
  int bannerRequests = 0, interstitialRequests = 0, rewardedRequests = 0;
  int interstitialsShown = 0, rewardedShown = 0;
  int rewardsEarned = 0;
  int closedEarly = 0;  ///< closed by the close button before the countdown ended
};

/// What the front-end draws of a full-screen ad this frame (screen pixels, origin bottom-left).
struct FullScreenAdView {
  AdFormat format = AdFormat::Interstitial;
  float secondsLeft = 0.f;  ///< of the countdown; 0 once it has ended
  bool rewardEarned = false;
  Rect closeButton;
};

class AdNetwork : public EngineSystem {
 public:
  /// Presses that begin this many real seconds after a full-screen ad closes are the ad's, not the game's.
  static constexpr double kAfterCloseSeconds = 0.3;

  explicit AdNetwork(Engine& engine) : engine_(engine) {}

  AdNetworkSettings settings;

  // --- The SDK's operations -----------------------------------------------------------------------------------
  /// Readies the network; `onComplete` runs in the next frame step (never, when the network does not answer).
  /// Its status is only a word of text, which callers need not read.
  void Initialize(std::function<void(const std::string& status)> onComplete);
  /// Runs `action` in the next frame step on the game's thread.
  void RunOnMainThread(std::function<void()> action);

  // --- What shows ---------------------------------------------------------------------------------------------
  /// The full-screen ad on show, or nullptr.
  const AdObject* showing() const { return showing_.get(); }
  /// How it looks now; only meaningful while showing() is set.
  FullScreenAdView FullScreenView() const;
  /// The strip along the bottom kept for the banner while one lives and is not hidden (loaded or not, so the
  /// interface does not jump when it arrives); an empty rectangle otherwise.
  Rect BannerRect() const;
  /// The banner that shows in that strip: loaded, not hidden; nullptr while there is none.
  const BannerView* VisibleBanner() const;
  /// The height of a full-width banner on a screen of `width` × `height` pixels: 32, 50 or 90 points, by the
  /// screen's height in points, where the screen's shorter side is 360 points (in either orientation).
  static float BannerHeight(int width, int height);
  /// Where a full-screen ad's close button lies on a screen of `width` × `height` pixels (origin bottom-left): at
  /// the top right of the ad's card, in the middle of the screen.
  static Rect CloseButton(int width, int height);
  /// Taps the close button of the full-screen ad now (what a tap on it does); false when none shows.
  bool CloseFullScreen();

  const AdNetworkStats& stats() const { return stats_; }

  /// Step 1 (first of all systems): see the top of this file.
  void OnInput() override;

 private:
  friend class AdObject;
  friend class InterstitialAd;
  friend class RewardedAd;
  friend class BannerView;
  struct PendingLoad {
    std::shared_ptr<AdObject> ad;  // kept alive until it answers, even when its owner dropped it
    double due = 0;
  };

  void StartLoad(AdObject& ad);
  void Forget(AdObject& ad);
  bool ShowFullScreen(AdObject& ad);
  void AddBanner(BannerView& banner);
  void Report(const AdObject& ad, const std::string& what) const;

  void RunHandedOver();
  void CompleteLoads();
  void StepFullScreen();
  void TakePointer();
  void KeepPressesAfterClose();
  void Close(bool early);
  float CountdownSeconds() const;
  double now() const;

  Engine& engine_;
  std::vector<std::function<void()>> handedOver_;
  std::vector<PendingLoad> loads_;
  std::vector<std::weak_ptr<BannerView>> banners_;
  std::shared_ptr<AdObject> showing_;
  bool opened_ = false;      // the opening event of the ad on show was raised
  float shownFor_ = 0.f;     // real seconds it has been on the screen
  bool earned_ = false;
  std::vector<int> pressedClose_;  // pointers that went down on the close button
  std::vector<int> pressedOnAd_;   // pointers that went down on the ad or just after it, until they come up
  double closedAt_ = -1e9;         // real time the last full-screen ad closed
  AdNetworkStats stats_;
};

/// Calls an ad's handler, if set; a handler that throws has its message logged and the network goes on.
void RaiseAdEvent(const std::function<void()>& handler);

}  // namespace platform
