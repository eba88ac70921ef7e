/*
 * Ties the store's component classes to the names the content uses for them: the type name, the
 * members that content fields fill, and the children a type relies on. Door wings and the car
 * timer are found or counted at run time, so they are not listed as fields.
 */
#include "store/StoreTypes.h"

#include "platform/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "store/AreaController.h"
#include "store/CarCreater.h"
#include "store/CommodityCounter.h"
#include "store/CounterController.h"
#include "store/DataManager.h"
#include "store/Door.h"
#include "store/IncomeBuildingController.h"

void RegisterStoreTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  // The children are not declared here; OnEnable looks for "Mode" and "Canvas/Progress" itself and
  // throws when one is missing.
  registry.Register<CommodityCounter>("CommodityCounter").Field("commodityType", &CommodityCounter::commodityType);
  // The content's states and requiredCost are first-run values; DataManager overwrites both when
  // the shop has a stored layout.
  registry.Register<BuildingController>("BuildingController")
      .Field("states", &BuildingController::states)
      .Field("requiredCost", &BuildingController::requiredCost)
      .Field("collider", &BuildingController::collider)
      .Field("trigger", &BuildingController::trigger)
      .Requires("Mode")
      .Requires<platform::Image>("Canvas/Progress")
      .Requires<platform::Text>("Canvas/Gold/Text");
  registry.Register<AreaController>("AreaController")
      .Base<BuildingController>()
      .Field("nextAreas", &AreaController::nextAreas)
      .Field("counters", &AreaController::counters)
      .Field("decorar", &AreaController::decorar);
  // A bought counter enters the children of "Mode/Points" as its customer spots, and InitData
  // throws without them.
  registry.Register<CounterController>("CounterController").Base<BuildingController>().Requires("Mode/Points");
  registry.Register<IncomeBuildingController>("IncomeBuildingController")
      .Base<BuildingController>()
      .Field("moneyNum", &IncomeBuildingController::moneyNum)
      .Requires<platform::Image>("Mode/ProgressCanvas/ProgressBg/Progress");
  registry.Register<DataManager>("DataManager").Field("shops", &DataManager::shops);
  registry.Register<Door>("Door").Field("checkRadius", &Door::checkRadius);
  registry.Register<CarCreater>("CarCreater").Field("carTemplates", &CarCreater::carTemplates);
}
