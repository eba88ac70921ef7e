#include "core/GameTypes.h"

#include "core/CoreTypes.h"

void RegisterGameTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterCoreTypes();
}
