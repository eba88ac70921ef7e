#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/SaveStore.h"

namespace fs = std::filesystem;

namespace {

struct ProcessResult {
  int status = -1;
  std::string out;  // standard output and error together
};

ProcessResult Shopkeeper(const std::string& args) {
  ProcessResult run;
  const std::string command = std::string(SHOPKEEPER_BINARY) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

/// The last line of the output that parses as a JSON object.
nlohmann::json SummaryOf(const ProcessResult& run) {
  std::istringstream lines(run.out);
  std::string line;
  nlohmann::json summary;
  while (std::getline(lines, line))
    if (!line.empty() && line.front() == '{') summary = nlohmann::json::parse(line, nullptr, false);
  return summary;
}

class HeadlessRunTest : public ::testing::Test {
 protected:
  HeadlessRunTest() : dir(fs::temp_directory_path() / ("headless-" + std::to_string(::getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~HeadlessRunTest() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

}  // namespace

TEST_F(HeadlessRunTest, AFreshRunSavesTheBalanceAndPrintsTheSummary) {
  const ProcessResult run = Shopkeeper("--headless --seconds 3 --save " + Path("s.db"));
  ASSERT_EQ(run.status, 0) << run.out;
  const nlohmann::json summary = SummaryOf(run);
  EXPECT_EQ(summary["frames"], 180);
  EXPECT_EQ(summary["seconds"], 3.0);
  EXPECT_EQ(summary["scene"], "Game");
  EXPECT_EQ(summary["gold"], 0);
  platform::SaveStore store(Path("s.db"));
  EXPECT_EQ(store.LoadInt("GoldCoinNum", -1), 0);
}

TEST_F(HeadlessRunTest, KeyOneTwiceLeavesTwentyThousandInTheFileAndTheSummary) {
  std::ofstream(Path("in.txt")) << "# two presses of the developer key\n1.0 key 1\n2.0 key 1\n";
  const ProcessResult run = Shopkeeper("--headless --seconds 3 --save " + Path("s.db") + " --input " + Path("in.txt"));
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(SummaryOf(run)["gold"], 20000);
  platform::SaveStore store(Path("s.db"));
  EXPECT_EQ(store.LoadInt("GoldCoinNum", -1), 20000);
}

TEST_F(HeadlessRunTest, ASaveFileOfRandomBytesIsKeptAsideAndTheRunSucceeds) {
  std::string bytes(4096, '\0');
  std::mt19937 random(7);
  for (char& b : bytes) b = char(random());
  std::ofstream(Path("s.db"), std::ios::binary) << bytes;
  const ProcessResult run = Shopkeeper("--headless --seconds 1 --save " + Path("s.db"));
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("moved aside"), std::string::npos) << run.out;
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("s.db.corrupt-", 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    ++kept;
  }
  EXPECT_EQ(kept, 1);
}

TEST_F(HeadlessRunTest, BadArgumentsAndBadInputLinesAreClearErrors) {
  std::ofstream(Path("bad.txt")) << "1.0 key 1\n2.0 jump 3 4\n";
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"--headless", "--headless needs --seconds N"},
      {"--headless --seconds x", "--seconds needs a number"},
      {"--frobnicate", "unknown argument \"--frobnicate\""},
      {"--headless --seconds 1 --ads always", "--ads needs fill, fail or none"},
      {"--headless --seconds 1 --ad-load-seconds -1", "--ad-load-seconds needs a number of seconds"},
      {"--headless --seconds 1 --input " + Path("bad.txt"), Path("bad.txt") + ":2: unknown event \"jump\""},
      {"--headless --seconds 1 --input " + Path("missing.txt"), "cannot be read"},
  };
  for (const auto& c : cases) {
    const ProcessResult run = Shopkeeper(c.args + " --save " + Path("s.db"));
    EXPECT_NE(run.status, 0) << c.args;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << "\n" << run.out;
  }
  const ProcessResult help = Shopkeeper("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* flag : {"--headless", "--seconds", "--seed", "--save", "--input", "--autoplay", "--log", "--size",
                           "--screenshot", "--ads", "--ad-load-seconds", "--offline"})
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
}
