#pragma once
// The waiter roster: who can be hired, at what price, and who is hired already. The same shape is the content
// asset and the saved record.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

enum class Profession : int { Waiter = 0 };
/// Picks the portrait.
enum class Gender : int { Male = 0, Female = 1 };

/// One roster entry.
struct WaiterDetails {
  std::string name;                        ///< the row's title
  std::string describe;                    ///< kept, not shown
  bool unlock = false;                     ///< hired
  std::int32_t recruitmentCost = 0;        ///< price in gold
  Profession profession = Profession::Waiter;
  Gender gender = Gender::Male;

  bool operator==(const WaiterDetails&) const = default;
};

/// The roster, in the order of the waiter objects and the dialog's rows.
struct WaiterData {
  std::vector<WaiterDetails> data;

  bool operator==(const WaiterData&) const = default;

  /// {"data": [{"name": "Mia", "describe": "...", "unlock": false, "recruitmentCost": 300, "profession": 0,
  /// "gender": 1}, ...]}
  nlohmann::json ToJson() const;
  /// The roster from its JSON form; nullopt when it is not that form (a field missing or of the wrong type, a cost
  /// that is negative or outside 32 bits, a profession or gender that is not one), with the reason in `why`.
  static std::optional<WaiterData> FromJson(const nlohmann::json& j, std::string& why);
  /// Why this stored roster cannot stand for the content's `roster`: it has another number of entries (entry i is
  /// the waiter object i, so a longer one offers waiters that do not exist and a shorter one never offers the last);
  /// empty when it can.
  std::string MismatchWith(const WaiterData& roster) const;
};
