/*
 * Checks a key-value save store kept in an SQLite file, both through its own calls and through a
 * second, raw connection that shows what really reached the disk. A typical fixture test prepares
 * or damages a file in its own temporary folder, opens a store on it, and then compares loaded
 * values, files left in the folder and captured log lines. Steps that would upset the test
 * process, such as giving up root, limiting file sizes or dying with the database open, run in a
 * forked child that answers through its exit status.
 */
#include <grp.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"

using namespace platform;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Collects every log line written while it lives.
class LogCapture {
 public:
  // The listener holds this object's address, so a copy or move would leave it writing to the
  // wrong place; that is why copying is deleted below.
  LogCapture() : id_(Log::AddListener([this](std::string_view line) { lines.emplace_back(line); })) {}
  ~LogCapture() { Log::RemoveListener(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Counts lines, not occurrences: each line adds 0 or 1, however often it contains the text.
  int Count(const std::string& part) const {
    int n = 0;
    for (const auto& line : lines) n += line.find(part) != std::string::npos;
    return n;
  }
  // Public so that a test can clear it after its set-up and count just the lines of the step it
  // examines.
  std::vector<std::string> lines;

 private:
  int id_;
};

// Direct access to a save file, bypassing the store, as another program would see it.
class RawDatabase {
 public:
  // sqlite3_open creates a file that does not exist yet, so a test can also build a database from
  // nothing here.
  explicit RawDatabase(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~RawDatabase() { sqlite3_close(db_); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  // sqlite3_exec runs every statement in the string up to the first error, so a CREATE and an
  // INSERT can share one call.
  bool Execute(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == 0; }

  // Gives the first column of the first row as text, whatever its stored type: a count of one
  // comes back as "1". No row and a statement that does not compile both give nullopt.
  std::optional<std::string> Text(const std::string& sql, const std::string& key = {}) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return std::nullopt;
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> text;
    // The returned pointer belongs to the statement, so the text is copied into the string before
    // the finalize below.
    if (sqlite3_step(statement) == SQLITE_ROW) text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return text;
  }
  std::optional<std::string> Value(const std::string& key) { return Text("SELECT value FROM kv WHERE key = ?1", key); }

  // The table must already exist. ASSERT_EQ needs a void function and leaves only this one, so
  // after a failure the calling test is marked failed but carries on.
  void Put(const std::string& key, const std::string& value) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
  }

 private:
  sqlite3* db_ = nullptr;
};

// A file that cannot be opened reads as an empty string, so a comparison with non-empty bytes also
// proves that the file exists.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so a store opened on the next
  // line sees all the bytes. Earlier content is truncated.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string RandomBytes(std::size_t count, unsigned seed) {
  std::string bytes(count, '\0');
  // A linear congruential generator on wrapping unsigned arithmetic, giving bits 16 to 23 of each
  // state. The same count and seed give the same bytes, so tests call it again to get the expected
  // content instead of keeping a copy.
  for (auto& b : bytes) b = char((seed = seed * 1103515245u + 12345u) >> 16);
  return bytes;
}

// Runs `body` in a child process; its return value becomes the exit status (-1 when the child did not exit).
int RunInChild(const std::function<int()>& body) {
  // The child works on a copy of memory: log lines, test failures and variables it changes stay
  // unseen by the parent, and only files and the exit status come back.
  const pid_t pid = fork();
  // _exit skips exit handlers and the fixture's destructor, which would otherwise delete the
  // folder the parent still uses. Objects local to the body are destroyed normally when it
  // returns.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Unavailable means the body did not run at all, which the callers turn into a skipped test
// instead of a failure.
enum class Unprivileged { Passed, Failed, Unavailable };

// File permissions do not stop root, so as root the body runs in a child that has given up root.
Unprivileged RunWithoutRoot(const std::function<bool()>& body) {
  if (geteuid() != 0) return body() ? Unprivileged::Passed : Unprivileged::Failed;
  // Must differ from 0 and 1, the statuses the child uses for the body's own result.
  constexpr int kCannotDropRoot = 77;
  const int status = RunInChild([&] {
    const gid_t nogroup = 65534;
    // Groups go first and the user last, because once the process has given up root it may no
    // longer change its groups.
    if (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(65534) != 0) return kCannotDropRoot;
    // A failed EXPECT is recorded only in the child's copy of the test state, so it has to be
    // folded into the exit status to reach the parent.
    return body() && !::testing::Test::HasFailure() ? 0 : 1;
  });
  if (status == kCannotDropRoot) return Unprivileged::Unavailable;
  return status == 0 ? Unprivileged::Passed : Unprivileged::Failed;
}

// Gives each test a fresh folder and a log capture that is already listening before the test body
// opens its first store.
class SaveStoreTest : public ::testing::Test {
 protected:
  SaveStoreTest() {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/shopkeeper-save-XXXXXX";
    dir = mkdtemp(pattern);
  }
  ~SaveStoreTest() override {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
      // Some tests take away write permission, and a folder without it cannot be emptied. The
      // owner's rights are restored on each entry before the iterator steps into it, so that
      // remove_all can succeed.
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(dir, ec);
  }
  std::string PathOf(const std::string& name) const { return (dir / name).string(); }

  // Finds files the store has renamed as damaged, in the top folder only and in no set order.
  std::vector<fs::path> AsideFiles(const std::string& name) const {
    std::vector<fs::path> found;
    // Dots in the name are escaped to match literally. The whole file name has to match, so
    // "save.db.corrupt-20200102T030405Z" and the same with "-1" are found, while one ending in
    // "-wal" is not, because only digits may follow the last dash.
    const std::regex pattern(std::regex_replace(name, std::regex(R"(\.)"), R"(\.)") +
                             R"(\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (std::regex_match(entry.path().filename().string(), pattern)) found.push_back(entry.path());
    }
    return found;
  }

  fs::path dir;
  LogCapture log;
};

}  // namespace

TEST_F(SaveStoreTest, RoundTripsEveryValueKindThroughTheFile) {
  // Nested arrays, escaped quotes and a fraction show that a record survives as structure, not
  // just as flat text.
  const json record = {{"level", 3}, {"items", {1, 2, 5}}, {"name", "Ann \"the\" Waiter"}, {"ratio", 0.25}};
  {
    SaveStore store(PathOf("save.db"));
    ASSERT_TRUE(store.persistent());
    EXPECT_TRUE(store.SaveInt("GoldCoinNum", 12345));
    EXPECT_TRUE(store.SaveInt("Lowest", std::numeric_limits<int>::min()));
    EXPECT_TRUE(store.SaveInt("Highest", std::numeric_limits<int>::max()));
    EXPECT_TRUE(store.SaveBool("SettingMusic", false));
    EXPECT_TRUE(store.SaveInt64("Wide", std::numeric_limits<std::int64_t>::min()));
    EXPECT_TRUE(store.SaveDouble("Ratio", 0.1));
    EXPECT_TRUE(store.SaveString("Language", "Arabic \xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a \\ \"quoted\"\n"));
    EXPECT_TRUE(store.SaveRecord("WaiterData", record));
    // An empty key is a valid key like the others.
    EXPECT_TRUE(store.SaveInt("", 9));
  }
  // The first store was closed at the end of the block, so everything loaded from here on has come
  // through the file.
  SaveStore store(PathOf("save.db"));
  EXPECT_EQ(store.LoadInt("GoldCoinNum", 0), 12345);
  EXPECT_EQ(store.LoadInt("Lowest", 0), std::numeric_limits<int>::min());
  EXPECT_EQ(store.LoadInt("Highest", 0), std::numeric_limits<int>::max());
  EXPECT_FALSE(store.LoadBool("SettingMusic", true));
  EXPECT_EQ(store.LoadInt64("Wide", 0), std::numeric_limits<std::int64_t>::min());
  // Exact equality is meant: the text written for 0.1 has to parse back to the very same double.
  EXPECT_EQ(store.LoadDouble("Ratio", 0.0), 0.1);
  EXPECT_EQ(store.LoadString("Language", ""), "Arabic \xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a \\ \"quoted\"\n");
  EXPECT_EQ(store.LoadRecord("WaiterData", json()), record);
  EXPECT_EQ(store.LoadInt("", 0), 9);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SaveStoreTest, OverwritesARecordInPlace) {
  SaveStore store(PathOf("save.db"));
  EXPECT_TRUE(store.SaveInt("GoldCoinNum", 1));
  EXPECT_TRUE(store.SaveInt("GoldCoinNum", 2));
  EXPECT_TRUE(store.SaveString("GoldCoinNum", "now a text"));
  EXPECT_EQ(store.LoadString("GoldCoinNum", ""), "now a text");
  // One row after three saves shows that a value of another type replaces the old one instead of
  // being stored beside it.
  EXPECT_EQ(RawDatabase(PathOf("save.db")).Text("SELECT count(*) FROM kv"), "1");
}

// A key that was never saved is normal, as on a first run. The empty log sets it apart from an
// unreadable record, which gives the default too but is reported.
TEST_F(SaveStoreTest, MissingKeyGivesTheDefaultWithoutALogLine) {
  SaveStore store(PathOf("save.db"));
  EXPECT_FALSE(store.Has("FirstGame"));
  EXPECT_EQ(store.LoadInt("GoldCoinNum", 0), 0);
  EXPECT_EQ(store.LoadInt("GoldCoinNum", -7), -7);
  EXPECT_TRUE(store.LoadBool("FirstGame", true));
  EXPECT_EQ(store.LoadInt64("Wide", 42), 42);
  EXPECT_EQ(store.LoadDouble("Ratio", 1.5), 1.5);
  EXPECT_EQ(store.LoadString("Language", "English"), "English");
  EXPECT_EQ(store.LoadRecord("TaskData", json{{"day", 1}}), (json{{"day", 1}}));
  EXPECT_EQ(store.LoadJson("TaskData"), std::nullopt);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SaveStoreTest, CommitsEachSaveAtOnceInAWalJournal) {
  SaveStore store(PathOf("save.db"));
  RawDatabase other(PathOf("save.db"));
  // WAL mode is recorded in the database file itself, so a second connection reports it as well.
  EXPECT_EQ(other.Text("PRAGMA journal_mode"), "wal");
  ASSERT_TRUE(store.SaveInt("GoldCoinNum", 77));
  // The store is still open, and another connection sees only committed data, so the value must
  // have been committed before SaveInt returned.
  EXPECT_EQ(other.Value("GoldCoinNum"), "77");
  ASSERT_TRUE(store.SaveRecord("SignInData", json{{"day", 2}}));
  EXPECT_EQ(other.Value("SignInData"), R"({"day":2})");
}

TEST_F(SaveStoreTest, UndecodableRecordGivesTheDefaultAndIsKeptAside) {
  struct Case {
    const char* stored;
    // True when the load fell back to its default. Each case picks a default that differs from
    // what a lenient conversion of the stored text would give.
    std::function<bool(SaveStore&)> loadsDefault;
    const char* why;
  };
  // The numbers sit just past the limits: 2147483648 is the highest int plus one, -2147483649 the
  // lowest minus one, and 9223372036854775808 the highest 64-bit value plus one.
  // 18446744073709551615 fits only an unsigned 64-bit integer and must not wrap to -1. Nothing is
  // converted between kinds: 1 is not a bool, true is not a number, and a quoted 12 is not an int.
  const std::vector<Case> cases = {
      {"{not json", [](SaveStore& s) { return s.LoadInt("GoldCoinNum", -1) == -1; }, "is not valid JSON"},
      {"", [](SaveStore& s) { return s.LoadRecord("GoldCoinNum", json{{"d", 1}}) == json{{"d", 1}}; },
       "is not valid JSON"},
      {"\"12\"", [](SaveStore& s) { return s.LoadInt("GoldCoinNum", -1) == -1; }, "is not a whole number"},
      {"2.5", [](SaveStore& s) { return s.LoadInt("GoldCoinNum", -1) == -1; }, "is not a whole number"},
      {"2147483648", [](SaveStore& s) { return s.LoadInt("GoldCoinNum", -1) == -1; }, "is out of the 32-bit range"},
      {"-2147483649", [](SaveStore& s) { return s.LoadInt("GoldCoinNum", -1) == -1; }, "is out of the 32-bit range"},
      {"18446744073709551615", [](SaveStore& s) { return s.LoadInt("GoldCoinNum", -1) == -1; },
       "is out of the 32-bit range"},
      {"9223372036854775808", [](SaveStore& s) { return s.LoadInt64("GoldCoinNum", -1) == -1; },
       "is out of the 64-bit range"},
      {"1", [](SaveStore& s) { return s.LoadBool("GoldCoinNum", true); }, "is not true or false"},
      {"true", [](SaveStore& s) { return s.LoadDouble("GoldCoinNum", 0.5) == 0.5; }, "is not a number"},
      {"12", [](SaveStore& s) { return s.LoadString("GoldCoinNum", "d") == "d"; }, "is not a text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The reference's distance from the start of the vector is the case's index, which gives every
    // case a file of its own.
    const std::string path = PathOf("save-" + std::to_string(&c - cases.data()) + ".db");
    { SaveStore(path).SaveInt("GoldCoinNum", 0); }
    // The store opened above has created the table this insert needs. Going around the store is
    // what allows text it would not write itself.
    RawDatabase(path).Put("GoldCoinNum", c.stored);
    log.lines.clear();
    SaveStore store(path);
    EXPECT_TRUE(c.loadsDefault(store));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], std::string("SAVE: record \"GoldCoinNum\" ") + c.why +
                                "; kept aside as \"GoldCoinNum.unreadable\"; using the default");
    store.SaveInt("GoldCoinNum", 0);
    EXPECT_EQ(RawDatabase(path).Value("GoldCoinNum.unreadable"), c.stored) << "a save of the key keeps the copy";
  }
}

