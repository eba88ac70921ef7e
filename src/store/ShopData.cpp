#include "store/ShopData.h"

#include <nlohmann/json.hpp>

#include "core/RecordFields.h"

namespace {

constexpr const char* kLists[3] = {"areaData", "counterData", "decorateData"};

std::optional<BuildingData> ReadBuilding(const nlohmann::json& j, std::string& why) {
  if (!j.is_object()) {
    why = "has an entry that is not an object";
    return std::nullopt;
  }
  for (const char* field : {"states", "requiredCost"})
    if (!j.contains(field) || !IsInt32(j.at(field))) {
      why = std::string("has an entry without a 32-bit \"") + field + "\"";
      return std::nullopt;
    }
  BuildingData data;
  if (j.contains("id") && IsInt32(j.at("id"))) data.id = j.at("id").get<std::int32_t>();
  const auto states = j.at("states").get<std::int64_t>();
  if (!IsBuildingStates(states)) {
    why = "has a state " + std::to_string(states) + " that is not a building state";
    return std::nullopt;
  }
  data.states = static_cast<BuildingStates>(states);
  data.requiredCost = j.at("requiredCost").get<std::int32_t>();
  return data;
}

nlohmann::json WriteList(const std::vector<BuildingData>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const BuildingData& b : list)
    out.push_back({{"id", b.id}, {"states", static_cast<std::int32_t>(b.states)}, {"requiredCost", b.requiredCost}});
  return out;
}

}  // namespace

nlohmann::json ShopData::ToJson() const {
  return {{kLists[0], WriteList(areaData)}, {kLists[1], WriteList(counterData)}, {kLists[2], WriteList(decorateData)}};
}

std::optional<ShopData> ShopData::FromJson(const nlohmann::json& j, std::string& why) {
  if (!j.is_object()) {
    why = "is not an object";
    return std::nullopt;
  }
  ShopData data;
  std::vector<BuildingData>* lists[3] = {&data.areaData, &data.counterData, &data.decorateData};
  for (int i = 0; i < 3; ++i) {
    if (!j.contains(kLists[i]) || !j.at(kLists[i]).is_array()) {
      why = std::string("has no list \"") + kLists[i] + "\"";
      return std::nullopt;
    }
    for (const auto& entry : j.at(kLists[i])) {
      auto building = ReadBuilding(entry, why);
      if (!building) {
        why = std::string("\"") + kLists[i] + "\" " + why;
        return std::nullopt;
      }
      lists[i]->push_back(*building);
    }
  }
  return data;
}
