/*
 * Converts the floor's money between FloorPile values and JSON. ToJson writes each pile as a row
 * of five numbers, and FromJson hands PileProblem and ReadPile to ReadEntries to check and read
 * such rows. The three functions share one column order, so a change to it must be made in all of
 * them.
 */
#include "player/FloorMoneyData.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/RecordFields.h"

namespace {

// Works in double, so 1.23456 becomes 1235 / 1000 = 1.235 without the extra digits a float would
// show once widened.
double ToMillimetre(float v) { return std::round(double(v) * 1000.0) / 1000.0; }

bool IsPlace(const nlohmann::json& j) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  // The limit itself still counts as a place, on either side of the origin.
  return std::isfinite(v) && std::abs(v) <= FloorMoneyData::PlaceLimit;
}

std::string PileProblem(const nlohmann::json& j) {
  // Checked first, because the indexing below needs all five elements to exist.
  if (!j.is_array() || j.size() != 5) return "is not five numbers";
  for (int axis = 0; axis < 3; ++axis)
    if (!IsPlace(j[size_t(axis)])) return "has a spot that is not a place on the floor";
  if (!IsIntIn(j[3], 0, std::numeric_limits<std::int32_t>::max())) return "has a price that is not a whole amount";
  if (!IsIntIn(j[4], 1, std::numeric_limits<std::int32_t>::max())) return "has a stack that is not a count";
  return {};
}

// Checks nothing itself: it relies on PileProblem having accepted the row, as get would convert an
// oversized number without complaint.
FloorPile ReadPile(const nlohmann::json& j) {
  return {{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}, j[3].get<std::int32_t>(),
          j[4].get<std::int32_t>()};
}

}  // namespace

std::int64_t FloorMoneyData::Total() const {
  // Two piles of 2000000000 already come to 4000000000, more than 32 bits hold.
  std::int64_t total = 0;
  for (const FloorPile& pile : piles) total += pile.price;
  return total;
}

nlohmann::json FloorMoneyData::ToJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const FloorPile& pile : piles) {
    nlohmann::json& entry = list.emplace_back(nlohmann::json::array());
    entry.push_back(ToMillimetre(pile.spot.x));
    entry.push_back(ToMillimetre(pile.spot.y));
    entry.push_back(ToMillimetre(pile.spot.z));
    entry.push_back(pile.price);
    entry.push_back(pile.stack);
  }
  nlohmann::json out = nlohmann::json::object();
  out["piles"] = std::move(list);
  return out;
}

std::optional<FloorMoneyData> FloorMoneyData::FromJson(const nlohmann::json& j, std::string& why) {
  why.clear();
  if (!j.is_object() || !j.contains("piles") || !j.at("piles").is_array()) {
    why = "has no list \"piles\"";
    return std::nullopt;
  }
  FloorMoneyData data;
  // When ReadEntries fails, the piles read so far are dropped with data, so the caller gets a
  // whole record or none.
  if (!ReadEntries(j.at("piles"), "pile", PileProblem, ReadPile, data.piles, why)) return std::nullopt;
  return data;
}