TEST_F(SaveStoreTest, SavingOverAnUndecodableRecordReplacesIt) {
  { SaveStore(PathOf("save.db")).SaveInt("GoldCoinNum", 0); }
  RawDatabase(PathOf("save.db")).Put("GoldCoinNum", "[broken");
  SaveStore store(PathOf("save.db"));
  // A load that fell back to the default does not block the key: the save that follows replaces
  // the broken text, and later loads read the new value.
  EXPECT_EQ(store.LoadInt("GoldCoinNum", 0), 0);
  EXPECT_TRUE(store.SaveInt("GoldCoinNum", 50));
  EXPECT_EQ(store.LoadInt("GoldCoinNum", 0), 50);
}

TEST_F(SaveStoreTest, LoadJsonHandsTheRecordToOwnersThatValidateFurther) {
  SaveStore store(PathOf("save.db"));
  store.SaveRecord("WarehouseData", json{{"kind", 9}});
  // LoadJson checks only that the text is JSON. Whether 9 is an acceptable kind is for the owner
  // to decide, who then reports it and gets the same log line and kept copy as a failed typed
  // load.
  const auto record = store.LoadJson("WarehouseData");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ((*record)["kind"], 9);
  store.ReportBadRecord("WarehouseData", "has an unknown product kind");
  EXPECT_EQ(log.lines,
            std::vector<std::string>{"SAVE: record \"WarehouseData\" has an unknown product kind; kept aside "
                                     "as \"WarehouseData.unreadable\"; using the default"});
}

