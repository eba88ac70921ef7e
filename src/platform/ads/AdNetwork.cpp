#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

// A phone's shorter side is 360 points: the density the banner sizes are given for, in portrait and in landscape.
constexpr float kPointsShorter = 360.f;
// The close button: a square of this share of the screen's shorter side (never under a fingertip's 44 pixels),
// this share inside the top-right corner of the ad's card. The card's top edge stands this share of the screen's
// height above the bottom, and its right edge this share of the width from the left: the middle of the screen,
// where a game keeps none of its buttons, so a tap meant for the close button that comes as the ad closes by
// itself lands on the store, which the next rule keeps from it.
constexpr float kCloseShare = 0.1f;
constexpr float kCloseMinimum = 44.f;
constexpr float kCloseMarginShare = 0.03f;
constexpr float kCardTopShare = 0.7f;
constexpr float kCardRightShare = 0.9f;


bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

// Matches the exact lower-case words; for other text it returns false and leaves `out` untouched.
bool ParseAdFill(const std::string& text, AdFill& out) {
  if (text == "fill") out = AdFill::Fill;
  else if (text == "fail") out = AdFill::Fail;
  else if (text == "none") out = AdFill::None;
  else return false;
  return true;
}

// An empty handler is ignored. A std::exception from the handler is logged here, so it does not
// cut short the frame step that raised the event.
void RaiseAdEvent(const std::function<void()>& handler) {
  if (!handler) return;
  const std::function<void()> call = handler;  // the handler may replace itself
  try {
    call();
  } catch (const std::exception& e) {
    Log::Line(std::string("ADS: ") + e.what());
  }
}

// --- The SDK's operations ---------------------------------------------------------------------------------------

void AdNetwork::Initialize(std::function<void(const std::string&)> onComplete) {
  // With this setting onComplete is dropped and never called, as from a network that does not
  // respond.
  if (settings.fill == AdFill::None) {
    Log::Line("ADS: house ad network starting; it will not answer");
    return;
  }
  Log::Line("ADS: house ad network starting (house ads, no server)");
  // Queued instead of called here, so the caller gets its answer from a later frame step, after
  // Initialize has returned.
  RunOnMainThread([onComplete = std::move(onComplete)] {
    Log::Line("ADS: house ad network ready");
    if (onComplete) onComplete("ready");
  });
}

void AdNetwork::RunOnMainThread(std::function<void()> action) { handedOver_.push_back(std::move(action)); }

void AdNetwork::StartLoad(AdObject& ad) {
  switch (ad.format()) {
    case AdFormat::Banner: ++stats_.bannerRequests; break;
    case AdFormat::Interstitial: ++stats_.interstitialRequests; break;
    case AdFormat::Rewarded: ++stats_.rewardedRequests; break;
  }
  Report(ad, "loading");
  // A banner is registered before its load is answered, and even when no answer will come, so
  // BannerRect can reserve its strip from the start.
  if (ad.format() == AdFormat::Banner) AddBanner(static_cast<BannerView&>(ad));
  if (settings.fill == AdFill::None) return;
  // The shared pointer keeps the ad alive until its load is completed or forgotten. The due time
  // is on the unscaled clock, so loading goes on while game time is frozen.
  loads_.push_back(PendingLoad{ad.shared_from_this(), now() + settings.loadSeconds});
}

void AdNetwork::AddBanner(BannerView& banner) {
  // Testing expired() first keeps lock() from yielding a null pointer here. New banners go to the
  // back, which VisibleBanner relies on to find the newest.
  std::erase_if(banners_, [](const std::weak_ptr<BannerView>& b) { return b.expired() || b.lock()->destroyed(); });
  banners_.push_back(std::static_pointer_cast<BannerView>(banner.shared_from_this()));
}

// Drops the network's own hold on an ad: its pending loads and its place on show. No closed event
// is raised and closedEarly is not counted.
void AdNetwork::Forget(AdObject& ad) {
  std::erase_if(loads_, [&](const PendingLoad& p) { return p.ad.get() == &ad; });
  if (showing_.get() == &ad) {
    Report(ad, "destroyed while on show");
    showing_.reset();
  }
}

