/*
 * Parses and checks the two JSON forms of the upgrades, the rows on sale and the levels bought.
 * Both parsers stop at the first problem and return nullopt with a reason, so a caller gets
 * checked data or none. MismatchWith is a separate step, since a record can be well formed and
 * still not fit the rows.
 */
#include "progress/UpgradeData.h"

#include <nlohmann/json.hpp>

const char* UpgradeKindName(UpgradeKind kind) {
  switch (kind) {
    case UpgradeKind::PlayerSpeed: return "PlayerSpeed";
    case UpgradeKind::WaiterSpeed: return "WaiterSpeed";
    case UpgradeKind::CustomerInterval: return "CustomerInterval";
  }
  return "?";
}

namespace {

bool IsSmallInt(const nlohmann::json& j) {
  // The type test comes first because get would cut 2.5 to 2 and throw on a text. Comparing as
  // long long keeps 3000000000 from wrapping into the int range.
  return j.is_number_integer() && j.get<long long>() >= 0 && j.get<long long>() <= 2147483647;
}

std::string RowProblem(const nlohmann::json& j, UpgradeRow& row) {
  if (!j.is_object()) return "has a row that is not an object";
  // Each contains test has to precede its j[...], as reading a missing key of a const object is
  // undefined. A kind of 3 or -1 ends here, so the cast to UpgradeKind below yields a named value.
  if (!j.contains("kind") || !IsSmallInt(j["kind"]) || j["kind"].get<int>() >= UpgradeKindCount)
    return "has a row without a known \"kind\"";
  for (const char* field : {"title", "icon"})
    if (!j.contains(field) || !j[field].is_string()) return std::string("has a row without a text \"") + field + "\"";
  if (!j.contains("prices") || !j["prices"].is_array() || !j.contains("factors") || !j["factors"].is_array())
    return "has a row without \"prices\" and \"factors\" lists";
  // Empty lists are refused as well, so a parsed row has at least one level.
  if (j["prices"].size() != j["factors"].size() || j["prices"].empty())
    return "has a row whose prices and factors differ in number";
  row.kind = UpgradeKind(j["kind"].get<int>());
  row.title = j["title"].get<std::string>();
  row.icon = j["icon"].get<std::string>();
  for (const auto& price : j["prices"]) {
    if (!IsSmallInt(price)) return "has a price that is not a whole number from 0 to 2147483647";
    row.prices.push_back(price.get<int>());
  }
  for (const auto& factor : j["factors"]) {
    if (!factor.is_number() || factor.get<double>() <= 0.0) return "has a factor that is not above 0";
    row.factors.push_back(factor.get<float>());
  }
  return "";
}

}  // namespace

std::optional<UpgradeData> UpgradeData::FromJson(const nlohmann::json& j, std::string& why) {
  if (!j.is_object() || !j.contains("rows") || !j["rows"].is_array()) {
    why = "has no \"rows\" list";
    return std::nullopt;
  }
  UpgradeData data;
  std::vector<bool> seen(UpgradeKindCount, false);
  for (const auto& entry : j["rows"]) {
    UpgradeRow row;
    if (why = RowProblem(entry, row); !why.empty()) return std::nullopt;
    if (seen[size_t(row.kind)]) {
      why = "lists the kind " + std::string(UpgradeKindName(row.kind)) + " twice";
      return std::nullopt;
    }
    seen[size_t(row.kind)] = true;
    data.rows.push_back(std::move(row));
  }
  // Repeated and unknown kinds are already refused, so the right count proves that each kind is
  // present.
  if (data.rows.size() != size_t(UpgradeKindCount)) {
    why = "does not list every kind of upgrade";
    return std::nullopt;
  }
  return data;
}

nlohmann::json UpgradeLevels::ToJson() const { return {{"levels", levels}}; }

std::optional<UpgradeLevels> UpgradeLevels::FromJson(const nlohmann::json& j, std::string& why) {
  if (!j.is_object() || !j.contains("levels") || !j["levels"].is_array()) {
    why = "has no \"levels\" list";
    return std::nullopt;
  }
  UpgradeLevels out;
  for (const auto& level : j["levels"]) {
    // The upper limit depends on the row and is left to MismatchWith.
    if (!IsSmallInt(level)) {
      why = "has a level that is not a whole number from 0";
      return std::nullopt;
    }
    out.levels.push_back(level.get<int>());
  }
  return out;
}

std::string UpgradeLevels::MismatchWith(const UpgradeData& data) const {
  // Equal sizes are needed before the loop indexes both lists. A level equal to Levels() is valid
  // and means fully bought: of five levels, 5 passes and 6 does not.
  if (levels.size() != data.rows.size()) return "has another number of rows than the upgrades on sale";
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i] > data.rows[i].Levels()) return "has a level past the last of its row";
  return "";
}
