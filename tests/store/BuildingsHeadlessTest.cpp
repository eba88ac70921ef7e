// The headless game, run as a program: the shop keeper takes the developer's gold, walks onto the offered second
// sales counter and buys it; a second run on the same save finds it bought.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string();
}

void RemoveSave(const std::string& save) {
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(save + suffix);
}

/// Runs the game headless for `seconds` on the save file `save` with the input script `script` (none when empty);
/// returns the JSON summary it prints last.
nlohmann::json RunHeadless(double seconds, const std::string& save, const std::string& script) {
  std::string command = std::string(SHOPKEEPER_BINARY) + " --headless --seconds " + std::to_string(seconds) +
                        " --save " + save;
  if (!script.empty()) {
    const std::string input = TempPath("buildings-input.txt");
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

// Key "1" gives 10000 gold; the finger then drags up and to the right, from the entrance onto the price tag of the
// second sales counter (50 gold), and lets go there.
constexpr const char* kBuyTheSecondCounter =
    "1.0 key 1\n"
    "1.5 down 270 700\n"
    "1.6 drag 280 680\n"
    "1.7 drag 290 660\n"
    "2.45 drag 330 660\n"
    "2.7 up 330 660\n";

}  // namespace

TEST(BuildingsHeadless, AShopKeeperStandingOnAnOfferedCounterBuysItAndTheNextRunFindsItBought) {
  const std::string save = TempPath("buildings-headless.db");
  RemoveSave(save);
  const nlohmann::json fresh = RunHeadless(2.0, TempPath("buildings-fresh.db"), "");
  RemoveSave(TempPath("buildings-fresh.db"));
  ASSERT_TRUE(fresh.contains("buildings"));

  const nlohmann::json bought = RunHeadless(8.0, save, kBuyTheSecondCounter);
  ASSERT_TRUE(bought.contains("buildings"));
  EXPECT_EQ(bought["buildings"]["Show"], fresh["buildings"]["Show"].get<int>() + 1);
  EXPECT_EQ(bought["buildings"]["NeedGold"], fresh["buildings"]["NeedGold"].get<int>() - 1);
  EXPECT_EQ(bought["gold"], 10000 - 50);

  const nlohmann::json again = RunHeadless(2.0, save, "");
  EXPECT_EQ(again["buildings"], bought["buildings"]);
  RemoveSave(save);
}