TEST_F(SaveStoreTest, DeleteRemovesOnlyThatRecord) {
  SaveStore store(PathOf("save.db"));
  store.SaveInt("GoldCoinNum", 5);
  store.SaveBool("FirstGame", false);
  EXPECT_TRUE(store.Delete("GoldCoinNum"));
  EXPECT_FALSE(store.Has("GoldCoinNum"));
  EXPECT_EQ(store.LoadInt("GoldCoinNum", -1), -1);
  EXPECT_TRUE(store.Has("FirstGame"));
  // Deleting a key that does not exist counts as success, since the record is gone either way.
  EXPECT_TRUE(store.Delete("NeverSaved"));
}

TEST_F(SaveStoreTest, RefusesValuesThatJsonCannotHoldAndKeepsTheOldRecord) {
  SaveStore store(PathOf("save.db"));
  store.SaveDouble("Ratio", 2.0);
  store.SaveString("Language", "English");
  // JSON has no form for NaN or infinity, and the byte 0xff does not occur in valid UTF-8. Such
  // values are refused before the stored record is touched, so the earlier ones still load below.
  EXPECT_FALSE(store.SaveDouble("Ratio", std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(store.SaveDouble("Ratio", std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(store.SaveString("Language", "bad \xff byte"));
  EXPECT_EQ(store.LoadDouble("Ratio", 0.0), 2.0);
  EXPECT_EQ(store.LoadString("Language", ""), "English");
  EXPECT_EQ(log.Count("SAVE: cannot save record \"Ratio\""), 2);
  EXPECT_EQ(log.Count("SAVE: cannot save record \"Language\""), 1);
}

TEST_F(SaveStoreTest, CreatesMissingFolders) {
  const std::string path = PathOf("a/b/c/save.db");
  {
    SaveStore store(path);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(store.SaveInt("GoldCoinNum", 3));
  }
  EXPECT_TRUE(fs::exists(path));
  // A second store on the same path shows that the record reached the file in the newly made
  // folders.
  EXPECT_EQ(SaveStore(path).LoadInt("GoldCoinNum", 0), 3);
}

TEST_F(SaveStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  // The third case starts with the genuine 16-byte SQLite header, so looking at the header alone
  // would accept it. The explicit length keeps the closing NUL, which a plain literal would lose,
  // and 16 + 4080 makes exactly 4096 bytes.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"random bytes", RandomBytes(4096, 7)},
      {"short text", "GoldCoinNum=100\n"},
      {"sqlite header, garbage after", std::string("SQLite format 3\0", 16) + RandomBytes(4080, 3)},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& [what, bytes] = cases[i];
    SCOPED_TRACE(what);
    const std::string name = "save-" + std::to_string(i) + ".db";
    WriteBytes(dir / name, bytes);
    log.lines.clear();

    SaveStore store(PathOf(name));
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.LoadInt("GoldCoinNum", 0), 0);
    EXPECT_TRUE(store.SaveInt("GoldCoinNum", 8));
    EXPECT_EQ(RawDatabase(PathOf(name)).Value("GoldCoinNum"), "8");

    const auto aside = AsideFiles(name);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), bytes);
    // The text stops at the open bracket because the reason that follows may differ from case to
    // case.
    EXPECT_EQ(log.Count("SAVE: \"" + PathOf(name) + "\" is not a usable save file ("), 1);
    EXPECT_EQ(log.Count("moved aside to \"" + aside[0].string() + "\""), 1);
  }
}

TEST_F(SaveStoreTest, DamagedFileTakesItsCompanionsAlong) {
  const std::string path = PathOf("save.db");
  WriteBytes(path, RandomBytes(2048, 11));
  // Different seeds and lengths for the three files would expose any mix-up between them after the
  // move.
  WriteBytes(path + "-wal", RandomBytes(512, 12));
  WriteBytes(path + "-shm", RandomBytes(256, 13));
  {
    SaveStore store(path);
    EXPECT_TRUE(store.SaveBool("FirstGame", false));
  }
  const auto aside = AsideFiles("save.db");
  ASSERT_EQ(aside.size(), 1u);
  // The companions take the new name of the main file plus their own suffix, so SQLite would still
  // find them as a set.
  EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), RandomBytes(512, 12));
  EXPECT_EQ(ReadBytes(aside[0].string() + "-shm"), RandomBytes(256, 13));
  EXPECT_FALSE(SaveStore(path).LoadBool("FirstGame", true));
}

// The file is a sound database here, but its table has no value column, so the store cannot work
// with it and treats it like a damaged one. The old row must still be readable in the file moved
// aside.
TEST_F(SaveStoreTest, UnusableTableMovesTheFileAside) {
  const std::string path = PathOf("save.db");
  { RawDatabase(path).Execute("CREATE TABLE kv(key TEXT, other INTEGER); INSERT INTO kv VALUES('GoldCoinNum', 4)"); }
  SaveStore store(path);
  EXPECT_TRUE(store.persistent());
  EXPECT_TRUE(store.SaveInt("GoldCoinNum", 9));
  EXPECT_EQ(store.LoadInt("GoldCoinNum", 0), 9);
  const auto aside = AsideFiles("save.db");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(RawDatabase(aside[0].string()).Text("SELECT other FROM kv WHERE key = 'GoldCoinNum'"), "4");
}

// Ten records big enough to spread the table over several pages, the damage written over one page in the middle.
TEST_F(SaveStoreTest, ADamagedPageIsKeptAsideAndEveryReadableRecordRescuedIntoAFreshSave) {
  const std::string path = PathOf("save.db");
  // With its quotes each value takes 1502 bytes, so a 4096-byte page holds at most two and ten
  // records need at least five pages. The letter tells them apart: record 5 is all 'f'.
  const auto valueOf = [](int i) { return json(std::string(1500, char('a' + i))).dump(); };
  {
    RawDatabase raw(path);
    raw.Execute("CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    for (int i = 0; i < 10; ++i) raw.Put("Record" + std::to_string(i), valueOf(i));
  }
  std::string bytes = ReadBytes(path);
  const std::size_t pageSize = 4096;
  // Integer division turns a byte offset into a page number counted from 0: an offset of 13000
  // would give page 3, which starts at byte 12288.
  const std::size_t page = bytes.find(std::string(1500, 'f')) / pageSize;  // the page of "Record5"
  // Page 0 holds the database header, and damage there would hit the whole file instead of the
  // records of one page.
  ASSERT_GT(page, 1u);
  // The start of a page holds its header and the offsets of its cells, so overwriting it makes the
  // page's records unreachable though most of their text remains.
  bytes.replace(page * pageSize, 392, RandomBytes(392, 5));
  WriteBytes(path, bytes);

  SaveStore store(path);
  EXPECT_TRUE(store.persistent());
  const auto aside = AsideFiles("save.db");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), bytes) << "kept byte for byte";
  int rescued = 0;
  for (int i = 0; i < 10; ++i) {
    const std::string key = "Record" + std::to_string(i);
    const auto value = RawDatabase(path).Value(key);
    if (value) EXPECT_EQ(*value, valueOf(i)) << key;
    if (!value) {
      const auto line = std::find_if(log.lines.begin(), log.lines.end(),
                                     [](const std::string& l) { return l.find("; could not read ") != l.npos; });
      ASSERT_NE(line, log.lines.end());
      // The search begins at the "could not read" part, so a key mentioned earlier in the line
      // does not count as named.
      EXPECT_NE(line->find("\"" + key + "\"", line->find("; could not read ")), std::string::npos)
          << "a lost record is named: " << key;
    }
    rescued += value.has_value();
  }
  // At most two records share the damaged page, so at least 10 - 2 = 8 must come through.
  EXPECT_GE(rescued, 8) << "only the damaged page's records are lost";
  EXPECT_FALSE(RawDatabase(path).Value("Record5"));
  EXPECT_EQ(log.Count("SAVE: rescued " + std::to_string(rescued) + " records from the damaged file"), 1);
  EXPECT_EQ(log.Count("is not a usable save file (damaged: "), 1);
  EXPECT_TRUE(store.SaveInt("GoldCoinNum", 5));

  log.lines.clear();
  // Opening the rescued file once more must find nothing to repair or report.
  SaveStore again(path);
  EXPECT_EQ(again.LoadInt("GoldCoinNum", 0), 5);
  EXPECT_EQ(log.Count("SAVE: "), 0) << "the rescued save is sound";
}

// A save restored from a backup beside the journal another save left behind when it was killed.
TEST_F(SaveStoreTest, AJournalOfAnotherSaveIsMovedAsideUnreadAndTheSaveKeepsItsOwnRecords) {
  const std::string path = PathOf("save.db");
  {
    SaveStore store(path);
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(store.SaveInt("Record" + std::to_string(i), i));
    ASSERT_TRUE(store.SaveInt("GoldCoinNum", 4321));
  }
  // SQLite copies the journal into the main file and deletes it when the last connection closes,
  // so the journal written below meets no existing one.
  ASSERT_FALSE(fs::exists(path + "-wal")) << "closed cleanly, everything in the main file";
  const std::string other = PathOf("other.db");
  ASSERT_EQ(RunInChild([&] {
              auto* store = new SaveStore(other);  // never closed: its journal stays behind
              _exit(store->SaveInt("GoldCoinNum", 1) && store->SaveBool("FirstGame", false) ? 0 : 1);
              // Not reached, but it gives the lambda the int result that RunInChild expects.
              return 1;
            }),
            0);
  const std::string journal = ReadBytes(other + "-wal");
  ASSERT_FALSE(journal.empty());
  // This is the name under which SQLite looks for the journal of this save, so a plain open would
  // take the file for its own.
  WriteBytes(path + "-wal", journal);

  SaveStore store(path);
  EXPECT_TRUE(store.persistent());
  // The other journal holds GoldCoinNum 1 and a FirstGame record. Reading 4321 here and finding no
  // FirstGame below shows that none of it was applied.
  EXPECT_EQ(store.LoadInt("GoldCoinNum", 0), 4321);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(store.LoadInt("Record" + std::to_string(i), -1), i);
  EXPECT_FALSE(store.Has("FirstGame"));
  // Collects names that begin with the prefix, leaving out shared-memory files so that one moved
  // along with the journal is not counted as a second journal.
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("save.db-wal.foreign-", 0) == 0 &&
        entry.path().string().find("-shm") == std::string::npos)
      kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadBytes(kept[0]), journal) << "kept unread, byte for byte";
  EXPECT_EQ(log.Count("SAVE: \"" + path + "-wal\" belongs to another save, not to \"" + path + "\"; moved aside to \"" +
                      kept[0].string() + "\""),
            1);
  EXPECT_TRUE(store.SaveInt("GoldCoinNum", 4322));
  EXPECT_EQ(SaveStore(path).LoadInt("GoldCoinNum", 0), 4322);
}

