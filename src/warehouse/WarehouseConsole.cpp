#include "warehouse/WarehouseConsole.h"

#include "platform/ContentError.h"
#include "platform/SceneObject.h"
#include "store/CommodityCounter.h"
#include "warehouse/WarehouseManager.h"

using platform::ContentError;
using platform::SceneObject;

void WarehouseConsole::Start() { ShowUnlockedCounters(); }

void WarehouseConsole::ShowUnlockedCounters() {
  WarehouseManager* warehouse = WarehouseManager::Instance();
  if (!warehouse) throw ContentError("warehouse console " + gameObject().Path() + ": the scene has no WarehouseManager");
  SceneObject* shop = gameObject().parent();
  SceneObject* commoditys = shop ? shop->Find("Commoditys") : nullptr;
  if (!commoditys) throw ContentError("warehouse console " + gameObject().Path() + ": its shop has no \"Commoditys\"");
  for (const auto& child : commoditys->children()) {
    const CommodityCounter* counter = child->GetComponent<CommodityCounter>();
    if (!counter) throw ContentError(child->Path() + " has no CommodityCounter");
    child->SetActive(warehouse->InquireCommodityDataForCommodityType(counter->commodityType).unlock);
  }
}
