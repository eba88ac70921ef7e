/*
 * Turns a shop's building lists into JSON and back, tolerating damage entry by entry. FromJson
 * passes each entry to ReadBuilding; one that cannot be read becomes an empty slot and its problem
 * is added to `why`, so the positions of the others hold. Only a value that is not an object
 * yields no record at all. WriteList stores an empty slot as null, which reads back as an empty
 * slot.
 */
#include "store/ShopData.h"

#include <nlohmann/json.hpp>

#include "core/RecordFields.h"

namespace {

constexpr const char* kLists[3] = {"areaData", "counterData", "decorateData"};

std::optional<BuildingData> ReadBuilding(const nlohmann::json& j, std::string& why) {
  if (!j.is_object()) {
    why = "is not an object";
    return std::nullopt;
  }
  for (const char* field : {"states", "requiredCost"})
    if (!j.contains(field) || !IsInt32(j.at(field))) {
      why = std::string("has no 32-bit \"") + field + "\"";
      return std::nullopt;
    }
  BuildingData data;
  // The id is optional: when it is missing or not a 32-bit integer the default stays and the entry
  // is still accepted.
  if (j.contains("id") && IsInt32(j.at("id"))) data.id = j.at("id").get<std::int32_t>();
  const auto states = j.at("states").get<std::int64_t>();
  // Checked before the cast, so a stored 3 is refused with a reason instead of becoming an enum
  // value without a name.
  if (!IsBuildingStates(states)) {
    why = "has a state " + std::to_string(states) + " that is not a building state";
    return std::nullopt;
  }
  data.states = static_cast<BuildingStates>(states);
  data.requiredCost = j.at("requiredCost").get<std::int32_t>();
  if (data.requiredCost < 0) {
    why = "has a negative \"requiredCost\"";
    return std::nullopt;
  }
  return data;
}

nlohmann::json WriteList(const std::vector<std::optional<BuildingData>>& list) {
  // Field by field rather than from braces: a braced object builds and copies a list of pairs first, and this is
  // written at every payment step.
  nlohmann::json out = nlohmann::json::array();
  for (const auto& b : list) {
    // Starts as null, which is what an empty slot stays; for a building the first use of [] turns
    // the null into an object.
    nlohmann::json& entry = out.emplace_back(nullptr);
    if (!b) continue;
    entry["id"] = b->id;
    entry["states"] = static_cast<std::int32_t>(b->states);
    entry["requiredCost"] = b->requiredCost;
  }
  return out;
}

void Note(std::string& why, const std::string& problem) { why += (why.empty() ? "" : "; ") + problem; }

}  // namespace

nlohmann::json ShopData::ToJson() const {
  return {{kLists[0], WriteList(areaData)}, {kLists[1], WriteList(counterData)}, {kLists[2], WriteList(decorateData)}};
}

std::optional<ShopData> ShopData::FromJson(const nlohmann::json& j, std::string& why) {
  // Cleared so that an empty `why` afterwards means that every list and entry was read.
  why.clear();
  if (!j.is_object()) {
    why = "is not an object";
    return std::nullopt;
  }
  ShopData data;
  std::vector<std::optional<BuildingData>>* lists[3] = {&data.areaData, &data.counterData, &data.decorateData};
  for (int i = 0; i < 3; ++i) {
    if (!j.contains(kLists[i]) || !j.at(kLists[i]).is_array()) {
      Note(why, std::string("has no list \"") + kLists[i] + "\"");
      continue;
    }
    const nlohmann::json& list = j.at(kLists[i]);
    for (size_t n = 0; n < list.size(); ++n) {
      std::string problem;
      lists[i]->push_back(ReadBuilding(list[n], problem));
      if (!lists[i]->back()) Note(why, std::string("\"") + kLists[i] + "\" entry " + std::to_string(n) + " " + problem);
    }
  }
  return data;
}
