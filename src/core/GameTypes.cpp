/*
 * Runs the four registration functions, core first; a static flag makes repeated calls do nothing.
 */
#include "core/GameTypes.h"

#include "core/CoreTypes.h"
#include "player/PlayerTypes.h"
#include "store/StoreTypes.h"
#include "ui/InterfaceTypes.h"

void RegisterGameTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterCoreTypes();
  RegisterPlayerTypes();
  RegisterStoreTypes();
  RegisterInterfaceTypes();
}
