/*
 * Counts catalogue entries by their unlock flag, so a kind listed twice counts twice, and an empty
 * catalogue gives zeros.
 */
#include "warehouse/WarehouseSummary.h"

#include <nlohmann/json.hpp>

#include "warehouse/WarehouseManager.h"

nlohmann::json WarehouseSummary() {
  int unlocked = 0, locked = 0;
  if (const WarehouseManager* warehouse = WarehouseManager::Instance())
    for (const CommodityData& c : warehouse->WareHouseData().commodityData) ++(c.unlock ? unlocked : locked);
  return {{"unlocked", unlocked}, {"locked", locked}};
}
