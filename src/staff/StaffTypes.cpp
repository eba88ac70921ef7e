#include "staff/StaffTypes.h"

#include "platform/ComponentRegistry.h"
#include "staff/ObserverManager.h"
#include "staff/Waiter.h"

void RegisterStaffTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.Register<ObserverManager>("ObserverManager");
  registry.Register<Waiter>("Waiter").Field("shop", &Waiter::shop);
}
