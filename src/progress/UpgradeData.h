#pragma once
// The upgrades on sale at the upgrade console: three rows (the shop keeper's walking speed, the waiters' walking
// speed, the interval between two customers), each with five levels. The content asset gives each level's price
// and the factor it sets; the saved record ("UpgradeData") keeps the level bought per row.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

/// What a row improves.
enum class UpgradeKind : int { PlayerSpeed = 0, WaiterSpeed = 1, CustomerInterval = 2 };
inline constexpr int UpgradeKindCount = 3;
/// "PlayerSpeed", "WaiterSpeed" or "CustomerInterval".
const char* UpgradeKindName(UpgradeKind kind);

struct UpgradeRow {
  UpgradeKind kind = UpgradeKind::PlayerSpeed;
  std::string title;           ///< localisation term of the row's title
  std::string icon;            ///< sprite of the row's icon
  std::vector<int> prices;     ///< gold of level 1, 2, …
  std::vector<float> factors;  ///< factor on the base value at level 1, 2, … (level 0: 1)
  int Levels() const { return int(prices.size()); }
  /// The factor at `level` (0 … Levels()).
  float FactorAt(int level) const { return level <= 0 ? 1.f : factors[size_t(level - 1)]; }
};

/// The content asset: one row per kind, in UpgradeKind order.
struct UpgradeData {
  std::vector<UpgradeRow> rows;
  /// {"rows": [{"kind": 0, "title": "Upgrade_PlayerSpeed", "icon": "icon_speed", "prices": [..], "factors": [..]}]}
  /// nullopt with the reason in `why` when a field is missing or of the wrong type, a kind is repeated or missing,
  /// a price is negative, a factor not above 0, or prices and factors differ in number.
  static std::optional<UpgradeData> FromJson(const nlohmann::json& j, std::string& why);
};

/// The saved record: the level bought per row.
struct UpgradeLevels {
  std::vector<int> levels;
  nlohmann::json ToJson() const;
  /// {"levels": [0, 2, 1]}; nullopt when it is not that form or a level is negative.
  static std::optional<UpgradeLevels> FromJson(const nlohmann::json& j, std::string& why);
  /// Why these levels cannot stand for `data` (another number of rows, a level past a row's last); empty if they can.
  std::string MismatchWith(const UpgradeData& data) const;
};
