#include "warehouse/WarehouseData.h"

#include <nlohmann/json.hpp>

#include "core/RecordFields.h"

namespace {

/// The reason an entry is not a catalogue entry; empty when it is one.
std::string EntryProblem(const nlohmann::json& j) {
  if (!j.is_object()) return "is not an object";
  if (!j.contains("title") || !j.at("title").is_string()) return "has no text \"title\"";
  // The integer check comes before the range and sign tests below, which read these fields as
  // numbers.
  for (const char* field : {"type", "unitPrice", "price"})
    if (!j.contains(field) || !IsInt32(j.at(field))) return std::string("has no 32-bit \"") + field + "\"";
  if (!j.contains("unlock") || !j.at("unlock").is_boolean()) return "has no boolean \"unlock\"";
  if (!IsIntIn(j.at("type"), int(CommodityType::PHONE), int(CommodityType::SDGTV)))
    return "has a \"type\" that is not a product kind";
  // A negative price would pay the player for an unlock, or make a sale cost gold.
  for (const char* field : {"unitPrice", "price"})
    if (j.at(field).get<std::int64_t>() < 0) return std::string("has a negative \"") + field + "\"";
  return {};
}

// Every kind is looked up by customers, counters and the dialog: a catalogue without one stops those for good, and
// a kind listed twice would keep its second entry out of reach (and could not come back from the save).
std::string KindsProblem(const std::vector<CommodityData>& list) {
  std::vector<int> listedAt(CommodityKindCount + 1, -1);
  for (size_t i = 0; i < list.size(); ++i) {
    int& first = listedAt[size_t(list[i].type)];
    if (first >= 0)
      return "lists product kind " + std::to_string(int(list[i].type)) + " twice in \"commodityData\" (entries " +
             std::to_string(first) + " and " + std::to_string(i) + ")";
    first = int(i);
  }
  for (int kind = int(CommodityType::PHONE); kind <= int(CommodityType::SDGTV); ++kind)
    if (listedAt[size_t(kind)] < 0) return "has no entry of product kind " + std::to_string(kind) + " in \"commodityData\"";
  return {};
}

// Expects an entry for which EntryProblem returned an empty string; on another one, `at` or `get`
// would throw instead of giving a reason.
CommodityData ReadEntry(const nlohmann::json& j) {
  CommodityData data;
  data.title = j.at("title").get<std::string>();
  data.type = static_cast<CommodityType>(j.at("type").get<std::int32_t>());
  data.unitPrice = j.at("unitPrice").get<std::int32_t>();
  data.unlock = j.at("unlock").get<bool>();
  data.price = j.at("price").get<std::int32_t>();
  return data;
}

}  // namespace

nlohmann::json WarehouseData::ToJson() const {
  nlohmann::json list = nlohmann::json::array();
  // List order is kept, because lookups take the first entry of a kind.
  for (const CommodityData& c : commodityData)
    list.push_back({{"title", c.title},
                    {"type", static_cast<std::int32_t>(c.type)},
                    {"unitPrice", c.unitPrice},
                    {"unlock", c.unlock},
                    {"price", c.price}});
  return {{"commodityData", std::move(list)}};
}

std::optional<WarehouseData> WarehouseData::FromJson(const nlohmann::json& j, std::string& why) {
  if (!j.is_object()) {
    why = "is not an object";
    return std::nullopt;
  }
  if (!j.contains("commodityData") || !j.at("commodityData").is_array()) {
    why = "has no list \"commodityData\"";
    return std::nullopt;
  }
  WarehouseData data;
  const nlohmann::json& list = j.at("commodityData");
  if (!ReadEntries(list, "an entry", EntryProblem, ReadEntry, data.commodityData, why)) return std::nullopt;
  why = KindsProblem(data.commodityData);
  if (!why.empty()) return std::nullopt;
  return data;
}
