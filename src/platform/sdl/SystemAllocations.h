#pragma once
// The display and sound stacks (D-Bus, the GL driver, the sound server's client) keep what they allocate for the
// life of the process, some of it past a driver's unloading. In a sanitizer build the leak check leaves out what is
// allocated while a display is probed or a window or the sound device is open; the game's own code is checked by
// the tests that need neither.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform::sdl {

inline void BeginSystemAllocations() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();
#endif
}

inline void EndSystemAllocations() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
}

}  // namespace platform::sdl
