#pragma once
// The look of the offline ad network's house ads, drawn over everything else: the banner strip along the bottom
// and the full-screen ad (a see-through backdrop, so the paused game shows behind it, a card, the countdown and
// the close button at the top right). Built as plain shapes in screen pixels (origin bottom-left) for the
// interface renderer.
#include <string>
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

/// What the network shows this frame on a `screen` of pixels: nothing, the banner, and the full-screen ad on top.
std::vector<OverlayShape> AdOverlayShapes(const AdNetwork& network, Vec2 screen);
/// "Reward in 4 s", "Reward earned", "Ad · 3 s" or "Ad": the countdown line of a full-screen ad.
std::string CountdownText(bool rewarded, float secondsLeft, bool rewardEarned);

}  // namespace platform::sdl
