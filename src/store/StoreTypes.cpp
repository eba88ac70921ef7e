#include "store/StoreTypes.h"

#include "platform/ComponentRegistry.h"
#include "store/CommodityCounter.h"

void RegisterStoreTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.Register<CommodityCounter>("CommodityCounter").Field("commodityType", &CommodityCounter::commodityType);
}
