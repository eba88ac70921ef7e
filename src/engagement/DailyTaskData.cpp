/*
 * Converts the daily task record to and from JSON and names the task kinds. Reading goes in two
 * stages: a check returns the reason a value is unfit, and only a value without one is converted,
 * so the conversions need no error handling of their own. Whether a kind is known is left to a
 * separate comparison with the content's pool, because the JSON alone cannot tell.
 */
#include "engagement/DailyTaskData.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/RecordFields.h"
#include "engagement/EngagementDay.h"

namespace {

/// The reason an entry is not a task; empty when it is one.
std::string TaskProblem(const nlohmann::json& j) {
  if (!j.is_object()) return "is not an object";
  if (!j.contains("describe") || !j.at("describe").is_string()) return "has no text \"describe\"";
  // The width is checked before any conversion, so a number too large for 32 bits is refused
  // instead of being cut down.
  for (const char* field : {"type", "progress", "targetNum", "rewardNum"})
    if (!j.contains(field) || !IsInt32(j.at(field))) return std::string("has no 32-bit \"") + field + "\"";
  for (const char* field : {"isReceive", "isFinish"})
    if (!j.contains(field) || !j.at(field).is_boolean()) return std::string("has no boolean \"") + field + "\"";
  // A negative reward would take gold when received; a target of 0 or less could never be reached by counting up.
  const auto target = j.at("targetNum").get<std::int64_t>(), progress = j.at("progress").get<std::int64_t>();
  if (target <= 0) return "has a \"targetNum\" that is not above 0";
  // With a target of 500, progress 0 to 500 passes, and 501 or -1 is refused.
  if (progress < 0 || progress > target) return "has a \"progress\" outside 0 to its \"targetNum\"";
  if (j.at("rewardNum").get<std::int64_t>() < 0) return "has a negative \"rewardNum\"";
  return {};
}

// Call only after TaskProblem has returned empty: a missing or mistyped field would throw here.
// The kind is cast without a check, so a value such as 9 survives reading and is judged later by
// MismatchWith.
DailyTaskItem ReadTask(const nlohmann::json& j) {
  DailyTaskItem task;
  task.describe = j.at("describe").get<std::string>();
  task.type = static_cast<DailyTaskType>(j.at("type").get<std::int32_t>());
  task.progress = j.at("progress").get<std::int32_t>();
  task.targetNum = j.at("targetNum").get<std::int32_t>();
  task.rewardNum = j.at("rewardNum").get<std::int32_t>();
  task.isReceive = j.at("isReceive").get<bool>();
  task.isFinish = j.at("isFinish").get<bool>();
  return task;
}

/// The reason the record's own fields are not those of a task record; empty when they are.
std::string RecordProblem(const nlohmann::json& j) {
  if (!j.is_object()) return "is not an object";
  if (!j.contains("refreshTime") || !IsInt64(j.at("refreshTime"))) return "has no 64-bit \"refreshTime\"";
  if (const std::string off = engagement_day::OffCalendarStamp(j, "refreshTime"); !off.empty()) return off;
  if (!j.contains("rewardGoldNum") || !IsInt32(j.at("rewardGoldNum"))) return "has no 32-bit \"rewardGoldNum\"";
  for (const char* field : {"isReceiveReward", "isFinish"})
    if (!j.contains(field) || !j.at(field).is_boolean()) return std::string("has no boolean \"") + field + "\"";
  if (!j.contains("data") || !j.at("data").is_array()) return "has no list \"data\"";
  // RandomTask sets the last entry aside and draws three others, so four is the least it can work
  // with.
  if (j.at("data").size() < DailyTaskData::MinTasks)
    return "holds " + std::to_string(j.at("data").size()) + " tasks, fewer than " +
           std::to_string(DailyTaskData::MinTasks);
  return {};
}

}  // namespace

