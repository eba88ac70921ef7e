#pragma once
// Keeps the product catalogue in use: loaded from the save store on creation (a copy of the content asset on a
// first run), saved whole after every purchase, and asked for the kinds' entries and unit prices.
#include "core/Config.h"
#include "core/Singleton.h"
#include "platform/ComponentRegistry.h"
#include "platform/Ref.h"
#include "warehouse/WarehouseData.h"

class WarehouseManager : public Singleton<WarehouseManager> {
 public:
  // Set in the content.
  platform::AssetRef<WarehouseData> warehouseData;  ///< the first-run catalogue; never changed
  platform::Ref<platform::SceneObject> listContent;  ///< the rows of the warehouse dialog

  // State.
  WarehouseData mWarehouseData;  ///< the catalogue in use

  WarehouseData& WareHouseData() { return mWarehouseData; }
  const WarehouseData& WareHouseData() const { return mWarehouseData; }

  /// Singleton set-up, then LoadWarehouseData.
  void Awake() override;

  /// mWarehouseData ← the record under "WarehouseData"; without one, or with one that is not a catalogue (logged
  /// with the key by the save store), an independent copy of the asset (empty without an asset).
  void LoadWarehouseData();
  /// Writes mWarehouseData under "WarehouseData".
  void SaveWarehouseData();

  /// The first entry of `type`. Throws platform::ContentError("查询异常,查询不到该商品数据") when none is listed.
  CommodityData& InquireCommodityDataForCommodityType(CommodityType type);
  /// The unitPrice of the first entry of `type`. Throws platform::ContentError("未查询到该商品的价格") when none is
  /// listed.
  int GetCommodityPriceForCommodityType(CommodityType type) const;
};
