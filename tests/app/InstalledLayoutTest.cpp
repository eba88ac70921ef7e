/*
 * Checks which content folder the game picks when its executable is copied into an installation
 * prefix. Each case builds a prefix in the temporary folder, with or without content beside the
 * executable, runs the copy for one second, and compares the exit status and a line of the output.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// One arrangement of the prefix and the outcome expected from it; shareBroken has an effect only
// when share is set.
struct Layout {
  const char* name;
  bool share;         ///< share/shopkeeper/content stands beside the copied executable
  bool shareBroken;   ///< and its scenes/Game.json is gone
  bool pointAtBuilt;  ///< --content names the folder the game was built with
  int status;
  const char* says;   ///< in the output; "{share}" and "{built}" stand for the two folders
};

class InstalledLayout : public ::testing::TestWithParam<Layout> {
 protected:
  InstalledLayout() : root(fs::temp_directory_path() / ("installed-" + std::to_string(::getpid()))) {
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    // A real copy places the executable under the prefix, away from its build folder.
    fs::copy_file(SHOPKEEPER_BINARY, root / "bin" / "shopkeeper");
  }
  ~InstalledLayout() override { fs::remove_all(root); }

  fs::path root;
};

std::string Replaced(std::string text, const std::string& key, const std::string& by) {
  // Searches from the start after every replacement, so `by` must not contain `key`, or the loop
  // would not end.
  for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), by);
  return text;
}

}  // namespace

// The game installed under a prefix reads the content installed with it, and runs without its build tree.
TEST_P(InstalledLayout, FindsTheContentBesideTheExecutableFirstAndAnExplicitFolderAboveAll) {
  const Layout& c = GetParam();
  const fs::path share = root / "share" / "shopkeeper" / "content";
  if (c.share) {
    // Only the parent is made here; the recursive copy creates the content folder itself.
    fs::create_directories(share.parent_path());
    fs::copy(SHOPKEEPER_CONTENT_DIR, share, fs::copy_options::recursive);
    if (c.shareBroken) fs::remove(share / "scenes" / "Game.json");
  }
  std::string command = (root / "bin" / "shopkeeper").string() + " --headless --seconds 1 --save " +
                        (root / "s.db").string();
  if (c.pointAtBuilt) command += std::string(" --content ") + SHOPKEEPER_CONTENT_DIR;
  std::string out;
  // If the pipe cannot be opened, the output stays empty and the search at the end fails the test.
  if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status) << out;
  }
  const std::string says = Replaced(Replaced(c.says, "{share}", share.string()), "{built}", SHOPKEEPER_CONTENT_DIR);
  EXPECT_NE(out.find(says), std::string::npos) << says << "\n" << out;
}

// InstalledAndBroken expects status 1, so damaged installed content is an error and not a reason
// to fall back to the built folder. InstalledButNamed has the same damage but succeeds, because
// --content takes precedence.
INSTANTIATE_TEST_SUITE_P(
    Layouts, InstalledLayout,
    ::testing::Values(
        Layout{"Installed", true, false, false, 0, "CONTENT: reading {share}\n"},
        Layout{"InstalledAndBroken", true, true, false, 1, "shopkeeper: CONTENT: scenes/Game.json: cannot be read"},
        Layout{"InstalledButNamed", true, true, true, 0, "CONTENT: reading {built}\n"},
        Layout{"NothingBeside", false, false, false, 0, "CONTENT: reading {built}\n"}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });
