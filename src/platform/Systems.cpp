#include "platform/Systems.h"

#include "platform/Engine.h"

namespace platform {

void CreateEngineSystems(Engine& /*engine*/) {
  // Created here, in this order, so that their frame steps run in a fixed order:
  // user interface (pointer routing), tweens, navigation, physics (bodies, then triggers), audio.
}

}  // namespace platform
