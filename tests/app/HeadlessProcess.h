#pragma once
// Runs the shopkeeper executable headless, as a player's machine would, and reads the summary it prints.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace testing_app {

/// A path in the temporary folder, unique to this test process.
inline std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string();
}

/// Removes a save file with its journal companions.
inline void RemoveSave(const std::string& save) {
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(save + suffix);
}

/// Runs the game headless for `seconds` on the save file `save` with the input script `script` (none when empty)
/// and the further arguments `extra`; returns the JSON summary it prints last (empty, with a test failure, when
/// there is none).
inline nlohmann::json RunHeadless(double seconds, const std::string& save, const std::string& script,
                                  const std::string& extra = "") {
  std::string command = std::string(SHOPKEEPER_BINARY) + " --headless --seconds " + std::to_string(seconds) +
                        " --save " + save + (extra.empty() ? "" : " " + extra);
  if (!script.empty()) {
    const std::string input = TempPath("headless-input.txt");
    std::ofstream(input) << script;
    command += " --input " + input;
  }
  command += " 2>/dev/null";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    EXPECT_EQ(::pclose(pipe), 0) << command;
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  const std::string last = out.substr(out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1);
  if (last.empty() || last.front() != '{') {
    ADD_FAILURE() << "no summary from: " << command << "\n" << out;
    return {};
  }
  return nlohmann::json::parse(last);
}

}  // namespace testing_app
