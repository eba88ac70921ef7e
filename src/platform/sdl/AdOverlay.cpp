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

OverlayShape Fill(Rect rect, Color colour) { return {rect, colour, {}, 0}; }
OverlayShape Label(Rect rect, Color colour, std::string text, float size) {
  return {rect, colour, std::move(text), std::max(8, int(std::lround(size)))};
}

void AddBanner(const Rect& strip, const Translate& translate, std::vector<OverlayShape>& out) {
  out.push_back(Fill(strip, kBannerColour));
  out.push_back(Label(strip, kLightText, translate("Ad_Banner"), strip.height * 0.3f));
}

void AddFullScreen(const AdNetwork& network, Vec2 screen, const Translate& translate, std::vector<OverlayShape>& out) {
  const FullScreenAdView view = network.FullScreenView();
  const bool rewarded = view.format == AdFormat::Rewarded;
  const float unit = std::min(screen.x, screen.y);
  out.push_back(Fill({0.f, 0.f, screen.x, screen.y}, kBackdropColour));
  const Rect card{screen.x * 0.1f, screen.y * 0.3f, screen.x * 0.8f, screen.y * 0.4f};
  out.push_back(Fill(card, kCardColour));
  out.push_back(Label({card.x, card.y + card.height * 0.55f, card.width, card.height * 0.3f}, kCardText,
                      translate("Ad_Title"), unit * 0.09f));
  out.push_back(Label({card.x, card.y + card.height * 0.25f, card.width, card.height * 0.25f}, kCardText,
                      translate(rewarded ? "Ad_Rewarded" : "Ad_Interstitial"), unit * 0.045f));
  const Rect countdown{0.f, screen.y * 0.18f, screen.x, screen.y * 0.08f};
  out.push_back(Label(countdown, kLightText, CountdownText(rewarded, view.secondsLeft, view.rewardEarned, translate),
                      unit * 0.06f));
  out.push_back(Fill(view.closeButton, kCloseColour));
  out.push_back(Label(view.closeButton, kCloseText, "X", view.closeButton.height * 0.55f));
}

}  // namespace

std::string CountdownText(bool rewarded, float secondsLeft, bool rewardEarned, const Translate& translate) {
  const std::string seconds = std::to_string(int(std::ceil(std::max(0.f, secondsLeft) - 1e-4f)));
  auto withSeconds = [&](std::string_view term) {
    std::string text = translate(term);
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, seconds);
    return text;
  };
  if (rewarded) return rewardEarned ? translate("Ad_RewardEarned") : withSeconds("Ad_RewardIn");
  return secondsLeft > 0.f ? withSeconds("Ad_Countdown") : translate("Ad_Label");
}

std::vector<OverlayShape> AdOverlayShapes(const AdNetwork& network, Vec2 screen, const Translate& translate) {
  std::vector<OverlayShape> out;
  if (network.VisibleBanner()) AddBanner(network.BannerRect(), translate, out);
  if (network.showing()) AddFullScreen(network, screen, translate, out);
  return out;
}

}  // namespace platform::sdl
