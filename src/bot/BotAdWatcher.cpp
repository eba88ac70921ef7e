/*
 * Runs once a frame: while a full-screen ad shows, it lifts the joystick finger and taps the close
 * button across two calls, pressing in one and lifting in the next, and its result tells the
 * caller whether the frame is taken.
 */
#include "bot/BotAdWatcher.h"

#include "bot/JoystickDriver.h"
#include "platform/Engine.h"
#include "platform/ads/AdNetwork.h"

using platform::AdFormat;
using platform::PointerEvent;

bool BotAdWatcher::BeforeFrame() {
  const platform::AdNetwork* network = engine_.FindSystem<platform::AdNetwork>();
  if (!network || !network->showing()) {
    // Only the first call after an ad stamps goneAt_, since seenAt_ is cleared right after; later
    // calls measure from that moment.
    if (seenAt_ >= 0) goneAt_ = engine_.time.unscaledTime;
    seenAt_ = -1.0;
    pressing_ = false;
    // As a player's finger, it touches the game again a moment after the ad has gone, when the game takes it.
    return engine_.time.unscaledTime - goneAt_ < platform::AdNetwork::kAfterCloseSeconds + 0.05;
  }
  stick_.Release();
  if (seenAt_ < 0) seenAt_ = engine_.time.unscaledTime;
  const platform::Vec2 close = network->FullScreenView().closeButton.center();
  if (pressing_) {
    engine_.input.QueuePointer(PointerEvent{PointerEvent::Kind::Up, close, TapId});
    pressing_ = false;
    ++closed_;
  } else if (WantsToClose()) {
    engine_.input.QueuePointer(PointerEvent{PointerEvent::Kind::Down, close, TapId});
    pressing_ = true;
  }
  return true;
}

bool BotAdWatcher::WantsToClose() const {
  const platform::AdNetwork& network = engine_.System<platform::AdNetwork>();
  if (network.showing()->format() == AdFormat::Rewarded) return network.FullScreenView().rewardEarned;
  return engine_.time.unscaledTime - seenAt_ >= InterstitialPatience;
}
