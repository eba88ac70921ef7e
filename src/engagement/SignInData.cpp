/*
 * Turns the sign-in record into JSON and back. FromJson first has RecordProblem check the outer
 * fields, then hands the day list to ReadEntries with DayProblem as the check and ReadDay as the
 * reader. The checks are there because the typed reads throw on a missing field or a wrong type
 * and would narrow a large number silently. A failure at either stage yields no record, only the
 * reason in `why`.
 */
#include "engagement/SignInData.h"

#include <nlohmann/json.hpp>

#include "core/RecordFields.h"
#include "engagement/EngagementDay.h"

namespace {

/// The reason an entry is not a day; empty when it is one.
std::string DayProblem(const nlohmann::json& j) {
  if (!j.is_object()) return "is not an object";
  // Presence is tested before type because `at` throws on a missing key.
  if (!j.contains("dayMessage") || !j.at("dayMessage").is_string()) return "has no text \"dayMessage\"";
  for (const char* field : {"type", "num"})
    if (!j.contains(field) || !IsInt32(j.at(field))) return std::string("has no 32-bit \"") + field + "\"";
  if (!j.contains("isReceived") || !j.at("isReceived").is_boolean()) return "has no boolean \"isReceived\"";
  // Reading into 64 bits keeps the comparison exact; Gold, 0, is the one type accepted, so the
  // cast in ReadDay gets a declared value.
  if (j.at("type").get<std::int64_t>() != std::int64_t(SignInRewardType::Gold)) return "has a \"type\" that is not one";
  // A negative day's gold would take gold from the balance when claimed.
  if (j.at("num").get<std::int64_t>() < 0) return "has a negative \"num\"";
  return {};
}

SignInDetailsData ReadDay(const nlohmann::json& j) {
  SignInDetailsData day;
  day.dayMessage = j.at("dayMessage").get<std::string>();
  day.type = static_cast<SignInRewardType>(j.at("type").get<std::int32_t>());
  day.num = j.at("num").get<std::int32_t>();
  day.isReceived = j.at("isReceived").get<bool>();
  return day;
}

std::string RecordProblem(const nlohmann::json& j) {
  if (!j.is_object()) return "is not an object";
  if (!j.contains("index") || !IsInt32(j.at("index"))) return "has no 32-bit \"index\"";
  if (!j.contains("signInTime") || !IsInt64(j.at("signInTime"))) return "has no 64-bit \"signInTime\"";
  // Runs after the integer test, since OffCalendarStamp reads the field as a number without
  // checking it.
  if (const std::string off = engagement_day::OffCalendarStamp(j, "signInTime"); !off.empty()) return off;
  // Records written before the latest moment was remembered have none; their claim is the latest they saw.
  if (j.contains("seenTime")) {
    if (!IsInt64(j.at("seenTime"))) return "has a \"seenTime\" that is not a 64-bit number";
    if (const std::string off = engagement_day::OffCalendarStamp(j, "seenTime"); !off.empty()) return off;
  }
  if (!j.contains("data") || !j.at("data").is_array()) return "has no list \"data\"";
  // With exactly seven days, the index test below also guarantees that the index points into the
  // list: 6 is the last accepted, 7 is refused.
  if (j.at("data").size() != SignInData::Days)
    return "holds " + std::to_string(j.at("data").size()) + " days, not " + std::to_string(SignInData::Days);
  const auto index = j.at("index").get<std::int64_t>();
  if (index < 0 || index >= SignInData::Days)
    return "has the day index " + std::to_string(index) + ", outside 0.." + std::to_string(SignInData::Days - 1);
  return {};
}

}  // namespace

nlohmann::json SignInData::ToJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const SignInDetailsData& d : data)
    list.push_back({{"dayMessage", d.dayMessage},
                    {"type", static_cast<std::int32_t>(d.type)},
                    {"num", d.num},
                    {"isReceived", d.isReceived}});
  return {{"index", index}, {"signInTime", signInTime}, {"seenTime", seenTime}, {"data", std::move(list)}};
}

std::optional<SignInData> SignInData::FromJson(const nlohmann::json& j, std::string& why) {
  if (why = RecordProblem(j); !why.empty()) return std::nullopt;
  SignInData record;
  record.index = j.at("index").get<std::int32_t>();
  record.signInTime = j.at("signInTime").get<std::int64_t>();
  // A record with signInTime 86400 and no seenTime gets seenTime 86400.
  record.seenTime = j.contains("seenTime") ? j.at("seenTime").get<std::int64_t>() : record.signInTime;
  const nlohmann::json& list = j.at("data");
  // A false return discards the fields already read, so callers never see a half-filled record.
  if (!ReadEntries(list, "a day", DayProblem, ReadDay, record.data, why)) return std::nullopt;
  return record;
}