// The names carry a time in whole seconds, so two moves in quick succession can ask for the same
// one. Both contents must survive, whatever suffix keeps the names apart.
TEST_F(SaveStoreTest, MovingAsideNeverOverwritesAnEarlierDamagedFile) {
  const std::string path = PathOf("save.db");
  WriteBytes(path, "first damage");
  { SaveStore store(path); }
  // fs::remove just returns false for a file that is not there, so it does not matter whether the
  // closed store left its companions behind.
  fs::remove(path + "-wal");
  fs::remove(path + "-shm");
  fs::remove(path);
  WriteBytes(path, "second damage");
  { SaveStore store(path); }
  std::vector<std::string> kept;
  for (const auto& file : AsideFiles("save.db")) kept.push_back(ReadBytes(file));
  // Folder order is unspecified, so the contents are sorted before the comparison.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST_F(SaveStoreTest, FolderThatIsAFileGivesAnInMemoryStore) {
  WriteBytes(dir / "taken", "a file where the folder should be");
  SaveStore store(PathOf("taken/save.db"));
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(log.Count("SAVE: cannot use \"" + PathOf("taken/save.db") + "\""), 1);
  // False means the value did not reach a file, although the store holds it in memory and the next
  // load returns it.
  EXPECT_FALSE(store.SaveInt("GoldCoinNum", 10));
  EXPECT_EQ(store.LoadInt("GoldCoinNum", 0), 10) << "this run still sees its own saves";
  EXPECT_EQ(ReadBytes(dir / "taken"), "a file where the folder should be");
}

TEST_F(SaveStoreTest, ReadOnlyFileKeepsItsRecordsAndRefusesSaves) {
  // mkdtemp makes the folder accessible to its owner alone, so a child that has given up root
  // could not create its save in it.
  fs::permissions(dir, fs::perms::all);
  const std::string path = PathOf("save.db");
  const auto result = RunWithoutRoot([&] {
    { SaveStore(path).SaveInt("GoldCoinNum", 7); }
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    SaveStore store(path);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.LoadInt("GoldCoinNum", 0), 7);
    EXPECT_FALSE(store.SaveInt("GoldCoinNum", 8));
    // The raw connection reads the file itself, so 7 proves that the refused save changed nothing
    // on disk.
    EXPECT_EQ(RawDatabase(path).Value("GoldCoinNum"), "7");
    EXPECT_EQ(log.Count("SAVE: cannot use \"" + path + "\" (the file is read-only)"), 1);
    // The body's verdict lies in the EXPECT results, which RunWithoutRoot checks for the child and
    // which count directly when no child is needed.
    return true;
  });
  if (result == Unprivileged::Unavailable) GTEST_SKIP() << "running as root and cannot give up root";
  EXPECT_EQ(result, Unprivileged::Passed);
}

TEST_F(SaveStoreTest, ReadOnlyFolderKeepsItsRecordsAndRefusesSaves) {
  fs::permissions(dir, fs::perms::all);
  const fs::path folder = dir / "locked";
  const std::string path = (folder / "save.db").string();
  const auto result = RunWithoutRoot([&] {
    { SaveStore(path).SaveBool("SettingSound", false); }
    // The file itself stays writable, but in WAL mode SQLite has to create its companions beside
    // it, and the folder no longer allows that.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    SaveStore store(path);
    EXPECT_FALSE(store.persistent());
    EXPECT_FALSE(store.LoadBool("SettingSound", true));
    EXPECT_FALSE(store.SaveBool("SettingSound", true));
    EXPECT_FALSE(store.SaveInt("GoldCoinNum", 1));
    EXPECT_EQ(log.Count("SAVE: cannot use \"" + path + "\""), 1);
    // A new store does not share the first one's memory, so it shows what the file holds: still
    // false, not the refused true.
    EXPECT_FALSE(SaveStore(path).LoadBool("SettingSound", true)) << "the file still holds the old record";
    return true;
  });
  if (result == Unprivileged::Unavailable) GTEST_SKIP() << "running as root and cannot give up root";
  EXPECT_EQ(result, Unprivileged::Passed);
}

TEST_F(SaveStoreTest, ALockedFileKeepsTheUnsavedRecordsForTheNextSave) {
  const std::string path = PathOf("save.db");
  SaveStore store(path);
  ASSERT_TRUE(store.SaveInt("GoldCoinNum", 1));
  RawDatabase other(path);
  // Takes the write lock at once instead of at the first write. In WAL mode readers are not held
  // up, so both sides can still load while the store's saves fail.
  ASSERT_TRUE(other.Execute("BEGIN IMMEDIATE"));

  EXPECT_FALSE(store.SaveInt("GoldCoinNum", 2));
  EXPECT_FALSE(store.SaveRecord("0", json{{"areaData", json::array()}}));
  EXPECT_EQ(store.LoadInt("GoldCoinNum", 0), 2) << "the game reads back what it saved";
  EXPECT_EQ(other.Value("GoldCoinNum"), "1");
  EXPECT_EQ(log.Count("SAVE: cannot save record \"GoldCoinNum\""), 1) << "repeats stay out of the log";

  ASSERT_TRUE(other.Execute("ROLLBACK"));
  // Saving an unrelated key succeeds and carries the two waiting records with it, as the raw reads
  // below show. GoldCoinNum goes from 1 to 2 without being saved again.
  EXPECT_TRUE(store.SaveBool("SettingMusic", false));
  EXPECT_EQ(log.Count("SAVE: saving to \"" + path + "\" works again"), 1);
  EXPECT_EQ(other.Value("GoldCoinNum"), "2");
  EXPECT_EQ(other.Value("0"), R"({"areaData":[]})");
  EXPECT_EQ(other.Value("SettingMusic"), "false");
}

