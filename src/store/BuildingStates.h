#pragma once
// The lock state of a building bought with gold; stored as a 32-bit integer in the shop layout records.
#include <cstdint>

enum class BuildingStates : std::int32_t {
  NotShow = 0,   ///< not yet offered: nothing of the building is visible
  NeedGold = 1,  ///< offered: the price tag is visible and the shop keeper can pay
  Show = 2,      ///< bought: the model is visible
};

/// True for the three values above (a stored record may hold anything).
constexpr bool IsBuildingStates(std::int64_t value) { return value >= 0 && value <= 2; }
