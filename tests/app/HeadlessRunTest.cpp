/*
 * Runs the built game as a child process and judges it from outside, by its exit status, its
 * printed text and the files it leaves. Each test writes its inputs into a folder of its own,
 * passes their paths on the command line, and looks for expected fragments in the combined output.
 * The content tests copy the game's content, damage one JSON file in the copy and point the run at
 * it with --content. Save files are opened or inspected only after the child has ended.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/SaveStore.h"

namespace fs = std::filesystem;

namespace {

// The status stays -1 when the process could not be started or did not end by exiting, so neither
// case can pass for a successful 0.
struct ProcessResult {
  int status = -1;
  std::string out;  // standard output and error together
};

// The arguments go through the shell exactly as given, so a path with spaces would split into
// several. Standard error is merged into the pipe because the tests look for error messages and
// the summary in one text.
ProcessResult Shopkeeper(const std::string& args) {
  ProcessResult run;
  const std::string command = std::string(SHOPKEEPER_BINARY) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  // The pipe is read to its end before pclose; closing it earlier could stop a child that is still
  // writing.
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  // pclose returns a packed wait status, not the exit code, and WEXITSTATUS has a meaning only
  // when WIFEXITED holds.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

/// The last line of the output that parses as a JSON object.
nlohmann::json SummaryOf(const ProcessResult& run) {
  std::istringstream lines(run.out);
  std::string line;
  // Remains null when no line starts with a brace; otherwise each such line replaces the one
  // before, so log lines around the summary do no harm.
  nlohmann::json summary;
  while (std::getline(lines, line))
    if (!line.empty() && line.front() == '{') summary = nlohmann::json::parse(line, nullptr, false);
  return summary;
}

// Gives each test an empty folder named after the process id, so test processes running side by
// side do not share files. The constructor clears it first, since an earlier process with the same
// id may have left one behind.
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
  // Three seconds at 60 simulated frames per second make 180 frames.
  EXPECT_EQ(summary["frames"], 180);
  EXPECT_EQ(summary["seconds"], 3.0);
  EXPECT_EQ(summary["scene"], "Game");
  EXPECT_EQ(summary["gold"], 0);
  platform::SaveStore store(Path("s.db"));
  // The default of -1 tells a missing key from a saved balance of 0.
  EXPECT_EQ(store.LoadInt("GoldCoinNum", -1), 0);
}

TEST_F(HeadlessRunTest, KeyOneTwiceLeavesTwentyThousandInTheFileAndTheSummary) {
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before the child reads it. Both presses, at 1.0 and 2.0, fall within the three seconds;
  // starting from 0, each accounts for 10000 of the 20000.
  std::ofstream(Path("in.txt")) << "# two presses of the developer key\n1.0 key 1\n2.0 key 1\n";
  const ProcessResult run = Shopkeeper("--headless --seconds 3 --save " + Path("s.db") + " --input " + Path("in.txt"));
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(SummaryOf(run)["gold"], 20000);
  platform::SaveStore store(Path("s.db"));
  EXPECT_EQ(store.LoadInt("GoldCoinNum", -1), 20000);
}

TEST_F(HeadlessRunTest, ASaveFileOfRandomBytesIsKeptAsideAndTheRunSucceeds) {
  std::string bytes(4096, '\0');
  // A fixed seed yields the same bytes in every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (char& b : bytes) b = char(random());
  std::ofstream(Path("s.db"), std::ios::binary) << bytes;
  const ProcessResult run = Shopkeeper("--headless --seconds 1 --save " + Path("s.db"));
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("moved aside"), std::string::npos) << run.out;
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // Searching backwards from position 0 can match only at the start of the name, which makes
    // this a prefix test; the fresh s.db and its companions are skipped.
    if (entry.path().filename().string().rfind("s.db.corrupt-", 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The damaged file must survive byte for byte, not just under a new name.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    ++kept;
  }
  EXPECT_EQ(kept, 1);
}

TEST_F(HeadlessRunTest, BadArgumentsAndBadInputLinesAreClearErrors) {
  // The fault sits on the second line, and the expected message says ":2:", so input lines are
  // counted from 1.
  std::ofstream(Path("bad.txt")) << "1.0 key 1\n2.0 jump 3 4\n";
  std::ofstream(Path("huge.txt")) << "";
  std::ofstream(Path("far.txt")) << "1.0 clock +99999999999999\n";
  // Each message is a fragment searched for in the output, so an entry may stop before a limit
  // that it does not pin down, as in "from 0 to ".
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
      {"--headless --seconds nan", "--seconds needs a number of seconds from 0 to "},
      {"--headless --seconds inf", "--seconds needs a number of seconds from 0 to "},
      {"--headless --seconds -1", "--seconds needs a number of seconds from 0 to "},
      {"--headless --seconds 1e300", "--seconds needs a number of seconds from 0 to "},
      {"--headless --seconds 1 --input " + dir.string(), dir.string() + ": not a regular file"},
      {"--headless --seconds 1 --input /dev/zero", "/dev/zero: not a regular file"},
      {"--headless --seconds 1 --input " + Path("huge.txt"), Path("huge.txt") + ": larger than 16 MiB"},
      {"--headless --seconds 1 --input " + Path("far.txt"), Path("far.txt") + ":1: \"clock\" needs seconds from "},
      {"--headless --seconds 1 --now 253402272000", "--now needs Unix seconds from 0 to 253402271999"},
      {"--seconds 1 --report " + Path("r.svg"), "--report needs --headless"},
      {"--headless --seconds 1 --report " + Path("no/such/folder/r.svg"),
       "cannot write the report " + Path("no/such/folder/r.svg")},
  };
  // Stretches the empty file to 17 MiB, just over the 16 MiB limit, without writing the data out.
  // It must happen before the loop runs the case that reads it.
  fs::resize_file(Path("huge.txt"), 17u * 1024 * 1024);
  for (const auto& c : cases) {
    // The save path is added to every case, so a run that got past its bad argument would still
    // write inside the test folder.
    const ProcessResult run = Shopkeeper(c.args + " --save " + Path("s.db"));
    EXPECT_NE(run.status, 0) << c.args;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << "\n" << run.out;
  }
  const ProcessResult help = Shopkeeper("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* flag : {"--headless", "--seconds", "--seed", "--save", "--input", "--autoplay", "--log", "--size",
                           "--screenshot", "--ads", "--ad-load-seconds", "--offline", "--report", "--version"})
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
}

// A FIFO would hang the save store, and a device taken for a damaged save would be renamed aside.
TEST_F(HeadlessRunTest, ASaveThatIsNotARegularFileIsRefusedAndLeftAlone) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  // The three kinds are a FIFO, a character device and a directory.
  for (const std::string save : {Path("fifo"), std::string("/dev/null"), dir.string()}) {
    const ProcessResult run = Shopkeeper("--headless --seconds 1 --save " + save);
    // A refused save path exits with 2, while the content errors tested further down exit with 1.
    EXPECT_EQ(run.status, 2) << save << "\n" << run.out;
    EXPECT_NE(run.out.find("--save needs a regular file; " + save + " is not one"), std::string::npos) << run.out;
  }
  // Checked after the runs: both would fail if a run had renamed the path or put a regular file in
  // its place.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_fifo(Path("fifo")));
}

namespace {

/// The game's content copied to `to`, with `edit` applied to the JSON of `file` (removed when `edit` is empty).
void CopyContentWith(const fs::path& to, const std::string& file, const std::function<void(nlohmann::json&)>& edit) {
  // The copy creates `to` itself but not its parents, and it fails on files that already exist
  // there, so `to` must be fresh.
  fs::copy(SHOPKEEPER_CONTENT_DIR, to, fs::copy_options::recursive);
  // A std::function without a target tests false; the `{}` entries in the table below rely on this
  // to mean removal.
  if (!edit) {
    fs::remove(to / file);
    return;
  }
  nlohmann::json doc = nlohmann::json::parse(std::ifstream(to / file));
  edit(doc);
  std::ofstream(to / file) << doc.dump();
}

/// The first object named `name` in a content tree (objects, children, patches), or nullptr.
nlohmann::json* FindNamed(nlohmann::json& j, const std::string& name) {
  // The type is tested first because value() throws on anything but an object. A node is compared
  // before its children, so an outer match wins over a nested one.
  if (j.is_object() && j.value("name", "") == name) return &j;
  if (!j.is_structured()) return nullptr;
  // Visits array elements and object members alike, so the search needs no knowledge of which key
  // holds the children. The returned pointer leads into `j` itself, and an edit through it changes
  // the document.
  for (auto& child : j)
    if (nlohmann::json* found = FindNamed(child, name)) return found;
  return nullptr;
}

struct BrokenContent {
  const char* name;
  const char* file;
  std::function<void(nlohmann::json&)> edit;  ///< empty: the file is removed
  const char* message;                        ///< what the run says, after "shopkeeper: CONTENT: "
};

// Takes the folder and Path from HeadlessRunTest; the parameter comes through WithParamInterface
// because the base is already a test fixture.
class HeadlessBrokenContent : public HeadlessRunTest, public ::testing::WithParamInterface<BrokenContent> {};

}  // namespace

TEST_P(HeadlessBrokenContent, EndsTheRunWithTheFileAndObjectPathAndExitsNonZero) {
  const BrokenContent& c = GetParam();
  // The edit is made in a private copy, so the content folder shared by the other tests stays as
  // it was.
  CopyContentWith(dir / "content", c.file, c.edit);
  const ProcessResult run =
      Shopkeeper("--headless --seconds 5 --save " + Path("s.db") + " --content " + (dir / "content").string());
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find(std::string("shopkeeper: CONTENT: ") + c.message), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("\"scene\":\"Loading\""), std::string::npos) << "no summary of a run that never began";
}

// The expected messages follow the chain of loading: scene file, object path, component and field,
// then the nested file with its own path. Edits and messages must agree: erasing entry 4 of the
// catalogue is reported as kind 5 missing, and setting entry 1 to type 1 clashes with entry 0. The
// price 1e12 exceeds 2147483647, the largest signed 32-bit value. The case names become test
// names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Content, HeadlessBrokenContent,
    ::testing::Values(
        BrokenContent{"MissingGameScene", "scenes/Game.json", {}, "scenes/Game.json: cannot be read"},
        BrokenContent{"InvalidGameScene", "scenes/Game.json", [](nlohmann::json& j) { j = "not a scene"; },
                      "scenes/Game.json: a scene needs \"objects\""},
        BrokenContent{"MissingTemplate", "templates/Customer1.json", {},
                      "scenes/Game.json: /World/CustomerCreateManager: CustomerCreateManager.customerTemplates: [0]: "
                      "templates/Customer1.json: cannot be read"},
        BrokenContent{"BadReference", "templates/Shop1.json",
                      [](nlohmann::json& j) {
                        (*FindNamed(j, "Area1"))["components"][0]["nextAreas"][0] = "/Shop1/Areas/Nowhere";
                      },
                      "scenes/Game.json: /World/Shops/Shop1: templates/Shop1.json: /Shop1/Areas/Area1: "
                      "AreaController.nextAreas: [0]: no object at"},
        BrokenContent{"WrongType", "templates/Shop1.json",
                      [](nlohmann::json& j) { (*FindNamed(j, "Area2"))["components"][0]["requiredCost"] = "120"; },
                      "scenes/Game.json: /World/Shops/Shop1: templates/Shop1.json: /Shop1/Areas/Area2: "
                      "AreaController.requiredCost: "},
        BrokenContent{"PriceBeyond32Bits", "templates/Shop1.json",
                      [](nlohmann::json& j) { (*FindNamed(j, "Area2"))["components"][0]["requiredCost"] = 1e12; },
                      "scenes/Game.json: /World/Shops/Shop1: templates/Shop1.json: /Shop1/Areas/Area2: "
                      "AreaController.requiredCost: expected a whole number"},
        BrokenContent{"NameNotAText", "templates/Shop1.json",
                      [](nlohmann::json& j) { j["children"][0]["name"] = 5; },
                      "scenes/Game.json: /World/Shops/Shop1: templates/Shop1.json: /Shop1/?: \"name\": expected a "
                      "text, got 5"},
        BrokenContent{"MissingTerms", "l10n/Chinese.json", {}, "l10n/Chinese.json: cannot be read"},
        BrokenContent{"EmptyCatalogue", "data/WarehouseData.json",
                      [](nlohmann::json& j) { j["value"]["commodityData"] = nlohmann::json::array(); },
                      "scenes/Game.json: /Managers/WarehouseManager: WarehouseManager.warehouseData: "
                      "data/WarehouseData.json: the catalogue has no entry of product kind 1 in \"commodityData\""},
        BrokenContent{"CatalogueWithoutTelevisions", "data/WarehouseData.json",
                      [](nlohmann::json& j) { j["value"]["commodityData"].erase(4); },
                      "scenes/Game.json: /Managers/WarehouseManager: WarehouseManager.warehouseData: "
                      "data/WarehouseData.json: the catalogue has no entry of product kind 5 in \"commodityData\""},
        BrokenContent{"CatalogueListingAKindTwice", "data/WarehouseData.json",
                      [](nlohmann::json& j) { j["value"]["commodityData"][1]["type"] = 1; },
                      "scenes/Game.json: /Managers/WarehouseManager: WarehouseManager.warehouseData: "
                      "data/WarehouseData.json: the catalogue lists product kind 1 twice in \"commodityData\" "
                      "(entries 0 and 1)"},
        BrokenContent{"EmptyLoadingScene", "scenes/Loading.json", [](nlohmann::json& j) { j["objects"] = nlohmann::json::array(); },
                      "scenes/Loading.json: no active LoadingManager, so the game scene would never load"},
        BrokenContent{"NoLoadingManager", "scenes/Loading.json",
                      [](nlohmann::json& j) {
                        // Bound by reference, so that the erase below reaches the document and not
                        // a copy.
                        auto& components = (*FindNamed(j, "LoadingCanvas"))["components"];
                        for (auto it = components.begin(); it != components.end(); ++it)
                          if ((*it)["type"] == "LoadingManager") {
                            // Erasing invalidates the iterator, so the loop must end here.
                            components.erase(it);
                            break;
                          }
                      },
                      "scenes/Loading.json: no active LoadingManager"},
        BrokenContent{"InactiveLoadingCanvas", "scenes/Loading.json",
                      [](nlohmann::json& j) { (*FindNamed(j, "LoadingCanvas"))["active"] = false; },
                      "scenes/Loading.json: no active LoadingManager"}),
    [](const ::testing::TestParamInfo<BrokenContent>& info) { return std::string(info.param.name); });

namespace {

/// Removes the child at `path` (a slash path of names from `j`, which is an object of the content).
void RemoveChild(nlohmann::json& j, const std::string& path) {
  nlohmann::json* parent = &j;
  std::string rest = path;
  // Each pass consumes one name and steps down one level. For "Areas/Area4/Canvas" it enters
  // "Areas", then "Area4", and ends with `rest` equal to "Canvas" and `parent` at Area4; a path
  // without a slash leaves `parent` at the root.
  for (size_t slash; (slash = rest.find('/')) != std::string::npos; rest = rest.substr(slash + 1)) {
    nlohmann::json* next = nullptr;
    for (auto& child : (*parent)["children"])
      if (child.value("name", "") == rest.substr(0, slash)) next = &child;
    // A failed ASSERT returns from this function only, which is why it must return void; the
    // caller carries on with the failure recorded.
    ASSERT_NE(next, nullptr) << path;
    parent = next;
  }
  auto& children = (*parent)["children"];
  // If the parent has no children, the lookup above yields null, the loop runs zero times and the
  // failure below is reported.
  for (auto it = children.begin(); it != children.end(); ++it)
    if (it->value("name", "") == rest) {
      children.erase(it);
      return;
    }
  ADD_FAILURE() << "no " << path;
}

struct MissingPart {
  const char* file;
  const char* child;    ///< removed from the file's root object
  const char* message;  ///< what the run says, after "shopkeeper: CONTENT: "
};

}  // namespace

// A part a component cannot work without is missing: the run ends as the scene loads, naming the object and the
// part, whether the object is shown at the start or only later (the hidden areas and counters).
TEST_F(HeadlessRunTest, AMissingRequiredPartEndsTheRunAtLoad) {
  const std::string shop = "scenes/Game.json: /World/Shops/Shop1: templates/Shop1.json: /Shop1";
  // The message names the full path the component looks for, even when a parent of it was removed:
  // without Area4's "Canvas", the report is "Canvas/Progress".
  const MissingPart cases[] = {
      {"templates/Shop1.json", "Areas/Area1/Mode", "/Areas/Area1: AreaController needs \"Mode\""},
      {"templates/Shop1.json", "Areas/Area4/Mode", "/Areas/Area4: AreaController needs \"Mode\""},
      {"templates/Shop1.json", "Areas/Area4/Canvas", "/Areas/Area4: AreaController needs \"Canvas/Progress\""},
      {"templates/Shop1.json", "Areas/Area6/Canvas/Gold", "/Areas/Area6: AreaController needs \"Canvas/Gold/Text\""},
      {"templates/Shop1.json", "Counters/Counter3/Mode",
       "/Counters/Counter3: CounterController needs \"Mode/Points\""},
      {"templates/Shop1.json", "Counters/Counter3/Canvas/Progress",
       "/Counters/Counter3: CounterController needs \"Canvas/Progress\""},
      {"templates/Shop1.json", "Entrance", ": ShopController needs \"Entrance\""},
      {"templates/Shop1.json", "Commoditys", ": ShopController needs \"Commoditys\""},
      {"templates/Customer1.json", "Canvas",
       "scenes/Game.json: /World/CustomerCreateManager: CustomerCreateManager.customerTemplates: [0]: "
       "templates/Customer1.json: /Customer1: Customer needs \"Canvas/Progress\""},
  };
  for (const MissingPart& c : cases) {
    SCOPED_TRACE(c.child);
    // The copy would fail on files left by the previous case, and that case's damage would carry
    // over.
    fs::remove_all(dir / "content");
    CopyContentWith(dir / "content", c.file, [&](nlohmann::json& j) { RemoveChild(j, c.child); });
    const ProcessResult run = Shopkeeper("--headless --seconds 5 --save " + Path("s.db") + " --content " +
                                         (dir / "content").string());
    EXPECT_EQ(run.status, 1) << run.out;
    // Messages that start with '/' or ':' continue the shop's path, so "/Areas/Area1: ..." becomes
    // ".../Shop1/Areas/Area1: ...". The customer's message starts with its scene file and is used
    // whole.
    const std::string message = c.message[0] == '/' || c.message[0] == ':' ? shop + c.message : c.message;
    EXPECT_NE(run.out.find("shopkeeper: CONTENT: " + message), std::string::npos) << run.out;
  }
}
