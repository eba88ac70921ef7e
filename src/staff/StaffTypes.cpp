#include "staff/StaffTypes.h"

#include "platform/ComponentRegistry.h"
#include "staff/ObserverManager.h"

void RegisterStaffTypes() {
  auto& registry = platform::ComponentRegistry::Global();
  registry.Register<ObserverManager>("ObserverManager");
}
