/*
 * Carries an offer from a console to a purchase, working on the one catalogue in mWarehouseData,
 * which Awake loads before the lookups can find a kind. OfferKinds remembers the kinds and the
 * shop and asks for the dialog by event; the dialog's filling signal, connected in Start, reads
 * them back and fills the rows. A tap on a buy button spends the gold, unlocks the kind and saves
 * the catalogue, then refills the rows and announces the unlock.
 */
#include "warehouse/WarehouseManager.h"

#include <nlohmann/json.hpp>

#include "core/Dialog.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/OfferRow.h"
#include "core/RecordFields.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/Require.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/l10n/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "engagement/RewardGold.h"

using platform::RequireChild;
using platform::RequireComponent;
using platform::SceneObject;

namespace {

/// The first entry of `type` in `list`, or nullptr.
template <class List>
auto FindEntry(List& list, CommodityType type) -> decltype(&list.front()) {
  for (auto& entry : list)
    if (entry.type == type) return &entry;
  return nullptr;
}

/// The localisation term of a kind's name; nullptr for a kind outside the table (its row shows the catalogue's
/// own title).
const char* CommodityTerm(CommodityType type) {
  switch (type) {
    case CommodityType::PHONE: return "Commodity_Phone";
    case CommodityType::IPAD: return "Commodity_Ipad";
    case CommodityType::LAPTOP: return "Commodity_Laptop";
    case CommodityType::MONITOR: return "Commodity_Monitor";
    case CommodityType::SDGTV: return "Commodity_Sdgtv";
    default: return nullptr;
  }
}

}  // namespace

void WarehouseManager::Awake() {
  Singleton<WarehouseManager>::Awake();
  // An instance that did not get the singleton role stops here and leaves its own catalogue empty.
  if (Instance() != this) return;
  LoadWarehouseData();
}

void WarehouseManager::Start() {
  if (Dialog* dialog = FindDialog(gameObject(), "WarehouseDialog")) {
    listContent.Reset(dialog->gameObject().Find("Content/ListContent"));
    // The members are read when the signal fires, not when it is connected, so each opening shows
    // the latest offer.
    dialog->filling.Connect(*this, [this] { InitWarehouseDialogData(offeredKinds_, offeredShop_.get()); });
  }
}

void WarehouseManager::OfferKinds(const std::vector<CommodityType>& kinds, SceneObject* shop) {
  // Both members must be set before the event goes out, because the filling handler reads them.
  offeredKinds_ = kinds;
  offeredShop_.Reset(shop);
  GameEvents::Of(engine()).dialogWanted.Emit("WarehouseDialog");
}

void WarehouseManager::LoadWarehouseData() {
  // The asset's copy goes in first, so it stays in place when the store has no usable record.
  // Being a copy, it can be unlocked without touching the asset.
  mWarehouseData = warehouseData ? *warehouseData : WarehouseData{};
  LoadStoredRecord(engine().saveStore(), Key::WarehouseData, mWarehouseData);
}

void WarehouseManager::SaveWarehouseData() { engine().saveStore().SaveRecord(Key::WarehouseData, mWarehouseData.ToJson()); }

CommodityData& WarehouseManager::InquireCommodityDataForCommodityType(CommodityType type) {
  // The reference points into the catalogue's vector: reloading the catalogue or adding entries
  // can leave it dangling, so look the entry up again rather than keep it.
  if (CommodityData* entry = FindEntry(mWarehouseData.commodityData, type)) return *entry;
  throw platform::ContentError("查询异常,查询不到该商品数据");
}

bool WarehouseManager::IsKindUnlocked(CommodityType type) const {
  const CommodityData* entry = FindEntry(mWarehouseData.commodityData, type);
  // An unlisted kind counts as locked here, while the two lookups that need an entry throw.
  return entry && entry->unlock;
}

int WarehouseManager::GetCommodityPriceForCommodityType(CommodityType type) const {
  if (const CommodityData* entry = FindEntry(mWarehouseData.commodityData, type)) return entry->unitPrice;
  throw platform::ContentError("未查询到该商品的价格");
}

// --- The warehouse dialog -----------------------------------------------------------------------------------------

void WarehouseManager::InitWarehouseDialogData(const std::vector<CommodityType>& types, SceneObject* shop) {
  if (!listContent)
    throw platform::ContentError("WarehouseManager: the warehouse dialog has no \"Content/ListContent\"");
  if (listContent->children().size() < types.size()) throw platform::ContentError("该商店商品类型数量超出!!!!");
  const GameManager& game = GameManager::Require();
  platform::Ref<WarehouseManager> self(this);
  platform::Ref<SceneObject> shopRef(shop);
  for (size_t i = 0; i < types.size(); ++i) {
    SceneObject& row = *listContent->children()[i];
    const CommodityType type = types[i];
    // A kind missing from the catalogue throws here, after the rows before it have been filled.
    CommodityData& data = InquireCommodityDataForCommodityType(type);
    RequireComponent<platform::Image>(RequireChild(row, "IconBg/Icon")).sprite =
        game.GetCommodityIconForCommodityType(type);
    const char* term = CommodityTerm(type);
    RequireComponent<platform::Text>(RequireChild(row, "Title")).text =
        term ? engine().System<platform::Localization>().GetTranslation(term) : data.title;
    RequireComponent<platform::Text>(RequireChild(row, "Money")).text = "$" + std::to_string(data.unitPrice);
    ShowOfferBought(row, data.unlock);
    if (data.unlock) continue;
    // The handlers run long after this call, so they hold Refs and their own copy of the kinds.
    // The buy handler keeps the kind, not `data`, and looks the entry up at the tap.
    InitOfferPrice(
        row, data.price, game.GoldCoinNum(),
        [self, types, type, shopRef] {
          if (self)
            self->ClickWarehouseItemListener(types, self->InquireCommodityDataForCommodityType(type), shopRef.get());
        },
        [self] {
          if (self) LookAdsForGold(*self);
        });
  }
}

bool WarehouseManager::ClickWarehouseItemListener(const std::vector<CommodityType>& types, CommodityData& data,
                                                  SceneObject* shop) {
  GameManager& game = GameManager::Require();
  // The row was filled earlier: the balance may have fallen since (SpendGold refuses then), and a second tap may
  // come before it shows "Hired".
  if (data.unlock) return false;
  // Unlocking and saving run inside SpendGold, so that payment and unlock are stored together. At
  // a price of 300 and a balance of 200 it refuses, and the kind stays locked.
  const bool unlocked = game.SpendGold(data.price, [&] {
    data.unlock = true;
    SaveWarehouseData();
  });
  if (!unlocked) return false;
  // The refill also reprices the other rows: with 500 gold, buying at 300 leaves 200, so a row at
  // 250 turns from affordable to refused. It comes before the event, which closes the dialog.
  InitWarehouseDialogData(types, shop);
  GameEvents::Of(engine()).commodityUnlocked.Emit(shop, data.type);
  return true;
}