bool AdNetwork::ShowFullScreen(AdObject& ad) {
  if (!ad.IsLoaded()) {
    Report(ad, "is not loaded; nothing shown");
    return false;
  }
  if (showing_) {
    Report(ad, "cannot show over another full-screen ad");
    return false;
  }
  // Both refusals above leave the ad and the counters unchanged. From here on the per-show state
  // is reset; opened_ being false makes the next StepFullScreen raise the opening event, outside
  // this call.
  ad.state_ = AdObject::State::Shown;
  showing_ = ad.shared_from_this();
  opened_ = false;
  shownFor_ = 0.f;
  earned_ = false;
  // A press that began on an earlier ad's close button must not close this one.
  pressedClose_.clear();
  ++(ad.format() == AdFormat::Rewarded ? stats_.rewardedShown : stats_.interstitialsShown);
  Report(ad, "shown");
  return true;
}

void AdNetwork::Report(const AdObject& ad, const std::string& what) const {
  const std::string unit = ad.adUnitId().empty() ? "(no ad unit id)" : ad.adUnitId();
  Log::Line(std::string("ADS: ") + AdFormatName(ad.format()) + " " + unit + " " + what);
}

// --- What shows -------------------------------------------------------------------------------------------------

float AdNetwork::BannerHeight(int width, int height) {
  const float pixelsPerPoint = float(std::min(width, height)) / kPointsShorter;
  const float pointsHigh = float(height) / pixelsPerPoint;
  const float points = pointsHigh <= 400.f ? 32.f : pointsHigh <= 720.f ? 50.f : 90.f;
  return std::round(points * pixelsPerPoint);
}

Rect AdNetwork::BannerRect() const {
  // One banner that is neither destroyed nor hidden is enough to reserve the strip; whether it has
  // loaded is not asked. Several banners share the same strip.
  for (const auto& weak : banners_) {
    const std::shared_ptr<BannerView> banner = weak.lock();
    if (banner && !banner->destroyed() && !banner->hidden())
      return Rect{0.f, 0.f, float(engine_.screen.width), BannerHeight(engine_.screen.width, engine_.screen.height)};
  }
  return Rect{};
}

const BannerView* AdNetwork::VisibleBanner() const {
  // Walks from the back, so the banner added last wins. The network holds banners weakly, so the
  // returned pointer lasts only as long as another owner keeps the banner.
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
    const std::shared_ptr<BannerView> banner = it->lock();
    if (banner && banner->visible()) return banner.get();
  }
  return nullptr;
}

float AdNetwork::CountdownSeconds() const {
  return showing_ && showing_->format() == AdFormat::Rewarded ? settings.rewardedSeconds
                                                              : settings.interstitialSeconds;
}

FullScreenAdView AdNetwork::FullScreenView() const {
  FullScreenAdView view;
  if (!showing_) return view;
  view.format = showing_->format();
  view.secondsLeft = std::max(0.f, CountdownSeconds() - shownFor_);
  view.rewardEarned = earned_;
  view.closeButton = CloseButton(engine_.screen.width, engine_.screen.height);
  return view;
}

Rect AdNetwork::CloseButton(int width, int height) {
  const float w = float(width), h = float(height);
  const float shorter = std::min(w, h);
  const float side = std::max(kCloseMinimum, kCloseShare * shorter);
  const float margin = kCloseMarginShare * shorter;
  return Rect{w * kCardRightShare - margin - side, h * kCardTopShare - margin - side, side, side};
}

bool AdNetwork::CloseFullScreen() {
  if (!showing_) return false;
  Close(shownFor_ < CountdownSeconds());
  return true;
}

// --- The frame step ---------------------------------------------------------------------------------------------

void AdNetwork::OnInput() {
  RunHandedOver();
  CompleteLoads();
  StepFullScreen();
  if (!showing_) KeepPressesAfterClose();
  engine_.screen.bottomInset = BannerRect().height;
}

double AdNetwork::now() const { return engine_.time.unscaledTime; }

void AdNetwork::RunHandedOver() {
  std::vector<std::function<void()>> actions;
  actions.swap(handedOver_);  // those handed over meanwhile run in the next step
  for (const auto& action : actions) RaiseAdEvent(action);
}

