#include "platform/PlatformTypes.h"

#include "platform/Animator.h"
#include "platform/MeshRenderer.h"
#include "platform/audio/AudioSource.h"
#include "platform/l10n/LocalizedText.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/ui/UiTypes.h"

namespace platform {

void RegisterPlatformTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // One call per module, each registering its own component types.
  RegisterMeshRendererType();
  RegisterAnimatorTypes();
  RegisterAudioTypes();
  RegisterL10nTypes();
  RegisterNavTypes();
  RegisterPhysicsTypes();
  RegisterUiTypes();
}

}  // namespace platform