const char* DailyTaskTerm(DailyTaskType type) {
  switch (type) {
    case DailyTaskType::Task: return "DailyTask_Task";
    case DailyTaskType::PickUpMoney: return "DailyTask_PickUpMoney";
    case DailyTaskType::SellIphone: return "DailyTask_SellIphone";
    case DailyTaskType::SellIpad: return "DailyTask_SellIpad";
    case DailyTaskType::SellLapTop: return "DailyTask_SellLaptop";
    case DailyTaskType::SellMonitor: return "DailyTask_SellMonitor";
    case DailyTaskType::SellSdgtv: return "DailyTask_SellSdgtv";
  }
  // Reached by kinds outside the enum's names, which content may use. The switch has no default,
  // so a compiler can warn when a new kind is left out.
  return nullptr;
}

std::string DailyTaskName(DailyTaskType type) {
  switch (type) {
    case DailyTaskType::Task: return "Task";
    case DailyTaskType::PickUpMoney: return "PickUpMoney";
    case DailyTaskType::SellIphone: return "SellIphone";
    case DailyTaskType::SellIpad: return "SellIpad";
    case DailyTaskType::SellLapTop: return "SellLapTop";
    case DailyTaskType::SellMonitor: return "SellMonitor";
    case DailyTaskType::SellSdgtv: return "SellSdgtv";
  }
  // A kind of 9 gives "9".
  return std::to_string(static_cast<std::int32_t>(type));
}

nlohmann::json DailyTaskData::ToJson() const {
  // Field by field rather than from braces: a braced object builds and copies a list of pairs first, and this is
  // written at every collected coin.
  nlohmann::json list = nlohmann::json::array();
  for (const DailyTaskItem& t : data) {
    // The new element starts as null and turns into an object at the first keyed write. The
    // reference is good only until the next element is added, which may move the list's storage.
    nlohmann::json& task = list.emplace_back();
    task["describe"] = t.describe;
    task["type"] = static_cast<std::int32_t>(t.type);
    task["progress"] = t.progress;
    task["targetNum"] = t.targetNum;
    task["rewardNum"] = t.rewardNum;
    task["isReceive"] = t.isReceive;
    task["isFinish"] = t.isFinish;
  }
  return {{"refreshTime", refreshTime},
          {"rewardGoldNum", rewardGoldNum},
          {"data", std::move(list)},
          {"isReceiveReward", isReceiveReward},
          {"isFinish", isFinish}};
}

// Stops at the first unknown kind, and the task number in the text counts from 0. A stored kind 9
// passes while the pool lists a task of kind 9, and is reported once the pool drops it.
std::string DailyTaskData::MismatchWith(const DailyTaskData& pool) const {
  const auto known = [&](DailyTaskType type) {
    return DailyTaskTerm(type) || std::ranges::any_of(pool.data, [type](const DailyTaskItem& t) { return t.type == type; });
  };
  for (size_t i = 0; i < data.size(); ++i)
    if (!known(data[i].type))
      return "has a task " + std::to_string(i) + " of kind " + std::to_string(std::int32_t(data[i].type)) +
             " that neither the game nor the task pool knows";
  return {};
}

std::optional<DailyTaskData> DailyTaskData::FromJson(const nlohmann::json& j, std::string& why) {
  // The assignment also clears any reason left in `why` by an earlier call.
  if (why = RecordProblem(j); !why.empty()) return std::nullopt;
  DailyTaskData record;
  record.refreshTime = j.at("refreshTime").get<std::int64_t>();
  record.rewardGoldNum = j.at("rewardGoldNum").get<std::int32_t>();
  record.isReceiveReward = j.at("isReceiveReward").get<bool>();
  record.isFinish = j.at("isFinish").get<bool>();
  const nlohmann::json& list = j.at("data");
  // The entries go into the local record, so a bad task makes the whole read fail and the caller
  // never gets a half-filled one.
  if (!ReadEntries(list, "a task", TaskProblem, ReadTask, record.data, why)) return std::nullopt;
  return record;
}