void AdNetwork::CompleteLoads() {
  std::vector<std::shared_ptr<AdObject>> due;
  // Due ads are collected first and completed after the erase, so a load started during completion
  // does not change loads_ while it is being walked.
  std::erase_if(loads_, [&](const PendingLoad& p) {
    if (p.due > now() + 1e-9) return false;
    due.push_back(p.ad);
    return true;
  });
  // Destruction is tested just before each completion, because completing one ad may destroy
  // another that has already left loads_, where Forget cannot find it.
  for (const auto& ad : due)
    // An ad without an ad unit id is a malformed request, which no network fills.
    if (!ad->destroyed()) ad->CompleteLoad(settings.fill == AdFill::Fill && !ad->adUnitId().empty());
}

void AdNetwork::StepFullScreen() {
  if (!showing_) return;
  // This copy keeps the ad alive through its handlers, even if one of them closes it.
  const std::shared_ptr<AdObject> ad = showing_;
  if (!opened_) {
    // The first step only opens the ad; shownFor_ stays 0 and starts growing in the next frame.
    opened_ = true;
    // A finger that was on the game (the joystick) is lifted: the ad covers it now.
    engine_.System<UiSystem>().CancelPointers();
    ad->RaiseOpening();
  } else {
    shownFor_ += engine_.time.unscaledDeltaTime;
  }
  if (showing_ != ad) return;
  TakePointer();
  if (showing_ != ad) return;
  // earned_ limits the reward to once per show. The 1e-6 slack keeps float rounding in the summed
  // frame times from delaying it by a frame.
  if (!earned_ && ad->format() == AdFormat::Rewarded && shownFor_ + 1e-6f >= CountdownSeconds()) {
    earned_ = true;
    ++stats_.rewardsEarned;
    Report(*ad, "reward earned");
    ad->RaiseEarnedReward();
  }
  // Checked again because the reward handler may have closed the ad. With a 5 second countdown and
  // 3 seconds of autoCloseSeconds, an ad left alone closes at 8.
  if (showing_ == ad && shownFor_ + 1e-6f >= CountdownSeconds() + settings.autoCloseSeconds) Close(false);
}

// Nothing under a full-screen ad sees the pointer; a press that goes down and up on the close button closes it.
void AdNetwork::TakePointer() {
  const Rect close = FullScreenView().closeButton;
  for (const PointerEvent& e : engine_.input.TakePointerEvents()) {
    if (!showing_) return;  // later events of the frame went to the ad that was there
    if (e.kind == PointerEvent::Kind::Down) {
      if (close.Contains(e.screen)) pressedClose_.push_back(e.pointerId);
      if (!Contains(pressedOnAd_, e.pointerId)) pressedOnAd_.push_back(e.pointerId);
    }
    if (e.kind != PointerEvent::Kind::Up) continue;
    std::erase(pressedOnAd_, e.pointerId);
    const bool onClose = Contains(pressedClose_, e.pointerId) && close.Contains(e.screen);
    std::erase(pressedClose_, e.pointerId);
    if (onClose) Close(shownFor_ < CountdownSeconds());
  }
}

// A press that began on the ad, or in the moments after it closed, is kept from the game to its end: a finger that
// reached for the close button as the ad closed by itself must not open what lies under it.
void AdNetwork::KeepPressesAfterClose() {
  const bool justClosed = now() - closedAt_ < AdNetwork::kAfterCloseSeconds;
  if (!justClosed && pressedOnAd_.empty()) return;
  for (const PointerEvent& e : engine_.input.TakePointerEvents()) {
    bool keep = Contains(pressedOnAd_, e.pointerId);
    if (e.kind == PointerEvent::Kind::Down && justClosed && !keep) {
      pressedOnAd_.push_back(e.pointerId);
      keep = true;
    }
    if (e.kind == PointerEvent::Kind::Up) std::erase(pressedOnAd_, e.pointerId);
    if (!keep) engine_.input.QueuePointer(e);
  }
}

void AdNetwork::Close(bool early) {
  const std::shared_ptr<AdObject> ad = showing_;
  showing_.reset();
  closedAt_ = now();
  if (early) ++stats_.closedEarly;
  Report(*ad, early ? "closed before its countdown ended" : "closed");
  ad->RaiseClosed();
}

}  // namespace platform
