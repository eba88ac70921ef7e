#pragma once
// The daily tasks' record: the day's four tasks (in the content asset, the pool they are drawn from) and the moment
// they were drawn. The same shape is the content asset and the record saved under "TaskData".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/Config.h"

/// What a task counts. Values outside the named ones may appear in content; such a task shows its `describe`.
enum class DailyTaskType : std::int32_t {
  Task = 0,         ///< rewards received from rows 0 to 2
  PickUpMoney = 1,  ///< gold of the money piles the player collects
  SellIphone = 2,
  SellIpad = 3,
  SellLapTop = 4,
  SellMonitor = 5,
  SellSdgtv = 6,
};

/// The sale task of a product kind (the sale kinds follow the product kinds in order); nullopt for NONE.
inline std::optional<DailyTaskType> SaleTaskOf(CommodityType kind) {
  if (kind == CommodityType::NONE) return std::nullopt;
  return DailyTaskType(int(DailyTaskType::SellIphone) + int(kind) - int(CommodityType::PHONE));
}

/// The localisation term of a kind's title ("DailyTask_SellLaptop"); nullptr for a kind outside the table.
const char* DailyTaskTerm(DailyTaskType type);
/// The kind's name as written in the headless summary ("SellLapTop"); its number for a kind outside the table.
std::string DailyTaskName(DailyTaskType type);

/// One task.
struct DailyTaskItem {
  std::string describe;  ///< the title of a kind outside the table
  DailyTaskType type = DailyTaskType::Task;
  std::int32_t progress = 0;  ///< never above targetNum
  std::int32_t targetNum = 0;
  std::int32_t rewardNum = 0;  ///< gold paid on receiving
  bool isReceive = false;
  bool isFinish = false;

  bool operator==(const DailyTaskItem&) const = default;
};

struct DailyTaskData {
  /// Unix seconds of the draw of the current tasks; 0: never drawn. Draws only move it forward, so it is also the
  /// latest day the record has seen.
  std::int64_t refreshTime = 0;
  std::int32_t rewardGoldNum = 0;  ///< carried along; nothing reads it
  /// The pool (content asset, or a record not drawn yet), else the day's four tasks in row order.
  std::vector<DailyTaskItem> data;
  bool isReceiveReward = false;  ///< carried along; nothing reads it
  bool isFinish = false;         ///< every task is finished

  bool operator==(const DailyTaskData&) const = default;

  /// Tasks a record or a pool holds at least: three drawn ones and the fixed last one.
  static constexpr std::size_t MinTasks = 4;

  /// {"refreshTime": 0, "rewardGoldNum": 0, "data": [{"describe": "", "type": 1, "progress": 0, "targetNum": 500,
  ///  "rewardNum": 100, "isReceive": false, "isFinish": false}, ...], "isReceiveReward": false, "isFinish": false}
  nlohmann::json ToJson() const;
  /// The record from its JSON form; nullopt when it is not that form (a field missing or of the wrong type, a
  /// number outside its range, a target not above 0, a progress outside 0 to the target, a negative reward, a
  /// refreshTime off the calendar (engagement_day::IsCalendarStamp), fewer than MinTasks tasks), with the reason in
  /// `why`.
  static std::optional<DailyTaskData> FromJson(const nlohmann::json& j, std::string& why);
  /// Why this stored record cannot stand beside the content's `pool`: a task of a kind that neither the game counts
  /// nor the pool lists (the pool may hold kinds of its own, shown by their `describe`); empty when it can.
  std::string MismatchWith(const DailyTaskData& pool) const;
};
