// The shopkeeper binary itself in window mode: --screenshot writes the frame shown at --seconds of game time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/sdl/Png.h"
#include "sdl/VirtualDisplay.h"

namespace {

TEST(GameScreenshot, WindowModeWritesThePictureOfTheGameAndExits) {
  if (!testing_sdl::VirtualDisplay::Shared().available()) GTEST_SKIP() << testing_sdl::VirtualDisplay::Shared().why();
  const std::string dir = ::testing::TempDir() + "game_screenshot/";
  // Clears what an earlier run left, so that an old picture or save cannot influence this one.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string shot = dir + "shot.png";
  // The dummy sound driver is set for the child process alone. Its output goes to out.txt, which
  // the failure message below points to.
  const std::string command = std::string("SDL_AUDIODRIVER=dummy \"") + SHOPKEEPER_BINARY + "\" --screenshot " + shot +
                              " --seconds 1 --size 540x960 --save " + dir + "save.db --log " + dir + "log.txt" +
                              " >" + dir + "out.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << dir << "out.txt";
  std::string error;
  const auto image = platform::sdl::LoadPng(shot, error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 540);
  EXPECT_EQ(image->height, 960);
  std::set<unsigned> colours;
  // Looks at every 13th pixel of four bytes and keeps the top five bits of red, green and blue, so
  // that 200 and 207 both count as 25 and slight shading does not pass for many colours.
  for (std::size_t i = 0; i < image->pixels.size(); i += 4 * 13)
    colours.insert(unsigned(image->pixels[i] >> 3) << 10 | unsigned(image->pixels[i + 1] >> 3) << 5 |
                   unsigned(image->pixels[i + 2] >> 3));
  EXPECT_GT(colours.size(), 8u) << "a picture, not a blank window";
  for (int x = 0; x < image->width; x += 37) EXPECT_EQ(image->At(x, image->height / 2)[3], 255) << "opaque";
}

}  // namespace
