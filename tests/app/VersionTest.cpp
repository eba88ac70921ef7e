/*
 * Runs the built binary as a child process and matches what it prints for its version against the
 * build's constants, then against the first line a headless run writes to its log.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "app/HeadlessProcess.h"

namespace {

// Returns the program's standard output and discards its errors; a non-zero exit fails the calling
// test, but the text is still returned.
std::string Output(const std::string& args) {
  std::string out;
  if (FILE* pipe = ::popen((std::string(SHOPKEEPER_BINARY) + " " + args + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    EXPECT_EQ(::pclose(pipe), 0) << args;
  }
  return out;
}

}  // namespace

TEST(Version, PrintsTheProjectVersionAndTheRevisionOfACheckout) {
  const std::string printed = Output("--version");
  const bool checkout = std::filesystem::exists(std::filesystem::path(SHOPKEEPER_SOURCE_DIR) / ".git");
  // Dots are escaped so that they match literally: 1.2 becomes 1\.2 in the pattern.
  const std::string version = std::regex_replace(SHOPKEEPER_VERSION, std::regex("\\."), "\\.");
  const std::regex expected("shopkeeper " + version + (checkout ? " \\(git [0-9a-f]{12}(-dirty)?\\)" : "") + "\n");
  EXPECT_TRUE(std::regex_match(printed, expected)) << printed;
}

TEST(Version, IsTheFirstLineOfTheLog) {
  const std::string save = testing_app::TempPath("version.db"), log = testing_app::TempPath("version-log.txt");
  testing_app::RemoveSave(save);
  // A log left by an earlier run could otherwise supply the first line.
  std::filesystem::remove(log);
  testing_app::RunHeadless(1, save, "", "--log " + log);
  std::ifstream in(log);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first + "\n", Output("--version"));
  testing_app::RemoveSave(save);
  std::filesystem::remove(log);
}
