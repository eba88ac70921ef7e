#include "platform/SaveStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <random>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "platform/Log.h"

namespace platform {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kMemoryPath = ":memory:";

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// One use of a cached statement keyed by ?1; resets it on the way out so no read stays open between calls.
class StatementUse {
 public:
  StatementUse(sqlite3_stmt* statement, std::string_view key) : statement_(statement) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
    sqlite3_bind_text(statement_, 1, key.empty() ? "" : key.data(), int(key.size()), SQLITE_STATIC);
  }
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  void BindValue(const std::string& text) {
    sqlite3_bind_text(statement_, 2, text.data(), int(text.size()), SQLITE_STATIC);
  }
  int Step() { return sqlite3_step(statement_); }
  std::string ColumnText() const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, 0));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(statement_, 0))) : std::string();
  }

 private:
  sqlite3_stmt* statement_;
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

DatabaseHandle OpenDatabase(const std::string& path, int flags, int& rc) {
  sqlite3* raw = nullptr;
  rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  DatabaseHandle db(raw);  // a failed open still hands back a handle to close
  if (db) sqlite3_extended_result_codes(db.get(), 1);
  return db;
}

std::string ErrorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  // SQLITE_ERROR here means the kv table is unusable (missing columns, no unique key); the rest are I/O or locks.
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

// Files that are not SQLite at all are told apart before SQLite opens them: SQLite would otherwise reset and
// delete the "-wal" and "-shm" beside them, which belong with the damaged file as evidence.
bool StartsLikeADatabase(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return true;  // absent (a fresh store) or unreadable (SQLite reports why)
  constexpr std::string_view magic("SQLite format 3\0", 16);
  char head[16] = {};
  file.read(head, sizeof head);
  return file.gcount() == 0 || std::string_view(head, std::size_t(file.gcount())) == magic;
}

bool CopyDatabase(sqlite3* target, sqlite3* source) {
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
  if (!backup) return false;
  sqlite3_backup_step(backup, -1);
  return sqlite3_backup_finish(backup) == SQLITE_OK;
}

std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%') uri += "%25";
    else if (c == '?') uri += "%3f";
    else if (c == '#') uri += "%23";
    else uri += c;
  }
  return uri + "?immutable=1";
}

// The save's identity, as the main file holds it without any "-wal" replayed over it; nullopt when it holds none
// (a save from before identities, or one whose first commits never left the journal).
std::optional<std::string> IdentityInMainFile(const std::string& path) {
  int rc = SQLITE_OK;
  DatabaseHandle db = OpenDatabase(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, rc);
  sqlite3_stmt* raw = nullptr;
  if (rc != SQLITE_OK || sqlite3_prepare_v2(db.get(), "SELECT id FROM identity", -1, &raw, nullptr) != SQLITE_OK)
    return std::nullopt;
  StatementHandle statement(raw);
  if (sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
  return text ? std::optional<std::string>(text) : std::nullopt;
}

bool HasJournal(const std::string& path) {
  std::error_code ec;
  return fs::file_size(path + "-wal", ec) > 0 && !ec;
}

std::string NewIdentity() {
  std::random_device device;
  std::uniform_int_distribution<unsigned> digit(0, 15);
  std::string id(32, '0');
  for (char& c : id) c = "0123456789abcdef"[digit(device)];
  return id;
}

// What SQLite's quick check finds wrong with the open database: "" when nothing, and when the check cannot run for
// another reason (a read-only folder, a lock), which opening reports on its own.
std::string QuickCheck(sqlite3* db) {
  const auto damage = [db](int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? ErrorOf(db) : std::string();
  };
  sqlite3_stmt* raw = nullptr;
  if (const int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &raw, nullptr); rc != SQLITE_OK)
    return damage(rc);
  StatementHandle statement(raw);
  const int rc = sqlite3_step(statement.get());
  if (rc != SQLITE_ROW) return damage(rc);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
  const std::string result = text ? text : "";
  return result == "ok" ? std::string() : result;
}

