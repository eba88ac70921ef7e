#pragma once
// What a balance report shows of one run: the figures sampled over game time, the purchases and the bot's errands.
#include <array>
#include <string>
#include <vector>

/// The store's running figures at one moment of game time.
struct BalanceSample {
  double seconds = 0.0;     ///< game seconds since the engine started
  long long gold = 0;       ///< the balance
  long long earned = 0;     ///< gold earned so far, rewards included
  std::array<int, 5> soldByKind{};  ///< customers served so far, by kind PHONE..SDGTV
  int served = 0;           ///< customers served so far
  int turnedAway = 0;       ///< customers so far who found every counter point taken
};

/// One thing bought: a building paid off, a waiter hired, a product kind unlocked or a level of an upgrade.
struct BalancePurchase {
  enum class Kind { Building, Waiter, Product, Upgrade };
  double seconds = 0.0;  ///< game seconds when it was seen bought
  Kind kind = Kind::Building;
  std::string what;      ///< the building's object name, the waiter's name, the kind's title or the upgrade's
                         ///< kind and level ("PlayerSpeed 2")
  long long price = 0;   ///< its price when first seen, in gold
};

/// A stretch of game time the bot spent on one errand.
struct BalanceErrand {
  double from = 0.0, to = 0.0;  ///< game seconds
  std::string errand;           ///< "Buy", "Serve", "Fetch", "Collect" or "Purchase"
};

struct BalanceRecord {
  std::vector<BalanceSample> samples;     ///< in time order
  std::vector<BalancePurchase> purchases; ///< in time order
  std::vector<BalanceErrand> errands;     ///< in time order; idle stretches are left out
  bool botPlayed = false;
};

/// "building", "waiter", "product" or "upgrade".
const char* PurchaseKindName(BalancePurchase::Kind kind);
