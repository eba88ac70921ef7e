#include <iostream>

#include "Options.h"
#include "platform/Engine.h"

int main(int argc, char** argv) {
  Options options;
  if (auto error = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options)) {
    std::cerr << "shopkeeper: " << *error << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  platform::Engine engine;
  for (int i = 0; i < 10; ++i) engine.Frame(1.f / 60.f);
  return 0;
}
