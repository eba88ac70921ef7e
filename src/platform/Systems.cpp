#include "platform/Systems.h"

#include "platform/Engine.h"
#include "platform/ads/AdNetwork.h"
#include "platform/audio/AudioSystem.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void CreateEngineSystems(Engine& engine) {
  // Created here, in this order, so that their frame steps run in a fixed order:
  // the ad network (a full-screen ad takes the pointer first), user interface (pointer routing), tweens,
  // navigation, physics (bodies, then triggers), audio.
  engine.System<AdNetwork>();
  engine.System<UiSystem>();
  engine.System<TweenSystem>();
  engine.System<Navigation>();
  engine.System<Physics>();
  engine.System<AudioSystem>();  // keep last
}

}  // namespace platform