TEST_F(SaveStoreTest, ALockStillHeldWhenTheStoreClosesIsLoggedAsALoss) {
  const std::string path = PathOf("save.db");
  // Held by pointer so that the store can be destroyed while the other connection still has the
  // lock. It is opened before the lock is taken, so only the save runs into it.
  auto store = std::make_unique<SaveStore>(path);
  RawDatabase other(path);
  ASSERT_TRUE(other.Execute("BEGIN IMMEDIATE"));
  EXPECT_FALSE(store->SaveInt("GoldCoinNum", 7));
  store.reset();
  EXPECT_EQ(log.Count("SAVE: 1 records never reached \"" + path + "\""), 1);
}

TEST_F(SaveStoreTest, FullDiskFailsTheSaveAndKeepsEarlierRecords) {
  const std::string path = PathOf("save.db");
  // The size limit and the ignored signal apply to a whole process, so a child takes them on and
  // the remaining tests are unaffected. Each return code names the step that failed.
  const int status = RunInChild([&] {
    SaveStore store(path);
    if (!store.SaveInt("GoldCoinNum", 5)) return 1;
    signal(SIGXFSZ, SIG_IGN);  // exceeding the limit then fails the write instead of killing the process
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // The limit is 262144 bytes, a quarter of the 1048576-byte text saved next, so that write must
    // fail while a small record still fits.
    limit.rlim_cur = 256 * 1024;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    if (store.SaveString("Big", std::string(1024 * 1024, 'x'))) return 3;
    if (store.LoadInt("GoldCoinNum", 0) != 5) return 4;
    if (!store.SaveInt("GoldCoinNum", 6)) return 5;
    return 0;
  });
  EXPECT_EQ(status, 0);
  // Opened in the parent, which has no limit: the file must hold the last small save and no trace
  // of the big one.
  SaveStore store(path);
  EXPECT_EQ(store.LoadInt("GoldCoinNum", 0), 6);
  EXPECT_FALSE(store.Has("Big"));
}

TEST_F(SaveStoreTest, SaveSurvivesTheProcessEndingRightAfterIt) {
  const std::string path = PathOf("save.db");
  const int status = RunInChild([&] {
    auto* store = new SaveStore(path);  // never closed: the process ends with the database open
    const bool saved = store->SaveInt("GoldCoinNum", 4242) && store->SaveRecord("TaskData", json{{"done", 3}});
    // Leaves from inside the body, so neither the store's destructor nor SQLite's closing steps
    // run. Status 0 also proves that both saves reported success.
    _exit(saved ? 0 : 1);
    return 1;
  });
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(fs::exists(path + "-wal")) << "the commit sits in the journal, not yet in the main file";
  // No repair call is needed: opening the store picks the commits up from the journal the dead
  // process left.
  SaveStore store(path);
  EXPECT_EQ(store.LoadInt("GoldCoinNum", 0), 4242);
  EXPECT_EQ(store.LoadRecord("TaskData", json()), (json{{"done", 3}}));
}

TEST(SaveStore, InMemoryStoreSavesForItsOwnLifetime) {
  for (const std::string& path : {std::string(), std::string(":memory:")}) {
    SaveStore store(path);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.path(), ":memory:");
    // True here, unlike a store that fell back to memory because its file was unusable: this one
    // was asked for memory, so nothing is lost against the request.
    EXPECT_TRUE(store.SaveInt("GoldCoinNum", 11));
    EXPECT_EQ(store.LoadInt("GoldCoinNum", 0), 11);
    // The special name must not end up as a real file in the working directory.
    EXPECT_FALSE(fs::exists(":memory:"));
  }
  EXPECT_EQ(SaveStore().LoadInt("GoldCoinNum", -1), -1) << "each in-memory store starts empty";
}

TEST(SaveStore, DefaultPathFollowsTheUserDataFolder) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  // XDG_DATA_HOME is used only when it holds an absolute path. Unset, empty and relative values
  // all lead to the folder below HOME.
  const std::vector<Case> cases = {
      {"/data/xdg", "/home/ann", "/data/xdg/shopkeeper/save.db"},
      {nullptr, "/home/ann", "/home/ann/.local/share/shopkeeper/save.db"},
      {"", "/home/ann", "/home/ann/.local/share/shopkeeper/save.db"},
      {"relative/dir", "/home/ann", "/home/ann/.local/share/shopkeeper/save.db"},
  };
  // Copies the text, because the pointer from getenv may become invalid once the variable is
  // changed.
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  // A null value removes the variable, which is a different case from setting it to an empty text.
  const auto set = [](const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  // The environment belongs to the whole process, so both variables are put back at the end for
  // the tests that run later.
  const auto oldXdg = saved("XDG_DATA_HOME");
  const auto oldHome = saved("HOME");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    set("XDG_DATA_HOME", c.xdg);
    set("HOME", c.home);
    // EXPECT and not ASSERT: a failing case must not leave the function before the variables are
    // restored.
    EXPECT_EQ(SaveStore::DefaultPath(), c.expected);
  }
  set("XDG_DATA_HOME", oldXdg ? oldXdg->c_str() : nullptr);
  set("HOME", oldHome ? oldHome->c_str() : nullptr);
}

