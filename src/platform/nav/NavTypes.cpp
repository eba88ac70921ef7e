/*
 * Registers the three navigation components and their editable fields in the global registry,
 * pairing each text name with a type or member pointer; the names are separate strings, so
 * renaming a C++ member does not change them.
 */
#include "platform/nav/NavTypes.h"

#include "platform/ComponentRegistry.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavVolumes.h"

namespace platform {

void RegisterNavTypes() {
  auto& registry = ComponentRegistry::Global();
  registry.Register<NavFloor>("NavFloor").Field("center", &NavFloor::center).Field("size", &NavFloor::size);
  registry.Register<NavObstacle>("NavObstacle")
      .Field("center", &NavObstacle::center)
      .Field("size", &NavObstacle::size);
  registry.Register<NavAgent>("NavAgent")
      .Field("speed", &NavAgent::speed)
      .Field("angularSpeed", &NavAgent::angularSpeed)
      .Field("acceleration", &NavAgent::acceleration)
      .Field("radius", &NavAgent::radius)
      .Field("stoppingDistance", &NavAgent::stoppingDistance);
}

}  // namespace platform
