#pragma once
// The autoplay bot now and then watches a rewarded ad: when the service desk or warehouse dialog stands fully
// open (the bot's purchases open them) and its last watch is long enough ago, it taps the ad button
// "Hire/LookAds" of the first row that still offers one, as a finger would. BotAdWatcher then watches the ad to
// its reward and closes it. Once every row of both dialogs is bought, no ad is offered any more.
namespace platform {
class Engine;
class SceneObject;
}

class BotRewardedAds {
 public:
  /// Game seconds between two watched ads; the first may come this long after the start.
  static constexpr double WatchEverySeconds = 180.0;

  explicit BotRewardedAds(platform::Engine& engine) : engine_(engine) {}

  /// Taps an ad button when one is due and tappable, and returns true (the bot does nothing else this frame).
  bool BeforeFrame();
  /// Ad buttons tapped.
  int tapped() const { return tapped_; }

 private:
  bool TapFirstOffer(const platform::SceneObject& rows);

  platform::Engine& engine_;
  double nextWatch_ = WatchEverySeconds;
  int tapped_ = 0;
};
