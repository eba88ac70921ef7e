#pragma once
// The product catalogue: every product kind with its title, the price a customer pays for one item, whether it is
// unlocked and the price of unlocking it. The same shape is the content asset and the saved record.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/Config.h"

/// One entry of the catalogue.
struct CommodityData {
  std::string title;                         ///< shown in the warehouse dialog for a kind without a localised name
  CommodityType type = CommodityType::NONE;  ///< a product kind, PHONE..SDGTV
  std::int32_t unitPrice = 0;                ///< gold a customer pays for one item
  bool unlock = false;                       ///< the kind can be sold
  std::int32_t price = 0;                    ///< gold the player pays to unlock the kind

  bool operator==(const CommodityData&) const = default;
};

/// The whole catalogue, in dialog order. Read from JSON (the content or the save) it lists every kind exactly once;
/// one built in code may list a kind twice or leave one out, and lookups then take the first entry of a kind.
struct WarehouseData {
  std::vector<CommodityData> commodityData;

  bool operator==(const WarehouseData&) const = default;

  /// {"commodityData": [{"title": "Phone", "type": 1, "unitPrice": 15, "unlock": true, "price": 0}, ...]}
  nlohmann::json ToJson() const;
  /// The catalogue from its JSON form; nullopt when it is not that form (a field missing or of the wrong type, a
  /// number outside 32 bits, a negative price, a kind outside PHONE..SDGTV, a kind missing or listed twice), with the
  /// reason in `why` ("has an entry ...").
  static std::optional<WarehouseData> FromJson(const nlohmann::json& j, std::string& why);
};
