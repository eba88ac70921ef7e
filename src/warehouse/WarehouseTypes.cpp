/*
 * Makes the catalogue and the warehouse components known to the content loader by name, and lets
 * the daily draw ask which kinds are unlocked. A malformed catalogue asset is turned into a
 * ContentError.
 */
#include "warehouse/WarehouseTypes.h"

#include <nlohmann/json.hpp>

#include "engagement/SaleKinds.h"
#include "platform/ComponentRegistry.h"
#include "platform/ContentError.h"
#include "warehouse/WarehouseConsole.h"
#include "warehouse/WarehouseData.h"
#include "warehouse/WarehouseManager.h"

namespace {

WarehouseData ParseWarehouseData(const nlohmann::json& j) {
  std::string why;
  auto data = WarehouseData::FromJson(j, why);
  // `why` begins like "has an entry ...", so the prefix completes the sentence.
  if (!data) throw platform::ContentError("the catalogue " + why);
  return std::move(*data);
}

}  // namespace

void RegisterWarehouseTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.RegisterAsset<WarehouseData>("WarehouseData", ParseWarehouseData);
  registry.Register<WarehouseManager>("WarehouseManager")
      .Field("warehouseData", &WarehouseManager::warehouseData)
      .Field("listContent", &WarehouseManager::listContent);
  registry.Register<WarehouseConsole>("WarehouseConsole").Field("commodity", &WarehouseConsole::commodity);
  // The daily draw offers a sale task only for a kind the catalogue has unlocked.
  SetSaleKindQuery([](CommodityType kind) {
    const WarehouseManager* warehouse = WarehouseManager::Instance();
    // Without a warehouse manager there is no catalogue to ask, so every kind passes.
    return !warehouse || warehouse->IsKindUnlocked(kind);
  });
}
