#pragma once
#include <array>

#include "core/Config.h"

// Running counts of the customers of one game, kept for the headless summary. Reached through
// `engine.Service<CustomerTally>()`, so it lives and dies with the engine.
struct CustomerTally {
  int spawned = 0;     ///< customers taken from the pool, walk-in and fixed
  int fixed = 0;       ///< of those, placed at a counter point when the shop started
  int served = 0;      ///< paid after their check ring filled
  int turnedAway = 0;  ///< found every counter point taken at the entrance
  int leftEmptyHanded = 0;  ///< reached their point in a shop with no active product counter
  std::array<int, CommodityKindCount> soldByKind{};  ///< of the served, those who bought each kind, PHONE..SDGTV
};