// Reads a file the store may not write. A read-only folder leaves no room for the "-shm" index, so when no
// "-wal" holds pending commits the file alone is read as immutable.
bool CopyReadableRecords(sqlite3* target, const std::string& path) {
  int rc = SQLITE_OK;
  DatabaseHandle source = OpenDatabase(path, SQLITE_OPEN_READONLY, rc);
  if (rc == SQLITE_OK && CopyDatabase(target, source.get())) return true;
  std::error_code ec;
  if (fs::exists(path + "-wal", ec) || ec) return false;
  source = OpenDatabase(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, rc);
  return rc == SQLITE_OK && CopyDatabase(target, source.get());
}

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// path + ".corrupt-" + stamp, with a counter when that name is taken (two moves within one second).
std::string AsideName(const std::string& path) {
  const std::string base = path + ".corrupt-" + UtcStamp();
  std::string name = base;
  std::error_code ec;
  for (int n = 2; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
  return name;
}

bool CreateFolder(const std::string& path, std::string& why) {
  const fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) return true;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) why = "cannot create folder " + Quoted(folder.string()) + ": " + ec.message();
  return !ec;
}

fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
  return ".";
}

// Each returns why `value` does not decode as the type of `out`, or nullptr after setting `out`.
template <class T>
const char* DecodeWholeNumber(const json& value, T& out, const char* outOfRange) {
  if (!value.is_number_integer()) return "is not a whole number";
  const bool fits = value.is_number_unsigned() ? std::in_range<T>(value.get<std::uint64_t>())
                                               : std::in_range<T>(value.get<std::int64_t>());
  if (!fits) return outOfRange;
  out = T(value.get<std::int64_t>());
  return nullptr;
}

const char* Decode(const json& value, int& out) {
  return DecodeWholeNumber(value, out, "is out of the 32-bit range");
}

const char* Decode(const json& value, std::int64_t& out) {
  return DecodeWholeNumber(value, out, "is out of the 64-bit range");
}

const char* Decode(const json& value, bool& out) {
  if (!value.is_boolean()) return "is not true or false";
  out = value.get<bool>();
  return nullptr;
}

const char* Decode(const json& value, double& out) {
  if (!value.is_number()) return "is not a number";
  out = value.get<double>();
  return nullptr;
}

const char* Decode(const json& value, std::string& out) {
  if (!value.is_string()) return "is not a text";
  out = value.get<std::string>();
  return nullptr;
}

}  // namespace

// The open database with its cached statements; statements are declared after the handle so they finalise first.
struct SaveStore::Connection {
  DatabaseHandle db;
  StatementHandle select;
  StatementHandle upsert;
  StatementHandle erase;
  StatementHandle touch;

  std::string Error() const { return ErrorOf(db.get()); }

