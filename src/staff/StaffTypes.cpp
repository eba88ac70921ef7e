/*
 * Tells the content loader how staff objects are built: the fields content may set, the parts a
 * waiter's object must have, and the parser that turns roster JSON into a WaiterData asset.
 */
#include "staff/StaffTypes.h"

#include <nlohmann/json.hpp>

#include "platform/ComponentRegistry.h"
#include "platform/ContentError.h"
#include "platform/nav/NavAgent.h"
#include "staff/ServiceDeskController.h"
#include "staff/Waiter.h"
#include "staff/WaiterData.h"
#include "staff/WaiterManager.h"

namespace {

WaiterData ParseWaiterData(const nlohmann::json& j) {
  std::string why;
  auto roster = WaiterData::FromJson(j, why);
  // FromJson reports a bad roster through an empty optional and a reason; here that becomes a
  // ContentError, so the dereference below has a value.
  if (!roster) throw platform::ContentError("the waiter roster " + why);
  return std::move(*roster);
}

}  // namespace

void RegisterStaffTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.RegisterAsset<WaiterData>("WaiterData", ParseWaiterData);
  registry.Register<Waiter>("Waiter")
      .Field("shop", &Waiter::shop)
      .Requires<platform::NavAgent>()
      .Requires("Content")
      .Requires("Mode");
  registry.Register<WaiterManager>("WaiterManager")
      .Field("waiterData", &WaiterManager::waiterData)
      .Field("waiters", &WaiterManager::waiters)
      .Field("icons", &WaiterManager::icons);
  registry.Register<ServiceDeskController>("ServiceDeskController");
}
