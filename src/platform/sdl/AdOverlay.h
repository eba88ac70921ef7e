#pragma once
// The look of the offline ad network's house ads, drawn over everything else: the banner strip along the bottom
// and the full-screen ad (a see-through backdrop, so the paused game shows behind it, a card, the countdown and
// the close button at the top right). The full-screen card shows a picture of the store drawn from rectangles. Built as plain shapes in screen pixels (origin bottom-left) for the
// interface renderer.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/Rect.h"

namespace platform {
class AdNetwork;
}

namespace platform::sdl {

/// A filled rectangle, or, when `text` is set, that text centred in the rectangle.
struct OverlayShape {
  Rect rect;
  Color colour{1.f};
  std::string text;
  int fontSize = 0;  ///< pixels
};

/// A term's text in the player's language ("Ad_Label" → "Ad"), as the localisation package gives it.
using Translate = std::function<std::string(std::string_view term)>;

/// What the network shows this frame on a `screen` of pixels: nothing, the banner, and the full-screen ad on top;
/// its texts are the terms "Ad_Banner", "Ad_Title", "Ad_Rewarded" and "Ad_Interstitial" through `translate`.
std::vector<OverlayShape> AdOverlayShapes(const AdNetwork& network, Vec2 screen, const Translate& translate);
/// The countdown line of a full-screen ad: "Ad_RewardIn" ("Reward in {0} s"), "Ad_RewardEarned",
/// "Ad_Countdown" ("Ad · {0} s") or "Ad_Label", with {0} the whole seconds left, rounded up.
std::string CountdownText(bool rewarded, float secondsLeft, bool rewardEarned, const Translate& translate);

}  // namespace platform::sdl