  int Execute(const char* sql) { return sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr); }

  int Prepare(StatementHandle& statement, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return rc;
  }

  int CreateTable() { return Execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)"); }
  // The save's identity and a count of its commits: every commit changes the row, so every "-wal" a save writes
  // carries its identity, and one replayed over another save shows itself.
  int CreateIdentityTable() {
    return Execute("CREATE TABLE IF NOT EXISTS identity(id TEXT NOT NULL, commits INTEGER NOT NULL)");
  }

  int PrepareStatements() {
    int rc = Prepare(select, "SELECT value FROM kv WHERE key = ?1");
    if (rc == SQLITE_OK) {
      rc = Prepare(upsert,
                   "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    }
    if (rc == SQLITE_OK) rc = Prepare(erase, "DELETE FROM kv WHERE key = ?1");
    return rc;
  }

  bool HasIdentityTable() {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db.get(), "SELECT 1 FROM identity", -1, &raw, nullptr);
    StatementHandle statement(raw);
    return rc == SQLITE_OK;
  }

  std::optional<std::string> Identity() {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT id FROM identity", -1, &raw, nullptr) != SQLITE_OK) return std::nullopt;
    StatementHandle statement(raw);
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    return text ? std::optional<std::string>(text) : std::nullopt;
  }

  /// Gives a save without an identity one, and checkpoints so that the main file holds it.
  int AssignIdentity() {
    const std::string sql = "INSERT INTO identity(id, commits) VALUES('" + NewIdentity() + "', 0)";
    int rc = Execute("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = Execute("DELETE FROM identity");
    if (rc == SQLITE_OK) rc = Execute(sql.c_str());
    if (rc == SQLITE_OK) rc = Execute("COMMIT");
    if (rc != SQLITE_OK) {
      Execute("ROLLBACK");
      return rc;
    }
    sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return rc;
  }

  /// Leaves the file and its "-wal" exactly as they are when the connection closes (no checkpoint into the file).
  void KeepFilesAsTheyAre() { sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

  int ConfigureFile() {
    // Another copy of the game may hold the write lock; the frame does not wait for it, the records stay queued.
    sqlite3_busy_timeout(db.get(), kBusyMilliseconds);
    int rc = Execute("PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = Execute("PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK) rc = CreateTable();
    if (rc == SQLITE_OK) rc = PrepareStatements();
    // Only once the records are known usable; a save without its identity still plays (another copy of the game
    // holding the lock only delays it to a later start).
    if (rc == SQLITE_OK && (HasIdentityTable() || CreateIdentityTable() == SQLITE_OK))
      Prepare(touch, "UPDATE identity SET commits = commits + 1");
    return rc;
  }

  /// An empty in-memory database, or with the records of the file at `copyFrom` when it can be read.
  static std::unique_ptr<Connection> InMemory(const std::string* copyFrom = nullptr) {
    auto connection = std::make_unique<Connection>();
    int rc = SQLITE_OK;
    connection->db = OpenDatabase(kMemoryPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
    if (rc == SQLITE_OK && copyFrom && !CopyReadableRecords(connection->db.get(), *copyFrom)) return nullptr;
    if (rc == SQLITE_OK) rc = connection->CreateTable();
    if (rc == SQLITE_OK) rc = connection->PrepareStatements();
    if (rc != SQLITE_OK && copyFrom) return nullptr;
    assert(rc == SQLITE_OK && "an in-memory database always opens");
    return connection;
  }
};

SaveStore::SaveStore() : SaveStore(std::string(kMemoryPath)) {}

SaveStore::SaveStore(const std::string& path) : path_(path.empty() ? kMemoryPath : path) {
  if (path_ == kMemoryPath) {
    connection_ = Connection::InMemory();
  } else {
    OpenPath();
  }
}

void SaveStore::OpenPath() {
  // Reading a FIFO would hang, and moving a "damaged" device node aside would rename it.
  std::error_code ec;
  const fs::file_status status = fs::status(path_, ec);
  if (!ec && fs::exists(status) && !fs::is_regular_file(status)) return FallBackToMemory("not a regular file", false);
  std::string why;
  if (!CreateFolder(path_, why)) return FallBackToMemory(why, false);
  OpenResult result = OpenFile(why);
  if (result == OpenResult::Damaged) {
    const std::string damage = why;
    if (!MoveAside(damage, why)) return FallBackToMemory(why, false);
    result = OpenFile(why);
  }
  if (result != OpenResult::Ok) return FallBackToMemory(why, result == OpenResult::Unwritable);
  persistent_ = true;
  if (rescue_) WriteRescued();
}

SaveStore::~SaveStore() {
  if (queued_.empty()) return;
  CommitQueued();
  if (!queued_.empty())
    Log::Line("SAVE: " + std::to_string(queued_.size()) + " records never reached " + Quoted(path_) +
              " and are lost with this run");
}

SaveStore::Transaction::Transaction(SaveStore& store) : store_(store), joined_(store.transactionDepth_ > 0) {
  if (!joined_) queuedBefore_ = store_.queued_;
  ++store_.transactionDepth_;
}

SaveStore::Transaction::~Transaction() {
  if (done_) return;
  --store_.transactionDepth_;
  if (!joined_) store_.queued_ = std::move(queuedBefore_);
}

bool SaveStore::Transaction::Commit() {
  if (done_) return false;
  done_ = true;
  --store_.transactionDepth_;
  return joined_ || store_.CommitQueued();
}

std::string SaveStore::DefaultPath() {
  const fs::path inData = fs::path("shopkeeper") / "save.db";
  // Relative values are invalid for XDG variables and are ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
    return (fs::path(xdg) / inData).string();
  }
  return (HomeFolder() / ".local" / "share" / inData).string();
}

SaveStore::OpenResult SaveStore::OpenFile(std::string& why) {
  if (!StartsLikeADatabase(path_)) {
    why = "not an SQLite file";
    return OpenResult::Damaged;
  }
  // Read before SQLite replays any "-wal" into what the connection sees.
  const std::optional<std::string> identity = IdentityInMainFile(path_);
  auto connection = std::make_unique<Connection>();
  int rc = SQLITE_OK;
  connection->db = OpenDatabase(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
  if (rc == SQLITE_OK && sqlite3_db_readonly(connection->db.get(), "main") == 1) {
    why = "the file is read-only";
    return OpenResult::Unwritable;
  }
  if (rc == SQLITE_OK) connection->KeepFilesAsTheyAre();
  if (rc == SQLITE_OK && identity && HasJournal(path_) && connection->Identity() != identity) {
    connection.reset();
    if (!MoveForeignJournalAside(why)) return OpenResult::Unwritable;
    return OpenFile(why);
  }
  if (rc == SQLITE_OK) {
    if (const std::string damage = QuickCheck(connection->db.get()); !damage.empty()) {
      rescue_ = RescueRecords(*connection);
      why = "damaged: " + damage;
      return OpenResult::Damaged;
    }
  }
  if (rc == SQLITE_OK) rc = connection->ConfigureFile();
  if (rc == SQLITE_OK && connection->touch && !connection->Identity()) connection->AssignIdentity();
  if (rc != SQLITE_OK) {
    why = connection->Error();
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unwritable;
  }
  sqlite3_db_config(connection->db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  connection_ = std::move(connection);
  return OpenResult::Ok;
}

bool SaveStore::MoveForeignJournalAside(std::string& why) {
  const std::string journal = path_ + "-wal";
  const std::string aside = journal + ".foreign-" + UtcStamp();
  std::error_code ec;
  fs::rename(journal, aside, ec);
  if (!ec && fs::exists(path_ + "-shm", ec)) fs::rename(path_ + "-shm", aside + "-shm", ec);
  if (ec) {
    why = "its \"-wal\" belongs to another save and cannot be moved aside: " + ec.message();
    return false;
  }
  Log::Line("SAVE: " + Quoted(journal) + " belongs to another save, not to " + Quoted(path_) +
            "; moved aside to " + Quoted(aside) + " unread");
  return true;
}

// A damaged page hides the records on it, and possibly those after it in the table's order: the table is read in
// its order as far as it goes, then every key its index still lists is looked up on its own.
SaveStore::Rescue SaveStore::RescueRecords(Connection& damaged) {
  Rescue rescue;
  sqlite3* db = damaged.db.get();
  const auto each = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return false;
    StatementHandle statement(raw);
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) row(statement.get());
    return rc == SQLITE_DONE;
  };
  const auto text = [](sqlite3_stmt* s, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return t ? std::string(t, std::size_t(sqlite3_column_bytes(s, column))) : std::string();
  };
  bool complete = each("SELECT key, value FROM kv NOT INDEXED", [&](sqlite3_stmt* s) {
    rescue.records[text(s, 0)] = text(s, 1);
  });
  std::vector<std::string> keys;
  complete = each("SELECT key FROM kv ORDER BY key", [&](sqlite3_stmt* s) { keys.push_back(text(s, 0)); }) ||
             complete;
  for (const std::string& key : keys) {
    if (rescue.records.count(key)) continue;
    sqlite3_stmt* raw = nullptr;
    std::optional<std::string> value;
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &raw, nullptr) == SQLITE_OK) {
      StatementHandle statement(raw);
      sqlite3_bind_text(statement.get(), 1, key.data(), int(key.size()), SQLITE_STATIC);
      if (sqlite3_step(statement.get()) == SQLITE_ROW) value = text(statement.get(), 0);
    }
    if (value)
      rescue.records[key] = *value;
    else
      rescue.lost.push_back(key);
  }
  rescue.complete = complete;
  return rescue;
}

