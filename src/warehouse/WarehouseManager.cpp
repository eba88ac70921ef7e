#include "warehouse/WarehouseManager.h"

#include <nlohmann/json.hpp>

#include "platform/ContentError.h"
#include "platform/Engine.h"

namespace {

/// The first entry of `type` in `list`, or nullptr.
template <class List>
auto FindEntry(List& list, CommodityType type) -> decltype(&list.front()) {
  for (auto& entry : list)
    if (entry.type == type) return &entry;
  return nullptr;
}

}  // namespace

void WarehouseManager::Awake() {
  Singleton<WarehouseManager>::Awake();
  if (Instance() != this) return;
  LoadWarehouseData();
}

void WarehouseManager::LoadWarehouseData() {
  mWarehouseData = warehouseData ? *warehouseData : WarehouseData{};
  platform::SaveStore& store = engine().saveStore();
  auto json = store.LoadJson(Key::WarehouseData);
  if (!json) return;
  std::string why;
  if (auto record = WarehouseData::FromJson(*json, why))
    mWarehouseData = std::move(*record);
  else
    store.ReportBadRecord(Key::WarehouseData, why);
}

void WarehouseManager::SaveWarehouseData() { engine().saveStore().SaveRecord(Key::WarehouseData, mWarehouseData.ToJson()); }

CommodityData& WarehouseManager::InquireCommodityDataForCommodityType(CommodityType type) {
  if (CommodityData* entry = FindEntry(mWarehouseData.commodityData, type)) return *entry;
  throw platform::ContentError("查询异常,查询不到该商品数据");
}

int WarehouseManager::GetCommodityPriceForCommodityType(CommodityType type) const {
  if (const CommodityData* entry = FindEntry(mWarehouseData.commodityData, type)) return entry->unitPrice;
  throw platform::ContentError("未查询到该商品的价格");
}
