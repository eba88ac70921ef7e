#pragma once
// A dialog row that offers something for gold (a waiter to hire, a product kind to unlock). Layout under the row:
// "Hired" (shown once bought) and "Hire" (shown until then) with the buy button "Hire/Upgrade", its price label
// "Hire/Upgrade/Text", and the advertisement button "Hire/LookAds". Missing parts throw platform::ContentError.
#include <functional>

namespace platform {
class SceneObject;
}

/// Shows "Hired" and hides "Hire" when `bought`, the other way round otherwise.
void ShowOfferBought(platform::SceneObject& row, bool bought);
/// The price label shows "$" and `price` (no grouping), white with the buy button interactable when `gold` covers
/// the price, red with the button inert otherwise; the listeners code added to the buy button are replaced by
/// `buy`, those of the advertisement button by `lookAds`. Affordability is decided here, once: the caller fills
/// the row again when it should change.
void InitOfferPrice(platform::SceneObject& row, int price, int gold, std::function<void()> buy,
                    std::function<void()> lookAds);
