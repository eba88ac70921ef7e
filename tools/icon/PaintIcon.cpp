// Writes the game's icon into a hicolor theme tree: <folder>/<N>x<N>/apps/<name>.png at the desktop's sizes.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/sdl/Png.h"
#include "platform/sdl/SpritePainter.h"

int main(int argc, char** argv) {
  // The count includes the program's own name, so exactly two arguments are required.
  if (argc != 3) {
    std::fprintf(stderr, "usage: paint-icon FOLDER NAME\n");
    return 2;
  }
  for (int size : {64, 128, 256}) {
    const std::string edge = std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / (edge + "x" + edge) / "apps";
    // Folders that already exist are fine, so the tool can run again over the same tree.
    std::filesystem::create_directories(folder);
    std::string error;
    if (!platform::sdl::SavePng((folder / (std::string(argv[2]) + ".png")).string(), platform::sdl::PaintIcon(size),
                                error)) {
      // Stops at the first failed size; smaller icons already written stay in place.
      std::fprintf(stderr, "paint-icon: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