void SaveStore::WriteRescued() {
  Rescue rescue = std::move(*rescue_);
  rescue_.reset();
  std::string kept, lost;
  for (const auto& [key, value] : rescue.records) {
    queued_[key] = value;
    kept += (kept.empty() ? "" : ", ") + Quoted(key);
  }
  for (const std::string& key : rescue.lost) lost += (lost.empty() ? "" : ", ") + Quoted(key);
  const bool saved = rescue.records.empty() || CommitQueued();
  std::string line = "SAVE: rescued " + std::to_string(rescue.records.size()) + " records from the damaged file" +
                     (kept.empty() ? std::string() : " (" + kept + ")") + (saved ? "" : ", but could not save them");
  if (!lost.empty()) line += "; could not read " + lost;
  if (!rescue.complete) line += "; records the damage hides from both the table and its index are lost unnamed";
  Log::Line(line);
}

bool SaveStore::MoveAside(const std::string& damage, std::string& why) {
  const std::string aside = AsideName(path_);
  std::error_code ec;
  fs::rename(path_, aside, ec);
  // The companions go with it: a stale "-wal" beside the fresh file would be replayed into it.
  for (const char* companion : {"-wal", "-shm"}) {
    if (!ec && fs::exists(path_ + companion, ec)) fs::rename(path_ + companion, aside + companion, ec);
  }
  if (ec) {
    why = damage + "; cannot move it aside: " + ec.message();
    return false;
  }
  Log::Line("SAVE: " + Quoted(path_) + " is not a usable save file (" + damage + "); moved aside to " +
            Quoted(aside));
  return true;
}

