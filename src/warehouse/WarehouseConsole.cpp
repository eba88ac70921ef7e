/*
 * Matches the product counters standing in the console's parent shop to the catalogue's unlock
 * flags, and hands the console's kinds and that shop to the warehouse manager when the player
 * steps on it.
 */
#include "warehouse/WarehouseConsole.h"

#include "platform/ContentError.h"
#include "platform/Require.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "store/CommodityCounter.h"
#include "warehouse/WarehouseManager.h"

using platform::ContentError;
using platform::SceneObject;

void WarehouseConsole::Start() { ShowUnlockedCounters(); }

void WarehouseConsole::ShowUnlockedCounters() {
  WarehouseManager& warehouse = WarehouseManager::Require();
  SceneObject* shop = gameObject().parent();
  if (!shop) throw ContentError("warehouse console " + gameObject().Path() + " stands in no shop");
  for (const auto& child : platform::RequireChild(*shop, "Commoditys").children()) {
    const auto& counter = platform::RequireComponent<CommodityCounter>(*child);
    // Sets both states, so a repeated call also brings back a counter whose kind has been unlocked
    // since.
    child->SetActive(warehouse.InquireCommodityDataForCommodityType(counter.commodityType).unlock);
  }
}

void WarehouseConsole::OnTriggerEnter(platform::Collider& other) {
  if (other.gameObject().CompareTag("Player"))
    WarehouseManager::Require().OfferKinds(commodity, gameObject().parent());
}