TEST_F(SaveStoreTest, EngineOpensAStoreInMemoryUnlessTold) {
  {
    Engine engine;
    EXPECT_FALSE(engine.saveStore().persistent());
    EXPECT_TRUE(engine.saveStore().SaveInt("GoldCoinNum", 1));
    EXPECT_EQ(engine.saveStore().LoadInt("GoldCoinNum", 0), 1);
  }
  {
    Engine engine;
    engine.OpenSaveStore(PathOf("save.db"));
    EXPECT_TRUE(engine.saveStore().persistent());
    EXPECT_TRUE(engine.saveStore().SaveInt("GoldCoinNum", 2));
    // Opening the same path again replaces the store in use, and the value loaded next shows that
    // the earlier save was already in the file.
    engine.OpenSaveStore(PathOf("save.db"));
    EXPECT_EQ(engine.saveStore().LoadInt("GoldCoinNum", 0), 2);
  }
  EXPECT_EQ(SaveStore(PathOf("save.db")).LoadInt("GoldCoinNum", 0), 2);
}

// A child saves two records in one transaction and is killed before or after committing it: after a restart both
// records are there, or neither.
class SaveStoreKilledInATransaction : public SaveStoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SaveStoreKilledInATransaction, KeepsBothSavesOrNeither) {
  const bool commit = GetParam();
  const std::string path = PathOf("save.db");
  {
    // Closed before the fork, because an SQLite connection must not be carried into a child
    // process.
    SaveStore before(path);
    before.SaveInt("GoldCoinNum", 100);
  }
  // Forks directly because RunInChild reports any death by signal as -1, while this test has to
  // know that it was SIGKILL.
  const pid_t pid = fork();
  if (pid == 0) {
    auto* store = new SaveStore(path);  // never closed: the process dies with the transaction open or just committed
    auto* purchase = new SaveStore::Transaction(*store);
    store->SaveInt("GoldCoinNum", 40);
    store->SaveRecord("WaiterData", json{{"hired", true}});
    if (commit) purchase->Commit();
    // SIGKILL cannot be caught, so no destructor gets to commit or roll back, and the file stays
    // as the last finished write left it.
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Proves that the child got as far as the kill and did not end early for another reason.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  SaveStore after(path);
  // With the commit the file must give 40 and a WaiterData record, without it 100 and no such
  // record. Any mixture would be half a purchase.
  EXPECT_EQ(after.LoadInt("GoldCoinNum", 0), commit ? 40 : 100);
  EXPECT_EQ(after.Has("WaiterData"), commit);
}

// Bool() runs the test once with false and once with true, and the lambda turns the value into a
// readable test name.
INSTANTIATE_TEST_SUITE_P(SaveStore, SaveStoreKilledInATransaction, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterCommit" : "BeforeCommit"; });

TEST_F(SaveStoreTest, TransactionDestroyedUncommittedKeepsNoneOfItsSavesAndAnInnerOneJoinsTheOuter) {
  SaveStore store(PathOf("save.db"));
  store.SaveInt("GoldCoinNum", 100);
  {
    SaveStore::Transaction abandoned(store);
    store.SaveInt("GoldCoinNum", 40);
  }
  // Leaving the block without Commit takes back the 40, and the same store must return the old
  // value too, not just the file.
  EXPECT_EQ(store.LoadInt("GoldCoinNum", 0), 100);
  {
    SaveStore::Transaction outer(store);
    {
      SaveStore::Transaction inner(store);
      store.SaveInt("GoldCoinNum", 30);
      EXPECT_TRUE(inner.Commit());
    }
    // A separate connection sees only what is committed. It still reads 100 although the inner
    // Commit returned true, so the 30 becomes final with the outer one.
    EXPECT_EQ(RawDatabase(PathOf("save.db")).Value("GoldCoinNum"), "100") << "the inner commit is the outer's";
    EXPECT_TRUE(outer.Commit());
  }
  EXPECT_EQ(RawDatabase(PathOf("save.db")).Value("GoldCoinNum"), "30");
}

TEST_F(SaveStoreTest, EachDifferentUnreadableRecordGetsACopyOfItsOwnAndARepeatNone) {
  const std::string path = PathOf("save.db");
  SaveStore store(path);
  // The first 12.5 is copied to ".unreadable", the second equals that copy and adds none, and
  // "twelve" differs and goes to ".unreadable-2". So no "-3" may exist.
  for (const char* stored : {"12.5", "12.5", "\"twelve\""}) {
    // Written behind the open store's back, so each load has to look at the file again to meet the
    // new text.
    RawDatabase(path).Put("GoldCoinNum", stored);
    EXPECT_EQ(store.LoadInt("GoldCoinNum", 0), 0);
  }
  RawDatabase raw(path);
  EXPECT_EQ(raw.Value("GoldCoinNum.unreadable"), "12.5");
  EXPECT_EQ(raw.Value("GoldCoinNum.unreadable-2"), "\"twelve\"");
  EXPECT_FALSE(raw.Value("GoldCoinNum.unreadable-3"));
}

TEST_F(SaveStoreTest, APathThatIsNotARegularFileIsLeftAloneAndTheStoreKeptInMemory) {
  const std::string fifo = PathOf("fifo");
  // Opening a FIFO for reading normally waits for a writer, so the kind of file matters before its
  // content can be looked at.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  SaveStore store(fifo);
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(log.Count("SAVE: cannot use \"" + fifo + "\" (not a regular file)"), 1);
  // The FIFO must stay under its own name: moving aside is for damaged save files, not for things
  // that were never a save.
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(AsideFiles("fifo").empty());
}
