// A game in a window takes a fresh seed from the system's entropy, names it in its log, and starts a new player in
// the language the system prefers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "platform/SaveStore.h"
#include "sdl/VirtualDisplay.h"

namespace {

struct WindowRun {
  std::string seed;      // as the log names it; empty when it does not
  std::string language;  // remembered in the save
};

WindowRun RunWindow(const std::string& dir, const std::string& env) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string command = env + " SDL_AUDIODRIVER=dummy \"" + SHOPKEEPER_BINARY + "\" --screenshot " + dir +
                              "shot.png --seconds 1.5 --save " + dir + "save.db --log " + dir + "log.txt >" + dir +
                              "out.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << "see " << dir << "out.txt";
  WindowRun run;
  std::ifstream log(dir + "log.txt");
  const std::regex seedLine("RANDOM: seed ([0-9]+)");
  std::smatch match;
  for (std::string line; std::getline(log, line);)
    if (std::regex_search(line, match, seedLine)) run.seed = match[1];
  run.language = platform::SaveStore(dir + "save.db").LoadString("CurrentLanguage", "");
  return run;
}

TEST(WindowSeed, EachWindowedGameTakesItsOwnSeedAndTheSystemsLanguage) {
  if (!testing_sdl::VirtualDisplay::Shared().available()) GTEST_SKIP() << testing_sdl::VirtualDisplay::Shared().why();
  const std::string dir = ::testing::TempDir() + "window_seed/";
  const WindowRun first = RunWindow(dir + "a/", "LC_ALL= LANG=C");
  const WindowRun second = RunWindow(dir + "b/", "LC_ALL= LANG=ar_EG.UTF-8");
  ASSERT_FALSE(first.seed.empty()) << "the log names the seed";
  ASSERT_FALSE(second.seed.empty());
  EXPECT_NE(first.seed, second.seed) << "two players' games differ";
  EXPECT_EQ(first.language, "English");
  EXPECT_EQ(second.language, "Arabic");
}

}  // namespace
