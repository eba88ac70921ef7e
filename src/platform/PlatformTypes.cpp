#include "platform/PlatformTypes.h"

namespace platform {

void RegisterPlatformTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // One call per module, each registering its own component types.
}

}  // namespace platform
