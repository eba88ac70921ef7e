#include "core/GameTypes.h"

#include "core/CoreTypes.h"
#include "player/GestureController.h"

void RegisterGameTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterCoreTypes();
  RegisterGestureTypes();
}
