#pragma once
// The money lying on the store's floor, as the save store keeps it ("FloorMoney"): every pile with the spot where it
// lies, its worth and how many piles were joined into it. A pile the shop keeper has picked up stays listed until its
// coin has reached the balance, so that the gold is in exactly one of the two places at every commit.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Math.h"

struct FloorPile {
  platform::Vec3 spot;     ///< world position where it lies (or will, once its flight lands)
  std::int32_t price = 0;  ///< gold it is worth, 0 or more
  std::int32_t stack = 1;  ///< piles it holds: 1, and one more for every pile joined into it

  bool operator==(const FloorPile&) const = default;
};

struct FloorMoneyData {
  std::vector<FloorPile> piles;

  bool operator==(const FloorMoneyData&) const = default;

  /// Gold of every pile together (64-bit: many piles can hold more than a balance).
  std::int64_t Total() const;

  /// {"piles": [[x, y, z, price, stack], ...]}, the spot to the millimetre (money on a floor needs no finer place,
  /// and the record is written with every sale).
  nlohmann::json ToJson() const;
  /// The record from its JSON form; nullopt when it is not that form (not an object, no list, an entry that is not
  /// five numbers, a spot that is not finite or lies beyond PlaceLimit, a price outside 0..2^31-1, a stack below 1),
  /// with the reason in `why` ("has pile 3 that ...").
  static std::optional<FloorMoneyData> FromJson(const nlohmann::json& j, std::string& why);

  /// No store is this large: a spot farther from the origin in any axis is damage, not a place.
  static constexpr float PlaceLimit = 100000.f;
};
