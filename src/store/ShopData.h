#pragma once
// The saved layout of one shop: the state and remaining price of each of its buildings, group by group, in child
// order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "store/BuildingStates.h"

/// One building of a saved layout.
struct BuildingData {
  std::int32_t id = 0;  ///< instance id of the building's object when saved; written, never read back
  BuildingStates states = BuildingStates::NotShow;
  std::int32_t requiredCost = 0;
};

/// The record of one shop: one entry per child of "Areas", "Counters" and "Decorates", in child order.
struct ShopData {
  std::vector<BuildingData> areaData;
  std::vector<BuildingData> counterData;
  std::vector<BuildingData> decorateData;

  /// {"areaData": [{"id": 1, "states": 2, "requiredCost": 0}, ...], "counterData": [...], "decorateData": [...]}
  nlohmann::json ToJson() const;
  /// The record from its JSON form; nullopt when it is not that form (a list or field missing, a number outside
  /// 32 bits, a state outside BuildingStates), with the reason in `why` ("has no list \"areaData\"").
  static std::optional<ShopData> FromJson(const nlohmann::json& j, std::string& why);
};
