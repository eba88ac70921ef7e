/*
 * Counts the waiter manager's current roster by its unlock flag and returns both totals as JSON.
 */
#include "staff/StaffSummary.h"

#include <nlohmann/json.hpp>

#include "staff/WaiterManager.h"

nlohmann::json StaffSummary() {
  int hired = 0, forHire = 0;
  if (const WaiterManager* waiters = WaiterManager::Instance())
    for (const WaiterDetails& w : waiters->mWaiterData.data) ++(w.unlock ? hired : forHire);
  return {{"hired", hired}, {"forHire", forHire}};
}
