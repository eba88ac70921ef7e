#include "platform/PlatformTypes.h"

#include "platform/MeshRenderer.h"

namespace platform {

void RegisterPlatformTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // One call per module, each registering its own component types.
  RegisterMeshRendererType();
}

}  // namespace platform