void SaveStore::FallBackToMemory(const std::string& why, bool copyRecords) {
  fellBack_ = true;
  if (copyRecords) connection_ = Connection::InMemory(&path_);
  const bool copied = connection_ != nullptr;
  if (!copied) connection_ = Connection::InMemory();
  Log::Line("SAVE: cannot use " + Quoted(path_) + " (" + why + "); this run keeps its saves in memory, starting " +
            (copied ? "from the records it could read" : "from defaults"));
}

std::optional<std::string> SaveStore::ReadText(std::string_view key) {
  if (const auto queued = queued_.find(key); queued != queued_.end()) return queued->second;
  StatementUse use(connection_->select.get(), key);
  const int rc = use.Step();
  if (rc == SQLITE_ROW) return use.ColumnText();
  if (rc != SQLITE_DONE) {
    Log::Line("SAVE: cannot read record " + Quoted(key) + " (" + connection_->Error() + "); using the default");
  }
  return std::nullopt;
}

bool SaveStore::WriteText(std::string_view key, std::optional<std::string> text) {
  if (const auto queued = queued_.find(key); queued != queued_.end())
    queued->second = std::move(text);
  else
    queued_.emplace(std::string(key), std::move(text));
  if (transactionDepth_ > 0) return !fellBack_;
  return CommitQueued();
}

bool SaveStore::CommitQueued() {
  std::string failedKey;
  const int rc = WriteQueued(failedKey);
  if (rc != SQLITE_OK) {
    const std::string error = connection_->Error();
    connection_->Execute("ROLLBACK");  // does nothing when no transaction began
    const auto failed = queued_.find(failedKey);
    ReportWriteFailure(failed != queued_.end() && !failed->second ? "delete" : "save", failedKey, error);
    // A lock passes, so the records wait for the next save; a record the file cannot take (full disk, read-only)
    // would fail every later save with it.
    const int primary = rc & 0xff;
    if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) queued_.clear();
    return false;
  }
  queued_.clear();
  if (writeFailing_) {
    writeFailing_ = false;
    Log::Line("SAVE: saving to " + Quoted(path_) + " works again");
  }
  return !fellBack_;
}

int SaveStore::WriteQueued(std::string& failedKey) {
  failedKey = queued_.empty() ? std::string() : queued_.begin()->first;
  if (const int rc = connection_->Execute("BEGIN IMMEDIATE"); rc != SQLITE_OK) return rc;
  for (const auto& [key, text] : queued_) {
    failedKey = key;
    StatementUse use((text ? connection_->upsert : connection_->erase).get(), key);
    if (text) use.BindValue(*text);
    if (const int rc = use.Step(); rc != SQLITE_DONE) return rc;
  }
  if (connection_->touch) {
    StatementUse use(connection_->touch.get(), {});
    if (const int rc = use.Step(); rc != SQLITE_DONE) return rc;
  }
  return connection_->Execute("COMMIT");
}

