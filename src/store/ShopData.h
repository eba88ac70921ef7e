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

/// The record of one shop: one entry per child of "Areas", "Counters" and "Decorates", in child order. An entry of
/// a stored record that could not be read is empty: its building keeps what the content gives it.
struct ShopData {
  std::vector<std::optional<BuildingData>> areaData;
  std::vector<std::optional<BuildingData>> counterData;
  std::vector<std::optional<BuildingData>> decorateData;

  /// {"areaData": [{"id": 1, "states": 2, "requiredCost": 0}, ...], "counterData": [...], "decorateData": [...]}
  nlohmann::json ToJson() const;
  /// What can be read of the JSON form: nullopt when it is not an object; otherwise the record, a list that is
  /// missing or not a list read as empty and an entry that is not a building (a field missing, a number outside
  /// 32 bits, a state outside BuildingStates, a negative price) left empty. `why` then says what could not be read
  /// ("has no list \"areaData\"; \"counterData\" entry 2 has a negative \"requiredCost\""), "" when everything could.
  static std::optional<ShopData> FromJson(const nlohmann::json& j, std::string& why);
};
