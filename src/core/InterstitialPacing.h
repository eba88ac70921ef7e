#pragma once
// When the automatic interstitial may start: a pure rule over what the screen shows now, so that it can be read
// and tested as a table. The game manager gathers the moment every frame.

/// What the screen shows at one frame, and how long since the last full-screen ad and the last dialog.
struct InterstitialMoment {
  float sinceAd = 0.f;      ///< seconds of game time since a full-screen ad (either kind) last closed or started
  float sinceDialog = 1e9f;  ///< seconds of game time since a dialog was last seen open
  bool dialog = false;      ///< a dialog is open (or opening, or closing)
  bool showcase = false;    ///< the showcase camera presents a new counter or waiter
  bool guideHand = false;   ///< the first-game hand is showing
  bool dragging = false;    ///< the player drags the joystick
  bool loaded = false;      ///< an interstitial is loaded
};

/// Seconds after a dialog closed in which no interstitial starts: the player's next tap is not yet his own.
inline constexpr float InterstitialQuietAfterDialog = 5.f;

/// True once Config::videoAdsTime seconds of play have passed since the last full-screen ad, at a drag, with an ad
/// loaded, and with nothing on the screen that an ad would cut into: no dialog (nor one closed less than
/// InterstitialQuietAfterDialog ago), no showcase shot, no first-game hand.
bool InterstitialDue(const InterstitialMoment& now);
