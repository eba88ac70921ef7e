#include <cstdio>

#include "platform/Engine.h"

int main() {
  platform::Engine engine;
  for (int i = 0; i < 10; ++i) engine.Frame(1.f / 60.f);
  std::printf("{\"frames\":%lld}\n", engine.time.frameCount);
  return 0;
}
