/*
 * Turns the ad network's current state into a flat list of coloured rectangles and text labels,
 * without drawing anything itself. AdOverlayShapes asks the network what is visible and appends
 * the banner, then the full-screen ad with its card, picture, countdown and close button. The list
 * runs from back to front, so the order of the push_back calls decides what covers what. Nothing
 * is kept between calls: each call builds a new list from the network's state and the given screen
 * size.
 */
#include "platform/sdl/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdNetwork.h"

namespace platform::sdl {

namespace {

const Color kBannerColour{0.11f, 0.2f, 0.38f, 1.f};
const Color kBackdropColour{0.04f, 0.05f, 0.1f, 0.86f};
const Color kCardColour{0.98f, 0.76f, 0.2f, 1.f};
const Color kCardText{0.12f, 0.1f, 0.08f, 1.f};
const Color kCloseColour{1.f, 1.f, 1.f, 0.92f};
const Color kCloseText{0.1f, 0.1f, 0.12f, 1.f};
const Color kLightText{1.f, 1.f, 1.f, 1.f};

// A fill is a shape with empty text and text size 0.
OverlayShape Fill(Rect rect, Color colour) { return {rect, colour, {}, 0}; }
OverlayShape Label(Rect rect, Color colour, std::string text, float size) {
  // The size is rounded to a whole number and held at 8 or more, so a banner strip 20 high, which
  // asks for 6, gets 8.
  return {rect, colour, std::move(text), std::max(8, int(std::lround(size)))};
}

void AddBanner(const Rect& strip, const Translate& translate, std::vector<OverlayShape>& out) {
  out.push_back(Fill(strip, kBannerColour));
  out.push_back(Label(strip, kLightText, translate("Ad_Banner"), strip.height * 0.3f));
}

// A part of `area` given in shares of its width and height, from its bottom-left corner.
Rect Part(const Rect& area, float x, float y, float width, float height) {
  return {area.x + area.width * x, area.y + area.height * y, area.width * width, area.height * height};
}

// The house ad's picture: the store on its street under a blue sky, its striped awning and signboard, phones and a
// television in the windows, and a stack of coins by the door.
void AddStorefront(const Rect& scene, float unit, std::vector<OverlayShape>& out) {
  const Color sky{0.62f, 0.83f, 0.98f, 1.f}, street{0.74f, 0.75f, 0.79f, 1.f}, wall{0.98f, 0.94f, 0.87f, 1.f};
  const Color board{0.28f, 0.3f, 0.4f, 1.f}, red{0.93f, 0.33f, 0.3f, 1.f}, glass{0.72f, 0.88f, 1.f, 1.f};
  const Color dark{0.16f, 0.17f, 0.22f, 1.f}, screen{0.45f, 0.8f, 0.98f, 1.f}, door{0.25f, 0.5f, 0.9f, 1.f};
  const Color gold{1.f, 0.8f, 0.22f, 1.f}, goldEdge{0.85f, 0.58f, 0.1f, 1.f};
  out.push_back(Fill(scene, sky));
  out.push_back(Fill(Part(scene, 0.f, 0.f, 1.f, 0.14f), street));
  out.push_back(Fill(Part(scene, 0.1f, 0.14f, 0.8f, 0.6f), wall));
  out.push_back(Fill(Part(scene, 0.08f, 0.74f, 0.84f, 0.14f), board));
  // The stripes divide the signboard's width of 0.84 evenly, from 0.08 to 0.92. An odd count makes
  // both outer stripes red, since even indexes are red.
  constexpr int kStripes = 9;
  for (int i = 0; i < kStripes; ++i)
    out.push_back(Fill(Part(scene, 0.08f + 0.84f * float(i) / kStripes, 0.62f, 0.84f / kStripes, 0.12f),
                       i % 2 ? kLightText : red));
  // The windows either side of the door, with what the store sells.
  for (float x : {0.15f, 0.61f}) out.push_back(Fill(Part(scene, x, 0.24f, 0.24f, 0.32f), glass));
  out.push_back(Fill(Part(scene, 0.18f, 0.28f, 0.06f, 0.2f), dark));
  out.push_back(Fill(Part(scene, 0.19f, 0.3f, 0.04f, 0.16f), screen));
  out.push_back(Fill(Part(scene, 0.28f, 0.28f, 0.08f, 0.16f), dark));
  out.push_back(Fill(Part(scene, 0.29f, 0.3f, 0.06f, 0.12f), screen));
  out.push_back(Fill(Part(scene, 0.64f, 0.33f, 0.18f, 0.18f), dark));
  out.push_back(Fill(Part(scene, 0.65f, 0.35f, 0.16f, 0.14f), screen));
  out.push_back(Fill(Part(scene, 0.71f, 0.27f, 0.04f, 0.06f), dark));
  out.push_back(Fill(Part(scene, 0.43f, 0.14f, 0.14f, 0.42f), door));
  out.push_back(Fill(Part(scene, 0.53f, 0.32f, 0.015f, 0.06f), gold));
  // Each coin starts 0.05 above the last and is 0.05 high, so the three touch, from 0.06 to 0.21.
  // The inset gold face leaves a darker rim that keeps them apart to the eye.
  for (int i = 0; i < 3; ++i) {
    out.push_back(Fill(Part(scene, 0.84f, 0.06f + 0.05f * float(i), 0.11f, 0.05f), goldEdge));
    out.push_back(Fill(Part(scene, 0.845f, 0.07f + 0.05f * float(i), 0.1f, 0.03f), gold));
  }
}

void AddFullScreen(const AdNetwork& network, Vec2 screen, const Translate& translate, std::vector<OverlayShape>& out) {
  const FullScreenAdView view = network.FullScreenView();
  const bool rewarded = view.format == AdFormat::Rewarded;
  // Margins and text scale with the shorter side, so they keep their size when the screen turns.
  const float unit = std::min(screen.x, screen.y);
  out.push_back(Fill({0.f, 0.f, screen.x, screen.y}, kBackdropColour));
  const Rect card{screen.x * 0.1f, screen.y * 0.3f, screen.x * 0.8f, screen.y * 0.4f};
  out.push_back(Fill(card, kCardColour));
  const float margin = unit * 0.04f;
  const Rect inner{card.x + margin, card.y + margin, card.width - 2.f * margin, card.height - 2.f * margin};
  // The three parts share the inner height without overlap: details up to 0.16, title up to 0.36,
  // picture above.
  AddStorefront(Part(inner, 0.f, 0.36f, 1.f, 0.64f), unit, out);
  out.push_back(Label(Part(inner, 0.f, 0.16f, 1.f, 0.2f), kCardText, translate("Ad_Title"), unit * 0.08f));
  out.push_back(Label(Part(inner, 0.f, 0.f, 1.f, 0.16f), kCardText,
                      translate(rewarded ? "Ad_Rewarded" : "Ad_Interstitial"),
                      unit * 0.045f));
  // Spans 0.18 to 0.26 of the screen height, just below the card, which starts at 0.3.
  const Rect countdown{0.f, screen.y * 0.18f, screen.x, screen.y * 0.08f};
  out.push_back(Label(countdown, kLightText, CountdownText(rewarded, view.secondsLeft, view.rewardEarned, translate),
                      unit * 0.06f));
  // The rectangle comes from the network's view instead of being worked out here, so the drawn
  // button matches the one the network reports.
  out.push_back(Fill(view.closeButton, kCloseColour));
  out.push_back(Label(view.closeButton, kCloseText, "X", view.closeButton.height * 0.55f));
}

}  // namespace

std::string CountdownText(bool rewarded, float secondsLeft, bool rewardEarned, const Translate& translate) {
  // Rounds up, so 4.2 shows 5. The small subtraction keeps a value a hair above a whole number
  // from showing one more: 3.00005 gives 3, not 4. Negative time counts as 0.
  const std::string seconds = std::to_string(int(std::ceil(std::max(0.f, secondsLeft) - 1e-4f)));
  auto withSeconds = [&](std::string_view term) {
    std::string text = translate(term);
    // Only the first placeholder is replaced; a translation without one is returned as it is.
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, seconds);
    return text;
  };
  // The earned flag decides here, not the time, so a rewarded ad at 0 seconds still shows the
  // countdown text until the reward is earned.
  if (rewarded) return rewardEarned ? translate("Ad_RewardEarned") : withSeconds("Ad_RewardIn");
  return secondsLeft > 0.f ? withSeconds("Ad_Countdown") : translate("Ad_Label");
}

std::vector<OverlayShape> AdOverlayShapes(const AdNetwork& network, Vec2 screen, const Translate& translate) {
  std::vector<OverlayShape> out;
  if (network.VisibleBanner()) AddBanner(network.BannerRect(), translate, out);
  // Added after the banner, so the backdrop dims a banner that is visible at the same time.
  if (network.showing()) AddFullScreen(network, screen, translate, out);
  return out;
}

}  // namespace platform::sdl
