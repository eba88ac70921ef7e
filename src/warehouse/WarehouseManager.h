#pragma once
// Keeps the product catalogue in use: loaded from the save store on creation (a copy of the content asset on a
// first run), saved whole after every purchase, and asked for the kinds' entries and unit prices. It fills the
// warehouse dialog's rows for a console's kinds and sells a kind the player pays for.
//
// Content: the warehouse dialog's "Content/ListContent" holds the rows, each with "IconBg/Icon", "Title", "Money"
// (the unit price) and the offer of core/OfferRow.h ("Hired", "Hire", "Hire/Upgrade", "Hire/LookAds").
#include <vector>

#include "core/Config.h"
#include "core/Singleton.h"
#include "platform/ComponentRegistry.h"
#include "platform/Ref.h"
#include "warehouse/WarehouseData.h"

class WarehouseManager : public Singleton<WarehouseManager> {
 public:
  // Set in the content.
  platform::AssetRef<WarehouseData> warehouseData;  ///< the first-run catalogue; never changed
  platform::Ref<platform::SceneObject> listContent;  ///< the rows of the warehouse dialog; found at start

  // State.
  WarehouseData mWarehouseData;  ///< the catalogue in use

  WarehouseData& WareHouseData() { return mWarehouseData; }
  const WarehouseData& WareHouseData() const { return mWarehouseData; }

  /// Singleton set-up, then LoadWarehouseData.
  void Awake() override;
  /// Finds listContent in the warehouse dialog and fills the dialog with the offered kinds each time it opens.
  void Start() override;
  /// A console offers `kinds` of `shop`: the warehouse dialog opens with their rows.
  void OfferKinds(const std::vector<CommodityType>& kinds, platform::SceneObject* shop);

  /// mWarehouseData ← the record under "WarehouseData"; without one, or with one that is not a catalogue (logged
  /// with the key by the save store), an independent copy of the asset (empty without an asset).
  void LoadWarehouseData();
  /// Writes mWarehouseData under "WarehouseData".
  void SaveWarehouseData();

  /// The first entry of `type`. Throws platform::ContentError("查询异常,查询不到该商品数据") when none is listed.
  CommodityData& InquireCommodityDataForCommodityType(CommodityType type);
  /// Whether the first entry of `type` is unlocked (false when none is listed).
  bool IsKindUnlocked(CommodityType type) const;
  /// The unitPrice of the first entry of `type`. Throws platform::ContentError("未查询到该商品的价格") when none is
  /// listed.
  int GetCommodityPriceForCommodityType(CommodityType type) const;

  // --- The warehouse dialog -------------------------------------------------------------------------------------
  /// Fills row i for kind types[i]: icon, title (the kind's name in the current language), "$" and the unit price, and "Hired" when unlocked or the offer at
  /// the unlock price (white and enabled when the balance covers it, red and inert otherwise). Rows past the kinds
  /// are left as they are. Throws platform::ContentError "该商店商品类型数量超出!!!!" when there are fewer rows
  /// than kinds (nothing is filled then), and the catalogue's lookup error for a kind it does not list.
  void InitWarehouseDialogData(const std::vector<CommodityType>& types, platform::SceneObject* shop);
  /// The buy button of the row of `data`: refuses (false) when the kind is unlocked already or the balance is
  /// below its price now; otherwise pays and unlocks in one save-store transaction, refills the rows and hands
  /// announces the unlock (GameEvents::commodityUnlocked: the dialog closes and the new counter is presented).
  bool ClickWarehouseItemListener(const std::vector<CommodityType>& types, CommodityData& data,
                                  platform::SceneObject* shop);

 private:
  std::vector<CommodityType> offeredKinds_;
  platform::Ref<platform::SceneObject> offeredShop_;
};