void SaveStore::ReportWriteFailure(std::string_view action, std::string_view key, const std::string& error) {
  if (writeFailing_) return;
  writeFailing_ = true;
  Log::Line("SAVE: cannot " + std::string(action) + " record " + Quoted(key) + " in " + Quoted(path_) + " (" + error +
            "); further failures are not logged until a save succeeds");
}

void SaveStore::ReportBadRecord(std::string_view key, std::string_view why, std::string_view outcome) {
  const std::string aside = KeepAside(key);
  Log::Line("SAVE: record " + Quoted(key) + " " + std::string(why) +
            (aside.empty() ? std::string() : "; kept aside as " + Quoted(aside)) + "; " + std::string(outcome));
}

std::string SaveStore::KeepAside(std::string_view key) {
  const auto text = ReadText(key);
  if (!text) return {};
  constexpr int kMaxCopies = 100;
  for (int n = 1; n <= kMaxCopies; ++n) {
    std::string aside = std::string(key) + ".unreadable" + (n > 1 ? "-" + std::to_string(n) : std::string());
    const auto kept = ReadText(aside);
    if (kept == text) return aside;  // kept by an earlier run
    if (kept) continue;
    return WriteText(aside, *text) || fellBack_ ? aside : std::string();
  }
  return {};
}

std::optional<json> SaveStore::LoadJson(std::string_view key) {
  const auto text = ReadText(key);
  if (!text) return std::nullopt;
  json value = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    ReportBadRecord(key, "is not valid JSON");
    return std::nullopt;
  }
  return value;
}

template <class T>
T SaveStore::LoadAs(std::string_view key, T def) {
  const auto value = LoadJson(key);
  if (!value) return def;
  T decoded{};
  if (const char* why = Decode(*value, decoded)) {
    ReportBadRecord(key, why);
    return def;
  }
  return decoded;
}

int SaveStore::LoadInt(std::string_view key, int def) { return LoadAs(key, def); }
bool SaveStore::LoadBool(std::string_view key, bool def) { return LoadAs(key, def); }
std::int64_t SaveStore::LoadInt64(std::string_view key, std::int64_t def) { return LoadAs(key, def); }
double SaveStore::LoadDouble(std::string_view key, double def) { return LoadAs(key, def); }
std::string SaveStore::LoadString(std::string_view key, const std::string& def) { return LoadAs(key, def); }

json SaveStore::LoadRecord(std::string_view key, const json& def) { return LoadJson(key).value_or(def); }

// Whole numbers and booleans are written by hand: they are the hot path (every change of the gold balance).
bool SaveStore::SaveInt(std::string_view key, int value) { return WriteText(key, std::to_string(value)); }
bool SaveStore::SaveInt64(std::string_view key, std::int64_t value) { return WriteText(key, std::to_string(value)); }
bool SaveStore::SaveBool(std::string_view key, bool value) { return WriteText(key, value ? "true" : "false"); }

bool SaveStore::SaveDouble(std::string_view key, double value) {
  if (!std::isfinite(value)) {
    Log::Line("SAVE: cannot save record " + Quoted(key) + " (not a finite number)");
    return false;
  }
  return SaveRecord(key, json(value));
}

bool SaveStore::SaveString(std::string_view key, const std::string& value) { return SaveRecord(key, json(value)); }

bool SaveStore::SaveRecord(std::string_view key, const json& value) {
  std::string text;
  try {
    text = value.dump();
  } catch (const json::exception& e) {  // text that is not valid UTF-8
    Log::Line("SAVE: cannot save record " + Quoted(key) + " (" + e.what() + ")");
    return false;
  }
  return WriteText(key, text);
}

bool SaveStore::Has(std::string_view key) { return ReadText(key).has_value(); }

bool SaveStore::Delete(std::string_view key) { return WriteText(key, std::nullopt); }

}  // namespace platform
