#pragma once
// Which daily tasks a store can finish today. The sale tasks need their product kind on sale; the catalogue that
// knows it lies above the daily tasks, so its owner registers the answer here with its types.
#include <functional>

#include "core/Config.h"
#include "engagement/DailyTaskData.h"

/// Sets the answer to "does the store sell `kind` now?" (replacing any earlier one). Without one every kind sells.
void SetSaleKindQuery(std::function<bool(CommodityType)> query);

/// Whether the store can finish a task of `type` today: a sale task only while its kind is on sale; every other
/// kind (money, received tasks, kinds outside the table) always.
bool IsTaskDoable(DailyTaskType type);
