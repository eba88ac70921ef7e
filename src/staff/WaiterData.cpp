/*
 * Converts the waiter roster to and from JSON and compares the sizes of two rosters. On reading,
 * EntryProblem names what is wrong with an entry and ReadEntry converts one that has passed;
 * ReadEntries applies them to the list. A failure comes back as an empty optional with the reason
 * in why.
 */
#include "staff/WaiterData.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "core/RecordFields.h"

namespace {

/// The reason an entry is not a roster entry; empty when it is one.
std::string EntryProblem(const nlohmann::json& j) {
  if (!j.is_object()) return "is not an object";
  for (const char* field : {"name", "describe"})
    if (!j.contains(field) || !j.at(field).is_string()) return std::string("has no text \"") + field + "\"";
  if (!j.contains("unlock") || !j.at("unlock").is_boolean()) return "has no boolean \"unlock\"";
  // The upper bound is the largest std::int32_t, so the cost fits the field that ReadEntry fills.
  if (!j.contains("recruitmentCost") || !IsIntIn(j.at("recruitmentCost"), 0, std::numeric_limits<std::int32_t>::max()))
    return "has no \"recruitmentCost\" from 0 to 2147483647";
  // The range runs from 0 to 0, so 0 is the one profession accepted; a further one needs this
  // bound raised.
  if (!j.contains("profession") || !IsIntIn(j.at("profession"), 0, 0)) return "has a \"profession\" that is not one";
  if (!j.contains("gender") || !IsIntIn(j.at("gender"), 0, 1)) return "has a \"gender\" that is not one";
  return {};
}

// Expects an entry that EntryProblem found nothing wrong with: at() and get() throw on a missing
// key or a wrong type.
WaiterDetails ReadEntry(const nlohmann::json& j) {
  WaiterDetails details;
  details.name = j.at("name").get<std::string>();
  details.describe = j.at("describe").get<std::string>();
  details.unlock = j.at("unlock").get<bool>();
  details.recruitmentCost = j.at("recruitmentCost").get<std::int32_t>();
  details.profession = static_cast<Profession>(j.at("profession").get<int>());
  details.gender = static_cast<Gender>(j.at("gender").get<int>());
  return details;
}

}  // namespace

nlohmann::json WaiterData::ToJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const WaiterDetails& w : data)
    list.push_back({{"name", w.name},
                    {"describe", w.describe},
                    {"unlock", w.unlock},
                    {"recruitmentCost", w.recruitmentCost},
                    {"profession", static_cast<int>(w.profession)},
                    {"gender", static_cast<int>(w.gender)}});
  // Writes the same shape that FromJson reads: an object whose "data" holds the list.
  return {{"data", std::move(list)}};
}

std::string WaiterData::MismatchWith(const WaiterData& roster) const {
  // Only the counts are compared, so two lists of 3 match whatever they hold, while 2 against 3
  // gives a reason.
  if (data.size() == roster.data.size()) return {};
  return "holds " + std::to_string(data.size()) + " waiters where the roster has " + std::to_string(roster.data.size());
}

std::optional<WaiterData> WaiterData::FromJson(const nlohmann::json& j, std::string& why) {
  if (!j.is_object() || !j.contains("data") || !j.at("data").is_array()) {
    why = "has no list \"data\"";
    return std::nullopt;
  }
  WaiterData roster;
  const nlohmann::json& list = j.at("data");
  if (!ReadEntries(list, "an entry", EntryProblem, ReadEntry, roster.data, why)) return std::nullopt;
  return roster;
}
